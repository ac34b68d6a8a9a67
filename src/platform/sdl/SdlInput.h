// SdlInput: turns SDL's events into the engine's input queue and application state. The mouse
// is pointer -1 (right -2, middle -3), touch fingers get ids from 0 in the order they land,
// Escape and the phone's back key are KeyCode::Escape, the wheel is the scroll axis, and being
// hidden (a page in a background tab), minimised or (unless told otherwise) losing focus pauses
// the application until it comes back.
#pragma once

#include <cstdint>
#include <map>

#include "platform/engine/base/Math.h"

union SDL_Event;
class Engine;

namespace Brimly::Sdl {

// Window coordinates (SDL's logical points, origin top left) to screen pixels (drawable pixels,
// origin bottom left); the two differ on high-density displays.
struct PointerMapping {
    float pixelsPerPointX = 1.0f;
    float pixelsPerPointY = 1.0f;
    int screenWidth = 1;
    int screenHeight = 1;
    Vector2 FromWindow(float x, float y) const {
        return {x * pixelsPerPointX, static_cast<float>(screenHeight) - y * pixelsPerPointY};
    }
    // Touch positions come as fractions of the window.
    Vector2 FromFraction(float x, float y) const {
        return {x * static_cast<float>(screenWidth), (1.0f - y) * static_cast<float>(screenHeight)};
    }
};

class SdlInput {
  public:
    enum class Effect { None, Input, Resized, Exposed, Paused, Resumed, Quit };

    // Queues what `event` means on the current engine's input, or pauses / resumes `engine`.
    Effect Handle(const SDL_Event& event, Engine& engine, const PointerMapping& mapping);
    void pauseOnFocusLoss(bool on) { pauseOnFocusLoss_ = on; }
    // From the first frame on screen, a hide (or focus loss) pauses and a show resumes: the game
    // goes to the background and comes back. Before it, they are the window's (or the page's)
    // own while it opens, and nothing the player did.
    void FirstFrameShown() { shown_ = true; }

  private:
    int FingerId(std::int64_t sdlFinger, bool create);

    std::map<std::int64_t, int> fingers_;
    bool pauseOnFocusLoss_ = true;
    bool shown_ = false;
};

}  // namespace Brimly::Sdl
