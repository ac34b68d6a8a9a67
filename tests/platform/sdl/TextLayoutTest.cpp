// Text layout over the installed DejaVu fonts: placement by alignment, wrapping and truncation,
// rich colour, Vietnamese glyphs, the atlas's change counter and the missing-font error.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/sdl/TextLayout.h"
#include "support/EnvGuard.h"

namespace {

using Brimly::Sdl::FontLibrary;
using Brimly::Sdl::TextLayoutResult;
using Brimly::Sdl::TextSettings;

// Lays out strings with real fonts and checks the quads, sizes and atlas pages that result. Most
// tests start from the fixture's 32 pixel settings and its rectangle, change one setting, lay out
// again and compare; the ink's bounding box stands for where the text landed. GoogleTest makes a
// new fixture for each test, so settings and font library do not carry over from one to the next.
// The last two tests do without the fixture and check how the font folder is chosen and what a
// failed open reports.
struct Ink {
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
};

// Joins the quads' rectangles into one box, leaving out any skew. Without quads the box stays
// inverted, with left at 1e9 and right at -1e9.
Ink InkOf(const TextLayoutResult& r) {
    Ink ink;
    for (const auto& q : r.quads) {
        ink.left = std::min(ink.left, q.dest.x);
        ink.top = std::min(ink.top, q.dest.y);
        ink.right = std::max(ink.right, q.dest.x + q.dest.width);
        ink.bottom = std::max(ink.bottom, q.dest.y + q.dest.height);
    }
    return ink;
}

class TextLayoutTest : public ::testing::Test {
  protected:
    // Must stay declared above `fonts`: members are initialised in order of declaration, and
    // opening the library writes to this string.
    std::string error;
    std::unique_ptr<FontLibrary> fonts = FontLibrary::Open(FontLibrary::DefaultDirectory(), error);
    TextSettings settings = Settings(32);
    // Set away from the origin so that a layout ignoring the rectangle's position would show. It
    // reaches to x 500 and y 250.
    const Rect box{100, 50, 400, 200};

