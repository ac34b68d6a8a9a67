// The page's side of BrowserPage, through small pieces of JavaScript.
#include "platform/web/BrowserPage.h"

#include <emscripten.h>

#include <algorithm>

namespace {

// The EM_JS blocks are JavaScript, which the C++ layout would break.
// clang-format off
EM_JS(void, brimly_open_tab, (const char* url), {
    const opened = window.open(UTF8ToString(url), "_blank", "noopener");
    if (opened) opened.opener = null;
});
// clang-format on

// top, right, bottom, left into out[0..3]
// clang-format off
EM_JS(void, brimly_safe_insets, (float* out), {
    const probe = document.getElementById("safe-area");
    const style = probe ? getComputedStyle(probe) : null;
    const read = (name) => (style ? parseFloat(style.getPropertyValue(name)) || 0 : 0);
    HEAPF32[(out >> 2) + 0] = read("padding-top");
    HEAPF32[(out >> 2) + 1] = read("padding-right");
    HEAPF32[(out >> 2) + 2] = read("padding-bottom");
    HEAPF32[(out >> 2) + 3] = read("padding-left");
});
// clang-format on

}  // namespace

void BrowserPage::OpenInNewTab(const std::string& url) {
    brimly_open_tab(url.c_str());
}

BrowserPage::Insets BrowserPage::SafeAreaInsets() {
    float v[4] = {0, 0, 0, 0};
    brimly_safe_insets(v);
    // The script's order, top, right, bottom, left, matches the field order of Insets.
    return {std::max(v[0], 0.0f), std::max(v[1], 0.0f), std::max(v[2], 0.0f), std::max(v[3], 0.0f)};
}

Rect BrowserPage::SafeArea(const Insets& in, int width, int height, float scale) {
    const float w = static_cast<float>(width) - (in.left + in.right) * scale;
    const float h = static_cast<float>(height) - (in.top + in.bottom) * scale;
    if (!(w > 0.0f) || !(h > 0.0f))
        return Rect{0, 0, static_cast<float>(width), static_cast<float>(height)};
    return Rect{in.left * scale, in.bottom * scale, w, h};
}
