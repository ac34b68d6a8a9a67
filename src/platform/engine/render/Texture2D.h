// Texture2D: a picture as RGBA pixels of 8 bits a channel, row 0 at the bottom; made in code
// (the game's pictures are procedural) and read by the backend when it uploads it. Every change
// of the pixels raises version(), so a backend uploads again only a picture that changed.
// Colours given as floats are rounded to the nearest of 256 steps.
#pragma once

#include <cstdint>
#include <functional>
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
    void SetPixels(const std::vector<Color>& pixels);
    // The same as bytes, R G B A per pixel; throws unless width x height x 4 of them.
    void SetRgba(std::vector<std::uint8_t> rgba);
    // The pixels come from `painter` when they are first read (a program that never draws
    // never paints); it must answer width x height x 4 bytes.
    void PaintLater(std::function<std::vector<std::uint8_t>()> painter);
    const std::vector<std::uint8_t>& rgba() const {
        if (painter_) Realise();
        return rgba_;
    }
    // A colour as the four bytes it is kept as.
    static void Encode(Color c, std::uint8_t* out);
    // Starts at 1; every SetPixel, SetPixels and Fill adds one.
    std::uint64_t version() const { return version_; }

  private:
    std::size_t Index(int x, int y) const;
    void Realise() const;
    std::size_t Bytes() const {
        return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
    }

    std::string name_;
    int width_;
    int height_;
    mutable std::vector<std::uint8_t> rgba_;
    mutable std::function<std::vector<std::uint8_t>()> painter_;
    std::uint64_t version_ = 1;
};