    static TextSettings Settings(int size) {
        TextSettings s;
        s.fontSize = size;
        return s;
    }
    // A fatal failure here keeps the test body from running, so the tests can use `fonts` without
    // checking it.
    void SetUp() override { ASSERT_NE(fonts, nullptr) << error; }
};

TEST_F(TextLayoutTest, AlignmentPlacesTheInkInsideTheRectangleOnItsSide) {
    const float slack = 6.0f;  // side bearings and the space above capitals
    // The nine anchors run row by row: anchor % 3 is the column and anchor / 3 the row. Anchor 5
    // gives column 2 and row 1, so the ink's right edge should be near 500 and its vertical centre
    // near 150.
    for (int anchor = 0; anchor < 9; ++anchor) {
        settings.alignment = static_cast<TextAnchor>(anchor);
        const Ink ink = InkOf(fonts->Layout("Level 12", settings, box, 1.0f));
        const float cx = (ink.left + ink.right) / 2, cy = (ink.top + ink.bottom) / 2;
        const float want[3] = {box.x, box.x + box.width / 2, box.x + box.width};
        // Each column is judged by its own measure: left edge, centre or right edge. The rows do
        // the same with top, centre and bottom.
        const float got[3] = {ink.left, cx, ink.right};
        EXPECT_NEAR(got[anchor % 3], want[anchor % 3], slack) << anchor;
        const float wantY[3] = {box.y, box.y + box.height / 2, box.y + box.height};
        const float gotY[3] = {ink.top, cy, ink.bottom};
        // Above capitals and below the baseline the line keeps room the ink does not fill.
        EXPECT_NEAR(gotY[anchor / 3], wantY[anchor / 3], anchor / 3 == 1 ? slack : 10.0f) << anchor;
        // Whatever the anchor, the ink stays inside the rectangle, with one pixel of leeway
        // sideways and none in height.
        EXPECT_GE(ink.left, box.x - 1) << anchor;
        EXPECT_LE(ink.right, box.x + box.width + 1) << anchor;
        EXPECT_GE(ink.top, box.y) << anchor;
        EXPECT_LE(ink.bottom, box.y + box.height) << anchor;
    }
}

TEST_F(TextLayoutTest, WrapBreaksAtSpacesInsideTheWidthAndOverflowKeepsOneLine) {
    const std::string words = "Fill the glass with color now and again";
    // The height of 1000 leaves room for every wrapped line, so truncation cannot disturb the
    // glyph count compared at the end.
    const Rect narrow{0, 0, 180, 1000};
    const TextLayoutResult wrapped = fonts->Layout(words, settings, narrow, 1.0f);
    EXPECT_GT(wrapped.lines, 2);
    EXPECT_LE(wrapped.width, narrow.width);
    EXPECT_LE(InkOf(wrapped).right, narrow.width + 1);

    settings.horizontalOverflow = HorizontalWrapMode::Overflow;
    const TextLayoutResult overflow = fonts->Layout(words, settings, narrow, 1.0f);
    EXPECT_EQ(overflow.lines, 1);
    // The single line must run past the 180 pixels, or the text would have fitted and the wrapping
    // above would prove nothing.
    EXPECT_GT(InkOf(overflow).right, narrow.width);
    // Same glyphs either way: wrapping only drops the spaces it breaks at, which have no ink.
    EXPECT_EQ(wrapped.quads.size(), overflow.quads.size());
}

TEST_F(TextLayoutTest, AWordLongerThanTheLineIsBrokenBetweenCharacters) {
    // The word has no space to break at and is wider than 100 pixels.
    const TextLayoutResult r =
        fonts->Layout("Supercalifragilistic", settings, Rect(0, 0, 100, 1000), 1.0f);
    EXPECT_GT(r.lines, 1);
    EXPECT_LE(InkOf(r).right, 101.0f);
    // One quad for each of the 20 letters: breaking the word neither loses a letter nor adds a
    // hyphen.
    EXPECT_EQ(r.quads.size(), std::string("Supercalifragilistic").size());
}

TEST_F(TextLayoutTest, TruncateDropsLinesBelowTheRectangleAndOverflowKeepsThem) {
    const std::string five = "one\ntwo\nthree\nfour\nfive";
    const Rect shortBox{0, 0, 400, 90};  // two lines of 32 px type
    const TextLayoutResult cut = fonts->Layout(five, settings, shortBox, 1.0f);
    EXPECT_TRUE(cut.truncated);
    // `lines` counts what was kept, not the five lines in the text.
    EXPECT_EQ(cut.lines, 2);
    EXPECT_LE(InkOf(cut).bottom, shortBox.height);
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    const TextLayoutResult all = fonts->Layout(five, settings, shortBox, 1.0f);
    EXPECT_FALSE(all.truncated);
    EXPECT_EQ(all.lines, 5);
}

TEST_F(TextLayoutTest, LineSpacingAndScaleStretchTheBlock) {
    const TextLayoutResult one = fonts->Layout("a\nb", settings, box, 1.0f);
    settings.lineSpacing = 2.0f;
    const TextLayoutResult two = fonts->Layout("a\nb", settings, box, 1.0f);
    // Two lines at normal spacing make the height, so half of it is one line. Doubling the spacing
    // adds one line height and not two, because only the step between the lines stretches.
    const float lineHeight = one.height / 2;
    EXPECT_NEAR(two.height - one.height, lineHeight, 1.0f);

    // Spacing goes back to 1 so that the next two layouts differ in scale alone.
    settings.lineSpacing = 1.0f;
    const TextLayoutResult scaled = fonts->Layout("Level", settings, box, 2.0f);
    const TextLayoutResult plain = fonts->Layout("Level", settings, box, 1.0f);
    EXPECT_NEAR(scaled.width, 2 * plain.width, 2.0f);
}

TEST_F(TextLayoutTest, VietnameseMessagesGetAGlyphForEveryLetter) {
    for (const std::string msg : {"Level 3, Color 2 Thừa màu!", "Level 3, Color 2 Thiếu màu!"}) {
        // A rectangle 1000 pixels wide keeps the message from wrapping.
        const TextLayoutResult r = fonts->Layout(msg, settings, Rect(0, 0, 1000, 100), 1.0f);
        EXPECT_EQ(r.missingGlyphs, 0) << msg;
        // One quad per code point except the spaces (no ink).
        const auto lead = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; };
        // UTF-8 continuation bytes have 10 as their top bits, so counting the other bytes counts
        // code points. The three bytes of "ừ" count once.
        const auto points = static_cast<size_t>(std::count_if(msg.begin(), msg.end(), lead));
        const auto spaces = static_cast<size_t>(std::count(msg.begin(), msg.end(), ' '));
        EXPECT_EQ(r.quads.size(), points - spaces) << msg;
    }
}

