// Pixel storage of a picture with checked access.
#include "platform/engine/render/Texture2D.h"

#include <stdexcept>

// Pixels lie in one flat array whose length is fixed at construction. Single-pixel access finds
// its place through Index, while Fill and SetPixels replace the whole content, and each completed
// write raises the version.
Texture2D::Texture2D(int width, int height, std::string name)
    : name_(std::move(name)), width_(width), height_(height) {
    // The message uses name_ because the parameter has already been moved from.
    if (width < 1 || height < 1)
        throw std::invalid_argument("Texture2D \"" + name_ + "\": size " + std::to_string(width) +
                                    " x " + std::to_string(height));
    // Both sides are widened before multiplying, so the product is not computed in int.
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                   Color::white());
}

std::size_t Texture2D::Index(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw std::out_of_range("Texture2D \"" + name_ + "\": pixel (" + std::to_string(x) + ", " +
                                std::to_string(y) + ") outside " + std::to_string(width_) + " x " +
                                std::to_string(height_));
    // Rows follow each other from the bottom: in a picture 4 wide, pixel (1, 2) is at 2 x 4 + 1 =
    // 9.
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
}

Color Texture2D::GetPixel(int x, int y) const {
    return pixels_[Index(x, y)];
}

void Texture2D::SetPixel(int x, int y, Color c) {
    // Index throws before anything is written, so a refused pixel leaves the version unchanged.
    pixels_[Index(x, y)] = c;
    ++version_;
}

void Texture2D::Fill(Color c) {
    pixels_.assign(pixels_.size(), c);
    ++version_;
}

void Texture2D::SetPixels(std::vector<Color> pixels) {
    // An array of another length would break the positions Index computes.
    if (pixels.size() != pixels_.size())
        throw std::invalid_argument("Texture2D \"" + name_ + "\": " +
                                    std::to_string(pixels.size()) + " pixels for " +
                                    std::to_string(width_) + " x " + std::to_string(height_));
    pixels_ = std::move(pixels);
    ++version_;
}
