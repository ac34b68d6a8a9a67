// Font loading, glyph atlases and line layout over stb_truetype. Glyphs are rasterised when a
// string first needs them, so any script the font covers (Vietnamese included) works without a
// list of ranges kept in step with the texts.
#include "platform/sdl/TextLayout.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

namespace Brimly::Sdl {

namespace {

// Used in two places: NextCodepoint returns it for bytes that do not decode, and Layout draws its
// glyph for a character the face lacks.
constexpr char32_t kReplacement = 0xFFFD;
constexpr int kPadding = 1;  // empty pixels round each glyph, so bilinear sampling stays clean

// Opens at the end of the file so that tellg gives the size. An empty file fails like an
// unreadable one, so a result always holds at least one byte.
std::optional<std::vector<unsigned char>> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size <= 0) return std::nullopt;
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
    return bytes;
}

// Decodes one UTF-8 sequence at `i` and moves past it; a malformed one gives U+FFFD and
// consumes one byte, so the rest of the string still reads.
char32_t NextCodepoint(std::string_view s, size_t& i) {
    // The caller must pass i < s.size(); Parse's loop condition ensures it.
    const auto b0 = static_cast<unsigned char>(s[i]);
    // The top bits of the lead byte give the number of bytes that follow: 0xC3 >> 5 is 6, so one.
    // A stray continuation byte (0x80 to 0xBF) matches no case and gives -1.
    const int extra = b0 < 0x80           ? 0
                      : (b0 >> 5) == 0x6  ? 1
                      : (b0 >> 4) == 0xE  ? 2
                      : (b0 >> 3) == 0x1E ? 3
                                          : -1;
    if (extra == 0) return ++i, b0;
    // The last byte needed is s[i + extra], so a sequence cut off by the end of the string is
    // malformed too.
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) return ++i, kReplacement;
    static constexpr unsigned char kLeadMask[] = {0x7F, 0x1F, 0x0F, 0x07};
    char32_t cp = b0 & kLeadMask[extra];
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        // Only the lead byte is consumed, so the byte that broke the sequence is decoded afresh:
        // C3 41 gives U+FFFD and then "A".
        if ((b & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        // Each continuation byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        cp = (cp << 6) | (b & 0x3F);
    }
    // The smallest value that needs each length; anything below it is an overlong form, such as C0
    // 80 for 0.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    i += static_cast<size_t>(extra) + 1;
    // Here `i` is already past the whole sequence, so a surrogate such as ED A0 80 (U+D800) gives
    // one U+FFFD for its three bytes.
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}

// A glyph without a bitmap keeps page -1 but still has its advance, so the pen moves on over it.
struct Glyph {
    int page = -1;                   // -1: nothing to draw (a space)
    int x = 0, y = 0, w = 0, h = 0;  // in the page
    int xoff = 0, yoff = 0;          // bitmap corner from the pen on the baseline
    float advance = 0.0f;
    int index = 0;  // glyph index in the face, for kerning
    bool missing = false;
};

// stb_truetype does not copy the font: `info` points into `bytes`, which must therefore stay alive
// and unchanged as long as `info` is used.
struct Face {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
};

// One face at one pixel size: its metrics, its glyphs and the pages they sit in.
struct Atlas {
    // Index into Impl::faces: 0 is the regular face, 1 the bold one.
    int face = 0;
    int pixelSize = 0;
    float scale = 0.0f;
    float ascent = 0.0f, descent = 0.0f, lineHeight = 0.0f;
    std::unordered_map<char32_t, Glyph> glyphs;
};

// Every face and size shares the pages, so a screen's text usually sits in one page, which
// the renderer's atlas holds beside the pictures.
constexpr int kPageSide = 1024;

// One character after markup: what it is and how it is drawn.
struct StyledChar {
    char32_t cp;
    Color color;
    bool bold;
    bool italic;
    int fontSize;
};