TEST_F(TextLayoutTest, ACombiningMarkSitsOnItsLetter) {
    // "à" spelt as a + U+0300: the accent takes no room and lands over the a.
    const auto r = fonts->Layout("a\xcc\x80", settings, box, 1.0f);
    // The letter comes first and its mark second; the checks below rely on that order.
    ASSERT_EQ(r.quads.size(), 2u);
    const auto& a = r.quads[0].dest;
    const auto& grave = r.quads[1].dest;
    // Y grows downwards, so the accent's lower edge must lie above the letter's top, give or take
    // two pixels. The next two checks keep its centre between the letter's sides.
    EXPECT_LT(grave.y + grave.height, a.y + 2);  // above the letter
    EXPECT_GT(grave.x + grave.width / 2, a.x);
    EXPECT_LT(grave.x + grave.width / 2, a.x + a.width);
    const auto precomposed = fonts->Layout("\xc3\xa0", settings, box, 1.0f);
    // If the accent took room of its own, this text would be wider than the single-character
    // spelling.
    EXPECT_NEAR(r.width, precomposed.width, 1.0f);
}

TEST_F(TextLayoutTest, PagesConvertToWhitePixelsWithCoverageAsAlpha) {
    const auto r = fonts->Layout("W", settings, box, 1.0f);
    const auto& page = fonts->Page(r.quads[0].page);
    std::vector<std::uint32_t> argb;
    Brimly::Sdl::ToArgb8888(page, argb);
    ASSERT_EQ(argb.size(), static_cast<size_t>(page.width * page.height));
    // Steps of 97 sample the page instead of comparing every pixel.
    for (size_t i = 0; i < argb.size(); i += 97) {
        // The top byte holds the coverage and the lower three stay white, even where the coverage
        // is 0.
        EXPECT_EQ(argb[i] >> 24, page.alpha[i]);
        EXPECT_EQ(argb[i] & 0xFFFFFFu, 0xFFFFFFu);
    }
}

TEST_F(TextLayoutTest, BrokenUtf8AndUnknownCharactersStillDrawSomething) {
    // The literal is split after \xff because a hex escape takes in every hex digit that follows,
    // and "b" is one.
    const TextLayoutResult r = fonts->Layout(
        "a\xff"
        "b\xe1\xbb",
        settings, box, 1.0f);
    EXPECT_EQ(r.quads.size(), 5u);  // a, replacement, b, one for the cut sequence, one for its tail
    // The broken bytes do not count as missing, since the font has a glyph for the replacement
    // character.
    EXPECT_EQ(r.missingGlyphs, 0);
    const TextLayoutResult missing =
        fonts->Layout("\xe4\xb8\xad", settings, box, 1.0f);  // CJK, not in DejaVu
    EXPECT_EQ(missing.missingGlyphs, 1);
    // A character the font lacks still gets one quad, so it leaves a visible mark.
    EXPECT_EQ(missing.quads.size(), 1u);
}

