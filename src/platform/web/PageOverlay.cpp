// The page's elements of the PageOverlay, through small pieces of JavaScript.
#include "platform/web/PageOverlay.h"

#include <emscripten.h>

namespace {

// Pulse `index`: its picture, its place in the game canvas's pixels (turned into the page's
// CSS pixels here), its pivot, and `count` keyframes (x, y scale pairs) over `period` seconds,
// `phase` seconds in.
// clang-format off
EM_JS(void, brimly_overlay_show, (int index, const unsigned char* rgba, int wide, int high,
                                  float left, float top, float width, float height, float pivotX,
                                  float pivotY, double period, double phase, const float* scales,
                                  int count), {
    const canvas = Module.canvas;
    const all = Module.brimlyOverlays || (Module.brimlyOverlays = []);
    let o = all[index];
    if (!o) {
        const box = document.createElement("div");
        box.className = "brimly-overlay";
        box.style.cssText = "position:fixed;pointer-events:none;display:none;margin:0;padding:0";
        const picture = document.createElement("canvas");
        // Its own place and size whatever the page's rule for canvases says.
        picture.style.cssText = "display:block;position:absolute;left:0;top:0;width:100%;height:100%;pointer-events:none";
        box.appendChild(picture);
        (all[index - 1] ? all[index - 1].box : canvas).after(box);
        o = all[index] = { box: box, picture: picture, animation: null };
    }
    o.picture.width = wide;
    o.picture.height = high;
    const pixels = new ImageData(new Uint8ClampedArray(HEAPU8.subarray(rgba, rgba + wide * high * 4)), wide, high);
    o.picture.getContext("2d").putImageData(pixels, 0, 0);
    const page = canvas.getBoundingClientRect();
    const kx = page.width / canvas.width, ky = page.height / canvas.height;
    o.box.style.left = (page.left + left * kx) + "px";
    o.box.style.top = (page.top + top * ky) + "px";
    o.box.style.width = (width * kx) + "px";
    o.box.style.height = (height * ky) + "px";
    o.picture.style.transformOrigin = (pivotX * 100) + "% " + (pivotY * 100) + "%";
    const frames = [];
    for (let k = 0; k < count; k++)
        frames.push({ transform: "scale(" + HEAPF32[(scales >> 2) + 2 * k] + ", " + HEAPF32[(scales >> 2) + 2 * k + 1] + ")" });
    if (o.animation) o.animation.cancel();
    o.animation = o.picture.animate(frames, { duration: period * 1000, iterations: Infinity });
    o.animation.currentTime = phase * 1000;
    o.box.style.display = "block";
});
// clang-format on

// Hides every pulse from `count` on.
// clang-format off
EM_JS(void, brimly_overlay_keep, (int count), {
    const all = Module.brimlyOverlays || [];
    for (let i = count; i < all.length; i++) {
        all[i].box.style.display = "none";
        if (all[i].animation) all[i].animation.cancel();
        all[i].animation = null;
    }
});
// clang-format on

}  // namespace

void PageOverlay::Show(const std::vector<OverlayPulse>& pulses) {
    int index = 0;
    std::vector<float> scales;
    for (const OverlayPulse& p : pulses) {
        scales.clear();
        for (const Vector2& s : p.scales) {
            scales.push_back(s.x);
            scales.push_back(s.y);
        }
        brimly_overlay_show(index++, p.rgba.data(), p.pixelsWide, p.pixelsHigh, p.left, p.top,
                            p.width, p.height, p.pivotX, p.pivotY, p.period, p.phase, scales.data(),
                            static_cast<int>(p.scales.size()));
    }
    brimly_overlay_keep(index);
}

void PageOverlay::Hide() {
    brimly_overlay_keep(0);
}