constexpr float kSlant = 0.2f;  // horizontal shift per pixel of height, about 11 degrees

// What the open tags add up to. Colours and sizes are stacks, so a closing tag brings back the
// outer value; bold and italic are depths, so in <b><b>x</b>y the y is still bold. Each kind is
// tracked alone, so tags of different kinds may overlap.
struct Style {
    std::vector<Color> colors;
    int bold = 0;
    int italic = 0;
    std::vector<int> sizes;
};

// Takes a lower-case name, #RRGGBB or #RRGGBBAA, with or without double quotes round it.
std::optional<Color> ParseColor(std::string_view v) {
    if (!v.empty() && v.front() == '"' && v.size() >= 2 && v.back() == '"')
        v = v.substr(1, v.size() - 2);
    static const std::map<std::string_view, Color, std::less<>> names = {
        {"red", Color(1, 0, 0, 1)},   {"green", Color(0, 0.5f, 0, 1)},
        {"blue", Color(0, 0, 1, 1)},  {"white", Color(1, 1, 1, 1)},
        {"black", Color(0, 0, 0, 1)}, {"yellow", Color(1, 0.92f, 0.016f, 1)}};
    if (auto it = names.find(v); it != names.end()) return it->second;
    if (v.empty() || v.front() != '#' || (v.size() != 7 && v.size() != 9)) return std::nullopt;
    // Alpha starts at 1 and stays so when only six digits are given.
    float c[4] = {1, 1, 1, 1};
    // k steps over pairs of digits after the "#": #FF8000 gives c[0] = 1, c[1] = 128/255 (about
    // 0.502) and c[2] = 0.
    for (size_t k = 0; k + 1 < v.size(); k += 2) {
        char* end = nullptr;
        const std::string hex(v.substr(k + 1, 2));
        const long x = std::strtol(hex.c_str(), &end, 16);
        // strtol stops at the first character that is not a hex digit, so a pair like "1G" leaves
        // `end` short and the whole colour is refused.
        if (end != hex.c_str() + 2) return std::nullopt;
        c[k / 2] = static_cast<float>(x) / 255.0f;
    }
    return Color(c[0], c[1], c[2], c[3]);
}

// Applies the tag `tag` (between < and >) to the style; false when it is not markup we know.
bool ApplyTag(std::string_view tag, Style& st) {
    if (tag == "b") return ++st.bold, true;
    // A closing tag with nothing open returns false, which makes Parse show it as plain text; this
    // also keeps the depth from going below zero.
    if (tag == "/b") return st.bold > 0 ? (--st.bold, true) : false;
    if (tag == "i") return ++st.italic, true;
    if (tag == "/i") return st.italic > 0 ? (--st.italic, true) : false;
    if (tag == "/color") return st.colors.empty() ? false : (st.colors.pop_back(), true);
    if (tag == "/size") return st.sizes.empty() ? false : (st.sizes.pop_back(), true);
    if (tag.starts_with("color=")) {
        const auto c = ParseColor(tag.substr(6));
        if (!c) return false;
        st.colors.push_back(*c);
        return true;
    }
    if (tag.starts_with("size=")) {
        const std::string n(tag.substr(5));
        char* end = nullptr;
        const long px = std::strtol(n.c_str(), &end, 10);
        // The whole value must be a number from 1 to 1000: "12px" stops at the "p" and is refused,
        // and a number too big for long comes back as LONG_MAX, above the limit.
        if (n.empty() || *end != '\0' || px <= 0 || px > 1000) return false;
        st.sizes.push_back(static_cast<int>(px));
        return true;
    }
    return false;
}