TEST_F(TextLayoutTest, ColorTagsTintTheirRunAndBoldUsesTheBoldFace) {
    // Half alpha shows what a tag overrides: #ff0000 replaces the colour, while the alpha of 0.5
    // comes from the settings.
    settings.color = Color(1, 1, 1, 0.5f);
    const TextLayoutResult r = fonts->Layout("ab<color=#ff0000>cd</color>e", settings, box, 1.0f);
    ASSERT_EQ(r.quads.size(), 5u);
    const Color red(1, 0, 0, 0.5f);
    // Tags make no quads, so a, b, c, d and e are quads 0 to 4, and the tagged pair is 2 and 3.
    for (size_t i = 0; i < 5; ++i) {
        const Color want = (i == 2 || i == 3) ? red : settings.color;
        EXPECT_FLOAT_EQ(r.quads[i].color.r, want.r) << i;
        EXPECT_FLOAT_EQ(r.quads[i].color.g, want.g) << i;
        EXPECT_FLOAT_EQ(r.quads[i].color.a, want.a) << i;
    }
    const TextLayoutResult bold = fonts->Layout("x<b>x</b>", settings, box, 1.0f);
    ASSERT_EQ(bold.quads.size(), 2u);
    // Another face is another bitmap, wider in its stems.
    EXPECT_NE(bold.quads[0].u0, bold.quads[1].u0);
    EXPECT_GT(bold.quads[1].dest.width, bold.quads[0].dest.width);
}

TEST_F(TextLayoutTest, ItalicSlantsTheGlyphsItCovers) {
    const auto tagged = fonts->Layout("l<i>l</i>", settings, box, 1.0f);
    ASSERT_EQ(tagged.quads.size(), 2u);
    EXPECT_FLOAT_EQ(tagged.quads[0].skew, 0.0f);
    // The slant must be at least a tenth of the glyph's height, so a token skew would not pass.
    EXPECT_GT(tagged.quads[1].skew, 0.1f * tagged.quads[1].dest.height);
    // The style now covers the whole text, so letters without a tag must slant as well.
    settings.fontStyle = FontStyle::Italic;
    for (const auto& q : fonts->Layout("ll", settings, box, 1.0f).quads) EXPECT_GT(q.skew, 0.0f);
}

TEST_F(TextLayoutTest, MarkupThatDoesNotParseOrRichTextOffShowsAsText) {
    struct Case {
        const char* text;
        bool rich;
        size_t quads;
    };
    // None of the texts has a space, so markup shown as text gives one quad per character:
    // "<foo>x" gives 6, and the bad colour 15 + 1 + 8 = 24. The last case is valid markup, which
    // leaves only the x.
    const Case cases[] = {
        {"<foo>x", true, 6},    {"<color=#zz0000>x</color>", true, 24}, {"x</b>", true, 5},
        {"<b>x</b>", false, 8}, {"<size=64>x</size>", true, 1},
    };
    for (const Case& c : cases) {
        settings.supportRichText = c.rich;
        EXPECT_EQ(fonts->Layout(c.text, settings, Rect(0, 0, 2000, 100), 1.0f).quads.size(),
                  c.quads)
            << c.text;
    }
}

TEST_F(TextLayoutTest, AtlasVersionMovesOnlyWhenNewGlyphsAreRasterised) {
    const auto first = fonts->Layout("abc", settings, box, 1.0f);
    const int page = first.quads[0].page;
    // A copy, taken before later layouts move the page's counter.
    const auto v1 = fonts->Page(page).version;
    // The same letters in another order need no new bitmaps, so the counter must stand still.
    fonts->Layout("cab", settings, box, 1.0f);
    EXPECT_EQ(fonts->Page(page).version, v1);
    const auto again = fonts->Layout("xyz", settings, box, 1.0f);
    EXPECT_EQ(again.quads[0].page, page);
    EXPECT_GT(fonts->Page(page).version, v1);
    // Another size shares the page in places of its own: the glyphs already there stay put.
    const auto v2 = fonts->Page(page).version;
    const auto big = fonts->Layout("abc", Settings(48), box, 1.0f);
    EXPECT_EQ(big.quads[0].page, page);
    EXPECT_GT(fonts->Page(page).version, v2);
    const auto still = fonts->Layout("abc", settings, box, 1.0f);
    // The first glyphs must still be found at their old coordinates, as text laid out earlier
    // keeps using them.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(still.quads[i].u0, first.quads[i].u0) << i;
        EXPECT_FLOAT_EQ(still.quads[i].v0, first.quads[i].v0) << i;
        for (size_t j = 0; j < 3; ++j) {
            const auto& a = big.quads[i];
            const auto& b = first.quads[j];
            // Two rectangles are apart when one ends before the other begins on either axis;
            // sharing an edge is allowed. Every new glyph is checked against each old one.
            const bool apart = a.u1 <= b.u0 || b.u1 <= a.u0 || a.v1 <= b.v0 || b.v1 <= a.v0;
            EXPECT_TRUE(apart) << i << " " << j;
        }
    }
}

