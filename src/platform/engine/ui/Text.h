// Text: a UI label: a string drawn in the element's rectangle at a font size, in its colour,
// placed by its alignment. It carries what a rasteriser needs (font, style, wrapping and
// overflow, line spacing, rich colour tags); the backend lays the glyphs out.
#pragma once

#include <string>

#include "platform/engine/ui/Graphic.h"

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// Wrap breaks lines at the rectangle's width; Overflow lets them run past it.
enum class HorizontalWrapMode { Wrap, Overflow };
// Truncate drops lines that do not fit the rectangle's height; Overflow draws them outside.
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
  public:
    const std::string& text() const { return text_; }
    void text(std::string t) { text_ = std::move(t); }
    int fontSize() const { return fontSize_; }
    void fontSize(int s) { fontSize_ = s < 0 ? 0 : s; }
    FontStyle fontStyle() const { return fontStyle_; }
    void fontStyle(FontStyle s) { fontStyle_ = s; }
    TextAnchor alignment() const { return alignment_; }
    void alignment(TextAnchor a) { alignment_ = a; }
    // The font by name; the backend maps names to its fonts.
    const std::string& font() const { return font_; }
    void font(std::string f) { font_ = std::move(f); }
    HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
    void horizontalOverflow(HorizontalWrapMode m) { horizontalOverflow_ = m; }
    VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
    void verticalOverflow(VerticalWrapMode m) { verticalOverflow_ = m; }
    // Multiple of the font's line height; 1 is the font's own.
    float lineSpacing() const { return lineSpacing_; }
    void lineSpacing(float s) { lineSpacing_ = s; }
    // When set, <color=#rrggbb>..</color>, <b>..</b>, <i>..</i> and <size=N>..</size> are
    // markup, not text.
    bool supportRichText() const { return supportRichText_; }
    void supportRichText(bool r) { supportRichText_ = r; }

  private:
    std::string text_;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    std::string font_ = "Default";
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
    float lineSpacing_ = 1.0f;
    bool supportRichText_ = true;
};