// Resolves markup into one StyledChar per decoded character, newlines included. Tags still open at
// the end of the text simply run to it.
std::vector<StyledChar> Parse(std::string_view text, const TextSettings& s) {
    std::vector<StyledChar> out;
    Style st;
    const bool baseBold = s.fontStyle == FontStyle::Bold || s.fontStyle == FontStyle::BoldAndItalic;
    const bool baseItalic =
        s.fontStyle == FontStyle::Italic || s.fontStyle == FontStyle::BoldAndItalic;
    size_t i = 0;
    while (i < text.size()) {
        if (s.supportRichText && text[i] == '<') {
            const size_t close = text.find('>', i);
            // With no ">" ahead, or a tag ApplyTag refuses, the "<" falls through as an ordinary
            // character and the rest of the would-be tag follows it as text.
            if (close != std::string_view::npos &&
                ApplyTag(text.substr(i + 1, close - i - 1), st)) {
                i = close + 1;
                continue;
            }
        }
        const char32_t cp = NextCodepoint(text, i);
        Color c = st.colors.empty() ? s.color : st.colors.back();
        // A tag's colour still fades with the text: alpha 0.8 in the tag and 0.5 in the settings
        // give 0.4. The settings' own colour already carries that alpha, so it is left alone.
        if (!st.colors.empty()) c.a *= s.color.a;
        out.push_back({cp, c, baseBold || st.bold > 0, baseItalic || st.italic > 0,
                       st.sizes.empty() ? s.fontSize : st.sizes.back()});
    }
    return out;
}

// A laid-out line: characters [begin, end) of the styled text, its width and its metrics.
struct Line {
    // The newline or space a line broke at lies outside its range, between this `end` and the next
    // line's `begin`.
    size_t begin = 0, end = 0;
    float width = 0.0f;
    float ascent = 0.0f;
    float height = 0.0f;
};

}  // namespace

struct FontLibrary::Impl {
    Face faces[2];
    std::deque<AtlasPage> pages;  // deque: references handed out stay valid as pages are added
    // Keyed by face and pixel size. Neither this map nor the glyph maps move their elements when
    // they grow, so Layout can hold pointers to atlases and glyphs while adding more.
    std::map<std::pair<int, int>, Atlas> atlases;
    int penX = 0, penY = 0, rowHeight = 0;  // shelf packer in the last page

    Atlas& AtlasFor(int face, int pixelSize);
    const Glyph& GlyphFor(Atlas& a, char32_t cp);
    void Place(Glyph& g, int w, int h);
};

// The metrics are worked out only when the pair is first asked for; later calls return the same
// atlas.
Atlas& FontLibrary::Impl::AtlasFor(int face, int pixelSize) {
    auto [it, inserted] = atlases.try_emplace({face, pixelSize});
    Atlas& a = it->second;
    if (!inserted) return a;
    const stbtt_fontinfo& info = faces[face].info;
    a.face = face;
    a.pixelSize = pixelSize;
    // The pixel size is that of the em square, not of ascent plus descent: with 2048 units to the
    // em, 16 pixels give a scale of 16/2048 = 1/128.
    a.scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    a.ascent = static_cast<float>(ascent) * a.scale;
    a.descent = static_cast<float>(descent) * a.scale;
    // The descent is negative in the font's units, so subtracting it adds the part below the
    // baseline: 1900 - (-480) + 0 = 2380 units, about 18.6 pixels at 1/128.
    a.lineHeight = static_cast<float>(ascent - descent + gap) * a.scale;
    return a;
}

