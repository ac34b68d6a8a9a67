// BrowserPage: what the game needs from the page around its canvas: opening a link in a new
// tab, and the safe area (the parts of a phone's screen that notches and rounded corners leave
// free, from the page's env(safe-area-inset-*)) in the canvas's pixels.
#pragma once

#include <string>

#include "platform/engine/base/Math.h"

class BrowserPage {
  public:
    // A new tab, without giving it a handle back to the game's page.
    static void OpenInNewTab(const std::string& url);

    // The insets in CSS pixels, read from an element of the page styled with the env() values
    // (index.html's #safe-area); zero where the browser has none.
    struct Insets {
        float top = 0, right = 0, bottom = 0, left = 0;
    };
    static Insets SafeAreaInsets();
    // The safe area of a canvas of `width` x `height` pixels drawn `pixelsPerCssPixel` to the CSS
    // pixel, origin bottom left; the whole canvas when the insets leave nothing.
    static Rect SafeArea(const Insets& insets, int width, int height, float pixelsPerCssPixel);
};
