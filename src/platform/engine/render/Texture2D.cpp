// Pixel storage of a picture with checked access.
#include "platform/engine/render/Texture2D.h"

#include <stdexcept>

namespace {

// A picture is held either as bytes in rgba_ or as a pending painter_ that makes them when they
// are first needed. Fill, SetPixels and SetRgba replace every pixel and so drop the painter unrun,
// while SetPixel must run it first to keep the other pixels. Float colours are clamped to 0..1 and
// rounded on the way in: 0.5 gives 127.5 + 0.5, stored as 128.
std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(v <= 0.0f ? 0 : v >= 1.0f ? 255 : v * 255.0f + 0.5f);
}

void Put(std::uint8_t* o, Color c) {
    o[0] = Byte(c.r);
    o[1] = Byte(c.g);
    o[2] = Byte(c.b);
    o[3] = Byte(c.a);
}

}  // namespace

void Texture2D::Encode(Color c, std::uint8_t* out) {
    Put(out, c);
}

Texture2D::Texture2D(int width, int height, std::string name)
    : name_(std::move(name)), width_(width), height_(height) {
    // This check has to come before Bytes(), where a negative size cast to size_t would become a
    // huge count.
    if (width < 1 || height < 1)
        throw std::invalid_argument("Texture2D \"" + name_ + "\": size " + std::to_string(width) +
                                    " x " + std::to_string(height));
    // White, held only once it is read: most pictures are painted over before that.
    painter_ = [n = Bytes()] { return std::vector<std::uint8_t>(n, 255); };
}

std::size_t Texture2D::Index(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw std::out_of_range("Texture2D \"" + name_ + "\": pixel (" + std::to_string(x) + ", " +
                                std::to_string(y) + ") outside " + std::to_string(width_) + " x " +
                                std::to_string(height_));
    // Counts pixels, not bytes, so callers multiply by 4: in a picture 4 wide, (1, 2) is pixel 9
    // and starts at byte 36. Casting before multiplying avoids int overflow.
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
}

void Texture2D::PaintLater(std::function<std::vector<std::uint8_t>()> painter) {
    painter_ = std::move(painter);
    // Nothing is held until it is painted.
    std::vector<std::uint8_t>().swap(rgba_);
    // Raised here rather than at painting time, since Realise runs inside const reads and leaves
    // the version alone.
    ++version_;
}

void Texture2D::Realise() const {
    auto painter = std::move(painter_);
    // A moved-from std::function may still test as set, so it is cleared explicitly, and before
    // the call, so that a read from inside the painter does not start it again.
    painter_ = nullptr;
    std::vector<std::uint8_t> px = painter();
    if (px.size() != Bytes()) {
        // Zeroed bytes of the right size are stored before throwing, so later indexing stays
        // inside the buffer.
        rgba_.assign(Bytes(), 0);
        throw std::logic_error("Texture2D \"" + name_ + "\": painted " + std::to_string(px.size()) +
                               " bytes for " + std::to_string(width_) + " x " +
                               std::to_string(height_));
    }
    rgba_ = std::move(px);
}

Color Texture2D::GetPixel(int x, int y) const {
    const std::uint8_t* p = &rgba()[Index(x, y) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (painter_) Realise();
    // Index throws before version_ rises, so a bad coordinate does not count as a change.
    Put(&rgba_[Index(x, y) * 4], c);
    ++version_;
}

void Texture2D::Fill(Color c) {
    painter_ = nullptr;
    rgba_.resize(Bytes());
    std::uint8_t px[4];
    Put(px, c);
    for (std::size_t i = 0; i < rgba_.size(); i += 4)
        for (std::size_t k = 0; k < 4; ++k) rgba_[i + k] = px[k];
    ++version_;
}

void Texture2D::SetPixels(const std::vector<Color>& pixels) {
    // Tested before anything is touched, so a wrong count leaves the pixels, painter and version
    // as they were.
    if (pixels.size() * 4 != Bytes())
        throw std::invalid_argument("Texture2D \"" + name_ +
                                    "\": " + std::to_string(pixels.size()) + " pixels for " +
                                    std::to_string(width_) + " x " + std::to_string(height_));
    painter_ = nullptr;
    rgba_.resize(Bytes());
    for (std::size_t i = 0; i < pixels.size(); ++i) Put(&rgba_[i * 4], pixels[i]);
    ++version_;
}

void Texture2D::SetRgba(std::vector<std::uint8_t> rgba) {
    if (rgba.size() != Bytes())
        throw std::invalid_argument("Texture2D \"" + name_ + "\": " + std::to_string(rgba.size()) +
                                    " bytes for " + std::to_string(width_) + " x " +
                                    std::to_string(height_));
    painter_ = nullptr;
    rgba_ = std::move(rgba);
    ++version_;
}