// Finds room for a w x h bitmap: next on the shelf, else a new shelf, else a new page.
void FontLibrary::Impl::Place(Glyph& g, int w, int h) {
    // Padding is added on the right and below only; the left and top gaps come from the previous
    // glyph or shelf, or from the pen starting at kPadding.
    const int need = w + kPadding;
    // A glyph 20 wide needs 21: at penX 1003 it ends exactly at 1024 and fits, at 1004 it starts a
    // new shelf.
    if (!pages.empty() && penX + need > kPageSide) {
        penX = kPadding;
        penY += rowHeight;
        rowHeight = 0;
    }
    // Tested after the shelf step, and with this glyph's own height, since it may be taller than
    // the rest of its shelf. Earlier pages are not searched for room again.
    if (pages.empty() || penY + h + kPadding > kPageSide) {
        AtlasPage& p = pages.emplace_back();
        p.width = p.height = kPageSide;
        p.alpha.assign(static_cast<size_t>(kPageSide) * static_cast<size_t>(kPageSide), 0);
        p.version = 1;
        penX = penY = kPadding;
        rowHeight = 0;
    }
    g.page = static_cast<int>(pages.size()) - 1;
    g.x = penX;
    g.y = penY;
    penX += need;
    rowHeight = std::max(rowHeight, h + kPadding);
    AtlasPage& p = pages.back();
    // Later glyphs go on this shelf or below it, so the rows above `top` are final; RowsToCopy
    // relies on this.
    p.top = penY;
    p.bottom = std::max(p.bottom, std::min(kPageSide, penY + rowHeight));
}

// Rasterises on first use and answers from the map afterwards. Blank and missing glyphs are stored
// too, so they are not looked up in the font again.
const Glyph& FontLibrary::Impl::GlyphFor(Atlas& a, char32_t cp) {
    if (auto it = a.glyphs.find(cp); it != a.glyphs.end()) return it->second;
    const stbtt_fontinfo& info = faces[a.face].info;
    Glyph g;
    g.index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
    // Index 0 is the font's "no such glyph". A newline is exempt because it only breaks lines;
    // otherwise it would be counted as missing and replaced.
    g.missing = g.index == 0 && cp != '\n';
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info, g.index, &advance, &bearing);
    g.advance = static_cast<float>(advance) * a.scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The box is relative to the baseline with y growing downwards: a letter 12 pixels high
    // standing on it has y0 = -12 and y1 = 0, so yoff is -12.
    stbtt_GetGlyphBitmapBox(&info, g.index, a.scale, a.scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    // Skips an empty box (a space) and a bitmap that could not fit even an empty page, which Place
    // does not check.
    if (w > 0 && h > 0 && w + 2 * kPadding <= kPageSide && h + 2 * kPadding <= kPageSide) {
        Place(g, w, h);
        // Looked up after Place, which may have added a page.
        AtlasPage& p = pages[static_cast<size_t>(g.page)];
        // Passing the page's width as the stride lets stb_truetype draw straight into the glyph's
        // place in the page.
        stbtt_MakeGlyphBitmap(&info, &p.alpha[static_cast<size_t>(g.y * p.width + g.x)], w, h,
                              p.width, a.scale, a.scale, g.index);
        ++p.version;
        g.w = w;
        g.h = h;
        g.xoff = x0;
        g.yoff = y0;
    }
    return a.glyphs.emplace(cp, g).first->second;
}

// An empty variable counts as unset.
std::string FontLibrary::DefaultDirectory() {
    const char* env = std::getenv("BRIMLY_FONT_DIR");
    if (env != nullptr && *env != '\0') return env;
    return "/usr/share/fonts/truetype/dejavu";
}

