// Text for the SDL backend: finds the game's font (DejaVu Sans), rasterises glyphs on demand into
// 8-bit alpha atlas pages and lays out a label's string in a pixel rectangle as glyph quads the
// renderer batches. Pure C++ over stb_truetype: no SDL here, so it is tested headless.
//
// Coordinates are target pixels with the origin at the top left and y growing downwards (SDL's
// convention); the renderer maps a label's RectTransform into that space and passes the scale
// (canvas scale x display density) so that a 40 px label is rasterised at 40 x scale pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/base/Math.h"
#include "platform/engine/ui/Text.h"

namespace Brimly::Sdl {

// One 8-bit alpha page of a glyph atlas. `version` goes up whenever glyphs are added, so the
// renderer re-uploads its texture only when the version it holds differs.
struct AtlasPage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;  // width * height, row by row, top row first
    std::uint64_t version = 0;
    // Glyphs go in shelves from the top: the rows above `top` no longer change, those from
    // `bottom` down are still blank, so an upload need only carry the rows between.
    int top = 0;
    int bottom = 0;
};

// The rows [from, to) of `page` that a copy of it (a texture, a place in an atlas) still lacks
// when it holds the rows above `rowsFinal` for good (from == to: none); `rowsFinal` becomes the
// page's `top`, as the copy will hold those once these are copied.
void RowsToCopy(const AtlasPage& page, int& rowsFinal, int& from, int& to);
// Row `row` of the page as RGBA pixels: white with the coverage as alpha, so a vertex colour
// tints it. `rgba` takes width * 4 bytes.
void WhiteRow(const AtlasPage& page, int row, std::uint8_t* rgba);

// The page as 32-bit pixels for a texture of format ARGB8888 (SDL_PIXELFORMAT_ARGB8888): white
// with the coverage as alpha, so a vertex colour tints it. `out` is resized to width * height.
void ToArgb8888(const AtlasPage& page, std::vector<std::uint32_t>& out);

// One glyph to draw: `dest` in target pixels (x, y = top left corner of the unslanted box), the
// atlas page (an index for FontLibrary::Page) and the texture coordinates in it (0..1), tinted by
// `color`.
struct GlyphQuad {
    Rect dest;
    int page = 0;
    float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;
    Color color;
    // Pixels the top edge sits to the right of the bottom edge: italic is the upright face
    // slanted (DejaVu's oblique faces are not in fonts-dejavu-core); 0 for upright text. The
    // corners are then (x + skew, y), (x + w + skew, y), (x + w, y + h), (x, y + h).
    float skew = 0.0f;
};

// What a label asks of the layout: Text's fields, copied so that layout needs no engine.
struct TextSettings {
    std::string font = "Default";  // every name maps to DejaVu Sans for now
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;  // Italic slants the upright face (GlyphQuad::skew)
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.0f;  // multiple of the font's line height
    bool supportRichText = true;
    Color color;  // the colour as drawn (canvas group alpha applied)

    static TextSettings From(const Text& text);
};

struct TextLayoutResult {
    std::vector<GlyphQuad> quads;
    int lines = 0;           // lines laid out (kept ones, after truncation)
    float width = 0.0f;      // widest kept line, pixels
    float height = 0.0f;     // kept lines' height, pixels
    bool truncated = false;  // lines fell off the bottom (Truncate)
    int missingGlyphs = 0;   // characters the font lacks, drawn as its replacement box
};

class FontLibrary {
  public:
    // The folder the fonts are read from: $BRIMLY_FONT_DIR when set and not empty, else
    // /usr/share/fonts/truetype/dejavu.
    static std::string DefaultDirectory();

    // Reads DejaVuSans.ttf and DejaVuSans-Bold.ttf from `directory`. On failure returns nullptr
    // and sets `error` to one line naming the file, e.g.
    // "font: cannot read /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf (install fonts-dejavu-core
    // or set BRIMLY_FONT_DIR)".
    static std::unique_ptr<FontLibrary> Open(const std::string& directory, std::string& error);

    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Lays `text` out in `rect` (target pixels) at `scale` target pixels per font pixel.
    // - UTF-8; invalid bytes show as U+FFFD. Glyphs are rasterised the first time they are used
    //   (Latin, Latin-1, Latin Extended A/B and Additional, combining marks: Vietnamese works).
    // - "\n" breaks a line. Wrap breaks at spaces (a word longer than the line is broken between
    //   characters); Overflow keeps each line whole, running past the rectangle's sides.
    // - Truncate drops the lines whose bottom would fall below the rectangle (the first line is
    //   always kept); Overflow keeps them all. Alignment places the kept block in the rectangle.
    // - Line height = the face's ascent - descent + line gap, times `lineSpacing`.
    // - Rich text (when supported): <color=#rrggbb>, <color=#rrggbbaa> and a few names (red,
    //   green, blue, white, black, yellow) until </color>; <b>..</b> bold; <i>..</i> slanted;
    //   <size=N>..</size> N font pixels. A tag that does not parse is shown as text.
    //   Tag colours keep the label's alpha multiplied in.
    TextLayoutResult Layout(std::string_view text, const TextSettings& settings, Rect rect,
                            float scale);

    // Pages by the index a GlyphQuad carries; valid until the library is destroyed. Indices
    // only grow: every face and size shares a page until it fills up.
    int PageCount() const;
    const AtlasPage& Page(int index) const;

    // Pixel sizes are clamped to this, so one glyph always fits a page. Pages are square,
    // 1024 pixels a side.
    static constexpr int kMaxPixelSize = 256;

  private:
    FontLibrary();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Brimly::Sdl
