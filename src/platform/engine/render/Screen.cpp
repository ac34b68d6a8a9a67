// Screen state per engine, so every test engine starts from the same screen.
#include "platform/engine/render/Screen.h"

#include <stdexcept>
#include <string>

#include "platform/engine/scene/Engine.h"

namespace {

// The static calls of Screen read and write one state object belonging to the current engine, so
// what they answer changes with that engine.
struct ScreenState : Engine::Subsystem {
    int width = 1080;
    int height = 1920;
    float dpi = 0.0f;
    Rect safeArea;  // zero size: the whole screen
};

ScreenState& State() {
    return Engine::Current().GetSubsystem<ScreenState>();
}

}  // namespace

int Screen::width() {
    return State().width;
}
int Screen::height() {
    return State().height;
}
float Screen::dpi() {
    return State().dpi;
}

Rect Screen::safeArea() {
    const ScreenState& s = State();
    // Without a usable area the answer is worked out on each call, so it follows the resolution:
    // after SetResolution(800, 600) it is 0, 0, 800, 600.
    if (s.safeArea.width <= 0.0f || s.safeArea.height <= 0.0f) {
        return Rect(0, 0, float(s.width), float(s.height));
    }
    return s.safeArea;
}

void Screen::SetResolution(int width, int height) {
    // Checked before the state is touched, so a refused size leaves the old one in place.
    if (width < 1 || height < 1) {
        throw std::invalid_argument("Screen::SetResolution: " + std::to_string(width) + " x " +
                                    std::to_string(height) + " is not a screen");
    }
    ScreenState& s = State();
    s.width = width;
    s.height = height;
}

void Screen::dpi(float value) {
    State().dpi = value;
}

void Screen::safeArea(Rect area) {
    State().safeArea = area;
}
