// Texture2D: a picture as RGBA pixels, row 0 at the bottom; made in code (the game's pictures
// are procedural) and read by the backend when it uploads it. Every change of the pixels
// raises version(), so a backend uploads again only a picture that changed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/base/Math.h"

class Texture2D {
  public:
    // Throws std::invalid_argument for a width or height below 1.
    Texture2D(int width, int height, std::string name = "Texture");

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Throw std::out_of_range outside the picture.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    void Fill(Color c);
    // Row by row from the bottom; throws std::invalid_argument unless width x height colours.
    void SetPixels(std::vector<Color> pixels);
    const std::vector<Color>& pixels() const { return pixels_; }
    // Starts at 1; every SetPixel, SetPixels and Fill adds one.
    std::uint64_t version() const { return version_; }

  private:
    std::size_t Index(int x, int y) const;

    std::string name_;
    int width_;
    int height_;
    std::vector<Color> pixels_;
    std::uint64_t version_ = 1;
};
