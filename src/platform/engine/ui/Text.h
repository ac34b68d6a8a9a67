// Text: a UI label: a string drawn in the element's rectangle at a font size, in its colour,
// placed by its alignment.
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

  private:
    std::string text_;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    std::string font_ = "Default";
};
