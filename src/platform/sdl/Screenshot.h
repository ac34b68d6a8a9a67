// Screenshot: draws the current engine's frame with SDL's software renderer into a memory
// surface of the screen's size and writes it as a PNG. Needs no display and no video driver.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Brimly::Sdl {

class FontLibrary;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // top row first
    int drawCalls = 0;
};

class Screenshot {
  public:
    // The current engine's frame at Screen::width() x Screen::height(). On failure answers an
    // empty picture and sets `error` to one line.
    static Picture Capture(FontLibrary* fonts, std::string& error);
    // Writes `picture` to `path` as PNG; false with `error` set when it cannot.
    static bool WritePng(const Picture& picture, const std::string& path, std::string& error);
    // Halves (box filter) until the width is at most `maxWidth`, for small pictures in docs.
    static Picture Shrink(const Picture& picture, int maxWidth);
};

}  // namespace Brimly::Sdl
