// Event translation of the SDL backend.
#include "platform/sdl/SdlInput.h"

#include <SDL.h>

#include "platform/engine/input/Input.h"
#include "platform/engine/scene/Engine.h"

namespace Brimly::Sdl {

namespace {

// Translates one SDL event at a time into queued pointer, scroll and key input, or into a pause or
// resume of the engine, and answers with the effect so that the caller can react. Positions pass
// through the caller's mapping, which must match the current window size. Touches need memory
// between events: a finger's number is given on landing, looked up while it moves and released
// when it lifts. Pausing depends on two flags, one for whether a frame has been shown and one for
// whether focus counts.
int MouseId(std::uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return Input::kMouseLeftId;
        case SDL_BUTTON_RIGHT:
            return Input::kMouseRightId;
        case SDL_BUTTON_MIDDLE:
            return Input::kMouseMiddleId;
        default:
            // 0 stands for a button the engine has no pointer for; Handle drops such events.
            return 0;
    }
}

KeyCode Key(SDL_Keycode k) {
    if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) return KeyCode::Escape;
    // SDL's letter and digit keycodes are consecutive ASCII values, so an offset is enough: SDLK_d
    // is 3 past SDLK_a and becomes A + 3. This needs KeyCode's letters, and its digits from
    // Alpha0, to stay consecutive and in order too.
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    switch (k) {
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        default:
            return KeyCode::None;
    }
}

}  // namespace

// Gives the engine's number for an SDL finger, or -1 for an unknown one when `create` is false. A
// finger already known keeps its number even if it lands again.
int SdlInput::FingerId(std::int64_t sdlFinger, bool create) {
    auto it = fingers_.find(sdlFinger);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    int id = 0;
    // Finds the lowest number no finger holds: with 0 and 1 down, lifting 0 lets the next finger
    // take 0 while the other stays 1.
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (const auto& [k, v] : fingers_) taken = taken || v == id;
        if (!taken) break;
    }
    fingers_[sdlFinger] = id;
    return id;
}

SdlInput::Effect SdlInput::Handle(const SDL_Event& e, Engine& engine, const PointerMapping& map) {
    switch (e.type) {
        case SDL_QUIT:
            return Effect::Quit;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches reach us as finger events too; their mouse echo would press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID) return Effect::None;
            const int id = MouseId(e.button.button);
            if (id == 0) return Effect::None;
            // At 2 pixels per point and a screen 1200 pixels high, window y 100 becomes 1200 - 200
            // = 1000, counted from the bottom.
            const Vector2 p =
                map.FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (e.type == SDL_MOUSEBUTTONDOWN)
                Input::QueuePointerDown(id, p);
            else
                Input::QueuePointerUp(id, p);
            return Effect::Input;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return Effect::None;
            const Vector2 p =
                map.FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            // The left pointer follows the mouse even with no button held; the right and middle
            // ones move only while theirs is down.
            Input::QueuePointerMove(Input::kMouseLeftId, p);
            if (e.motion.state & SDL_BUTTON_RMASK) Input::QueuePointerMove(Input::kMouseRightId, p);
            if (e.motion.state & SDL_BUTTON_MMASK)
                Input::QueuePointerMove(Input::kMouseMiddleId, p);
            return Effect::Input;
        }
        case SDL_MOUSEWHEEL: {
            float y = static_cast<float>(e.wheel.y);
            // With flipped (natural) scrolling SDL reports the opposite sign; negating it gives
            // the same direction under either setting.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
            // Three wheel steps up queue 0.3.
            Input::QueueScroll(0.1f * y);
            return Effect::Input;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only a landing may create a number, so a move or lift of a finger whose landing was
            // not seen is dropped.
            const int id = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) return Effect::None;
            const Vector2 p = map.FromFraction(e.tfinger.x, e.tfinger.y);
            if (e.type == SDL_FINGERDOWN) Input::QueuePointerDown(id, p);
            if (e.type == SDL_FINGERMOTION) Input::QueuePointerMove(id, p);
            if (e.type == SDL_FINGERUP) {
                Input::QueuePointerUp(id, p);
                // Forgotten only once the lift is queued, which frees the number for the next
                // landing.
                fingers_.erase(e.tfinger.fingerId);
            }
            return Effect::Input;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Held keys send repeated downs; only the first is queued, so one press stays one
            // press.
            if (e.key.repeat) return Effect::None;
            const KeyCode k = Key(e.key.keysym.sym);
            if (k == KeyCode::None) return Effect::None;
            if (e.type == SDL_KEYDOWN)
                Input::QueueKeyDown(k);
            else
                Input::QueueKeyUp(k);
            return Effect::Input;
        }
        case SDL_APP_WILLENTERBACKGROUND:
            if (!shown_) return Effect::None;
            engine.SetPaused(true);
            return Effect::Paused;
        case SDL_APP_DIDENTERFOREGROUND:
            engine.SetPaused(false);
            return Effect::Resumed;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Losing focus and being minimised can both arrive for one action, so the
                    // caller may see Paused twice in a row.
                    if (!pauseOnFocusLoss_ || !shown_) return Effect::None;
                    engine.SetPaused(true);
                    return Effect::Paused;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    // With focus pausing off, gaining focus must not undo a pause that came from
                    // elsewhere.
                    if (!pauseOnFocusLoss_) return Effect::None;
                    engine.SetPaused(false);
                    return Effect::Resumed;
                // Hiding and minimising pause whatever the focus setting says.
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_MINIMIZED:
                    if (!shown_) return Effect::None;
                    engine.SetPaused(true);
                    return Effect::Paused;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                    // Resuming does not ask whether a frame was shown, unlike the pauses above.
                    engine.SetPaused(false);
                    return Effect::Resumed;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    return Effect::Resized;
                case SDL_WINDOWEVENT_EXPOSED:
                    return Effect::Exposed;
                default:
                    return Effect::None;
            }
        default:
            return Effect::None;
    }
}

}  // namespace Brimly::Sdl