// An upload carries only the rows from `top` to `bottom`: glyphs added later never touch the
// rows above the top they found, and nothing is drawn from the bottom down.
TEST_F(TextLayoutTest, NewGlyphsLandBetweenThePagesTopAndBottom) {
    const auto first = fonts->Layout("The quick brown fox", settings, box, 1.0f);
    // A reference, so it shows the page as later layouts change it. The top and the pixels are
    // copied below to keep the state from before.
    const auto& page = fonts->Page(first.quads[0].page);
    const int top = page.top;
    const std::vector<std::uint8_t> before = page.alpha;
    EXPECT_GT(page.bottom, top);
    // Enough new letters to fill the shelf and start others below it.
    fonts->Layout("jumps over the lazy dog 0123456789 JUMPS OVER THE LAZY DOG !?#%&@", settings,
                  box, 1.0f);
    // The top has to move, which shows that the second text filled the open shelf and went on
    // below it.
    EXPECT_GT(page.top, top);
    const auto row = [&](const std::vector<std::uint8_t>& a, int y) {
        return std::vector<std::uint8_t>(a.begin() + y * page.width,
                                         a.begin() + (y + 1) * page.width);
    };
    // Rows above the old top must match byte for byte, because an upload starting at that top
    // would not carry a change made there.
    for (int y = 0; y < top; ++y) ASSERT_EQ(row(page.alpha, y), row(before, y)) << "row " << y;
    for (int y = page.bottom; y < page.height; ++y)
        ASSERT_EQ(row(page.alpha, y),
                  std::vector<std::uint8_t>(static_cast<std::size_t>(page.width), 0))
            << "row " << y;
}

TEST_F(TextLayoutTest, GlyphsSitInTheirPageAndHaveInk) {
    const auto r = fonts->Layout("Wg", settings, box, 1.0f);
    ASSERT_EQ(r.quads.size(), 2u);
    for (const auto& q : r.quads) {
        const auto& p = fonts->Page(q.page);
        // Texture coordinates are fractions of the page, so multiplying by its size gives back the
        // glyph's first pixel.
        const int x0 = static_cast<int>(q.u0 * static_cast<float>(p.width));
        const int y0 = static_cast<int>(q.v0 * static_cast<float>(p.height));
        int ink = 0;
        for (int y = 0; y < static_cast<int>(q.dest.height); ++y)
            for (int x = 0; x < static_cast<int>(q.dest.width); ++x)
                ink = std::max<int>(ink, p.alpha[static_cast<size_t>((y0 + y) * p.width + x0 + x)]);
        // The strongest coverage inside the quad must be near the full 255; faint edge pixels or
        // an empty place on the page would not reach 200.
        EXPECT_GT(ink, 200);
        // At scale 1 a glyph is as wide on the page as on screen, one page pixel for each screen
        // pixel.
        EXPECT_NEAR((q.u1 - q.u0) * static_cast<float>(p.width), q.dest.width, 1e-3);
    }
}

TEST(FontLibraryOpen, AMissingFontGivesOneLineNamingTheFile) {
    std::string error;
    EXPECT_EQ(FontLibrary::Open("/nonexistent/fonts", error), nullptr);
    EXPECT_NE(error.find("/nonexistent/fonts/DejaVuSans.ttf"), std::string::npos) << error;
    // Without a line break the message fits in a single log line.
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

// The folder is looked up at each call and not remembered: the two calls give different answers in
// one process.
TEST(FontLibraryOpen, TheFontFolderComesFromTheEnvironmentWhenSet) {
    Brimly::Support::EnvGuard fonts("BRIMLY_FONT_DIR", "/opt/fonts");
    EXPECT_EQ(FontLibrary::DefaultDirectory(), "/opt/fonts");
    fonts.Set("");
    EXPECT_EQ(FontLibrary::DefaultDirectory(), "/usr/share/fonts/truetype/dejavu");
}

}  // namespace