std::unique_ptr<FontLibrary> FontLibrary::Open(const std::string& directory, std::string& error) {
    std::unique_ptr<FontLibrary> lib(new FontLibrary());
    // The order sets the face indices: Layout takes 0 for regular and 1 for bold.
    static constexpr const char* kFiles[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
    for (int f = 0; f < 2; ++f) {
        const std::string path = directory + "/" + kFiles[f];
        auto bytes = ReadFile(path);
        if (!bytes) {
            error =
                "font: cannot read " + path + " (install fonts-dejavu-core or set BRIMLY_FONT_DIR)";
            return nullptr;
        }
        Face& face = lib->impl_->faces[f];
        // The bytes move to their final home before stbtt_InitFont, which keeps a pointer to them.
        face.bytes = std::move(*bytes);
        if (stbtt_InitFont(&face.info, face.bytes.data(),
                           stbtt_GetFontOffsetForIndex(face.bytes.data(), 0)) == 0) {
            error = "font: " + path + " is not a TrueType font";
            return nullptr;
        }
    }
    return lib;
}

FontLibrary::FontLibrary() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to destroy it.
FontLibrary::~FontLibrary() = default;

int FontLibrary::PageCount() const {
    return static_cast<int>(impl_->pages.size());
}

// An index out of range, negative ones included, throws std::out_of_range.
const AtlasPage& FontLibrary::Page(int index) const {
    return impl_->pages.at(static_cast<size_t>(index));
}

// Gives the rows [from, to) to copy; the caller keeps `rowsFinal` between calls. With top 30 and
// bottom 50, a first call from 0 copies rows 0 to 50 and the next starts at 30, because the open
// shelf can still gain glyphs.
void RowsToCopy(const AtlasPage& page, int& rowsFinal, int& from, int& to) {
    from = std::clamp(rowsFinal, 0, page.height);
    to = std::clamp(std::max(page.bottom, from), 0, page.height);
    rowsFinal = page.top;
}

// Writes 4 * width bytes. The colour is white and the coverage goes into alpha, so multiplying by
// a text colour tints the glyph.
void WhiteRow(const AtlasPage& page, int row, std::uint8_t* rgba) {
    const std::uint8_t* in =
        &page.alpha[static_cast<std::size_t>(row) * static_cast<std::size_t>(page.width)];
    for (int c = 0; c < page.width; ++c) {
        rgba[c * 4 + 0] = rgba[c * 4 + 1] = rgba[c * 4 + 2] = 255;
        rgba[c * 4 + 3] = in[c];
    }
}

// The same white with coverage as WhiteRow, for the whole page and packed in one integer: coverage
// 0x80 gives 0x80FFFFFF.
void ToArgb8888(const AtlasPage& page, std::vector<std::uint32_t>& out) {
    out.resize(page.alpha.size());
    for (size_t i = 0; i < page.alpha.size(); ++i)
        out[i] = (static_cast<std::uint32_t>(page.alpha[i]) << 24) | 0x00FFFFFFu;
}

TextSettings TextSettings::From(const Text& text) {
    TextSettings s;
    s.font = text.font();
    s.fontSize = text.fontSize();
    s.fontStyle = text.fontStyle();
    s.alignment = text.alignment();
    s.horizontalOverflow = text.horizontalOverflow();
    s.verticalOverflow = text.verticalOverflow();
    s.lineSpacing = text.lineSpacing();
    s.supportRichText = text.supportRichText();
    s.color = text.drawColor();
    return s;
}

namespace {

// The per-character facts layout needs, looked up once.
struct Measured {
    const Glyph* glyph;
    const Atlas* atlas;
    float kern;  // adjustment after the previous character, when both share a face and size
};

// Advance of character i on a line that starts at `begin` (kerning only inside the line).
float Advance(const std::vector<Measured>& m, size_t i, size_t begin) {
    // The first character's kerning refers to one on the line before, so it is left out.
    return m[i].glyph->advance + (i > begin ? m[i].kern : 0.0f);
}

// Rounds to the nearest whole size, halves upwards: 13 * 1.5 = 19.5 gives 20. A tiny scale still
// gives 1 pixel.
int PixelSize(int fontSize, float scale) {
    const int px = static_cast<int>(std::lround(static_cast<float>(fontSize) * scale));
    return std::clamp(px, 1, FontLibrary::kMaxPixelSize);
}

// A no-break space is not listed, so lines do not wrap at it.
bool IsSpace(char32_t cp) {
    return cp == ' ' || cp == '\t' || cp == 0x3000;
}

// Greedy breaking: at "\n" always; when wrapping, at the last space that keeps the line inside
// the width, else between characters. Spaces at a wrap point are dropped.
std::vector<Line> BreakLines(const std::vector<StyledChar>& chars, const std::vector<Measured>& m,
                             float maxWidth, bool wrap) {
    std::vector<Line> lines;
    Line cur;
    float width = 0.0f;
    // SIZE_MAX means that the current line has no space to break at yet.
    size_t lastSpace = SIZE_MAX;
    // Closes the line at `end` and starts the next at `next`; the characters between them belong
    // to neither.
    auto finish = [&](size_t end, size_t next) {
        cur.end = end;
        lines.push_back(cur);
        cur = Line{};
        cur.begin = next;
        width = 0.0f;
        lastSpace = SIZE_MAX;
    };
    for (size_t i = 0; i < chars.size(); ++i) {
        if (chars[i].cp == '\n') {
            finish(i, i + 1);
            continue;
        }
        const float adv = Advance(m, i, cur.begin);
        // The i > cur.begin test gives every line at least one character, however narrow the
        // width. Spaces never cause a wrap; they may hang over the edge.
        if (wrap && width + adv > maxWidth && i > cur.begin && !IsSpace(chars[i].cp)) {
            if (lastSpace != SIZE_MAX) {
                size_t next = lastSpace;
                while (next < chars.size() && IsSpace(chars[next].cp)) ++next;
                // With characters 10 wide and a width of 35, "ab cd" overflows at "d" only if it
                // is a fourth visible step: at "c" the line already holds 30, so it ends at index
                // 2 and the next begins at 3.
                finish(lastSpace, next);
                // The loop's ++i then lands on `next`, so the word carried over is measured again
                // on its new line.
                i = next - 1;
                continue;
            }
            // No space to break at: the line ends before this character, which then goes on below
            // as the first of the next line.
            finish(i, i);
        }
        if (IsSpace(chars[i].cp)) lastSpace = i;
        width += adv;
    }
    // The last line is added even when empty, so empty text gives one line and "a\n" gives two.
    cur.end = chars.size();
    lines.push_back(cur);
    return lines;
}

void MeasureLine(Line& line, const std::vector<StyledChar>& chars, const std::vector<Measured>& m,
                 const Atlas& base) {
    size_t end = line.end;
    while (end > line.begin && IsSpace(chars[end - 1].cp)) --end;  // trailing spaces do not count
    line.width = 0.0f;
    // The base font's metrics are the minimum, so an empty line keeps its height and smaller
    // characters do not shrink it.
    line.ascent = base.ascent;
    line.height = base.lineHeight;
    // Runs over the trailing spaces as well: they add no width but can still raise the line's
    // height.
    for (size_t i = line.begin; i < line.end; ++i) {
        if (i < end) line.width += Advance(m, i, line.begin);
        line.ascent = std::max(line.ascent, m[i].atlas->ascent);
        line.height = std::max(line.height, m[i].atlas->lineHeight);
    }
}

// Serves rows as well as columns: 0 start, 1 middle, 2 end. Room may be negative: -20 centred
// gives -10, so the text sticks out equally on both sides.
float AlignOffset(float room, int column) {
    return column == 0 ? 0.0f : column == 1 ? room * 0.5f : room;
}

}  // namespace

// Parses, measures, breaks into lines, drops those that do not fit, then places the quads. `scale`
// affects only the font sizes, so `rect` must already be in the scaled pixels.
TextLayoutResult FontLibrary::Layout(std::string_view text, const TextSettings& settings, Rect rect,
                                     float scale) {
    TextLayoutResult result;
    const std::vector<StyledChar> chars = Parse(text, settings);
    const int baseFace =
        settings.fontStyle == FontStyle::Bold || settings.fontStyle == FontStyle::BoldAndItalic;
    Atlas& base = impl_->AtlasFor(baseFace, PixelSize(settings.fontSize, scale));
    std::vector<Measured> m;
    m.reserve(chars.size());
    for (const StyledChar& c : chars) {
        Atlas& a = impl_->AtlasFor(c.bold ? 1 : 0, PixelSize(c.fontSize, scale));
        const Glyph* g = &impl_->GlyphFor(a, c.cp);
        if (g->missing) {
            ++result.missingGlyphs;
            g = &impl_->GlyphFor(a, kReplacement);
        }
        float kern = 0.0f;
        // Glyph indices and scale belong to one atlas, so a pair across two faces or sizes gets no
        // kerning.
        if (!m.empty() && m.back().atlas == &a)
            kern = static_cast<float>(stbtt_GetGlyphKernAdvance(&impl_->faces[a.face].info,
                                                                m.back().glyph->index, g->index)) *
                   a.scale;
        m.push_back({g, &a, kern});
    }
    std::vector<Line> lines =
        BreakLines(chars, m, rect.width, settings.horizontalOverflow == HorizontalWrapMode::Wrap);
    // Keep lines while the block still fits (the first always); a line advances by its height
    // times the spacing, the last one counts its own height.
    float blockHeight = 0.0f, y = 0.0f;
    size_t kept = 0;
    for (Line& line : lines) {
        MeasureLine(line, chars, m, base);
        const float bottom = y + line.height;
        // A line may overrun by half a pixel. With a height of 40, spacing 1 and lines of 18.6,
        // the bottoms are 18.6, 37.2 and 55.8, so two lines stay.
        if (kept > 0 && settings.verticalOverflow == VerticalWrapMode::Truncate &&
            bottom > rect.height + 0.5f) {
            result.truncated = true;
            break;
        }
        blockHeight = bottom;
        y += line.height * settings.lineSpacing;
        ++kept;
    }
    lines.resize(kept);
    const int anchor = static_cast<int>(settings.alignment);
    // The nine alignments count row by row: 5 gives column 2 and row 1, the right edge at mid
    // height.
    const int column = anchor % 3, row = anchor / 3;
    float lineTop = rect.y + AlignOffset(rect.height - blockHeight, row);
    for (const Line& line : lines) {
        float pen = rect.x + AlignOffset(rect.width - line.width, column);
        const float baseline = lineTop + line.ascent;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Glyph& g = *m[i].glyph;
            // The same rule as in Advance, so the drawn line matches its measured width.
            if (i > line.begin) pen += m[i].kern;
            if (g.page >= 0) {
                const AtlasPage& p = impl_->pages[static_cast<size_t>(g.page)];
                GlyphQuad q;
                // Only the drawn position is rounded, the pen keeps its fraction: from 10.4 a
                // glyph is drawn at 10, and after an advance of 7.3 the next at 18, so errors do
                // not pile up.
                q.dest = Rect(std::round(pen) + static_cast<float>(g.xoff),
                              std::round(baseline) + static_cast<float>(g.yoff),
                              static_cast<float>(g.w), static_cast<float>(g.h));
                q.page = g.page;
                q.u0 = static_cast<float>(g.x) / static_cast<float>(p.width);
                q.v0 = static_cast<float>(g.y) / static_cast<float>(p.height);
                q.u1 = static_cast<float>(g.x + g.w) / static_cast<float>(p.width);
                q.v1 = static_cast<float>(g.y + g.h) / static_cast<float>(p.height);
                q.color = chars[i].color;
                // Slanted about the baseline: the box moves left by the part below it.
                if (chars[i].italic) {
                    // For a box 10 high reaching 2 below the baseline, the skew is 2 and the box
                    // moves left by 0.4.
                    q.skew = kSlant * q.dest.height;
                    q.dest.x -= kSlant * (q.dest.y + q.dest.height - std::round(baseline));
                }
                result.quads.push_back(q);
            }
            pen += g.advance;
        }
        result.width = std::max(result.width, line.width);
        lineTop += line.height * settings.lineSpacing;
    }
    result.lines = static_cast<int>(kept);
    result.height = blockHeight;
    return result;
}

}  // namespace Brimly::Sdl
