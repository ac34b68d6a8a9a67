// SDL's events as the engine's input: the mouse is pointer -1 with the window's point scale and
// the bottom-left origin, fingers get small ids in landing order, Escape and the back key are
// the back key, the wheel scrolls, and focus loss, hiding or minimising pauses until it is undone
// (a page pauses only when hidden).
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/engine/input/Input.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/sdl/SdlInput.h"

namespace {

using Brimly::Sdl::SdlInput;

class SdlInputTest : public ::testing::Test {
  protected:
    SdlInputTest() {
        mapping.pixelsPerPointX = mapping.pixelsPerPointY = 2.0f;  // a high-density window
        mapping.screenWidth = 200;
        mapping.screenHeight = 400;
        input.FirstFrameShown();
    }
    SdlInput::Effect Send(SDL_Event e) { return input.Handle(e, engine, mapping); }
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event Key(Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        return e;
    }
    static SDL_Event Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }

    Engine engine;
    SdlInput input;
    Brimly::Sdl::PointerMapping mapping;
};

TEST_F(SdlInputTest, TheMouseIsPointerMinusOneInScreenPixelsFromTheBottomLeft) {
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 50));
    engine.Step(0.01);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // x is 10 x 2 = 20. y is scaled and then flipped: 400 - 50 x 2 = 300.
    EXPECT_EQ(Input::mousePosition(), Vector3(20, 300, 0));
    Send(Mouse(SDL_MOUSEBUTTONUP, 10, 50));
    engine.Step(0.01);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    SDL_Event echo = Mouse(SDL_MOUSEBUTTONDOWN, 1, 1);
    echo.button.which = SDL_TOUCH_MOUSEID;  // a touch's mouse echo is not a second press
    EXPECT_EQ(Send(echo), SdlInput::Effect::None);
}

TEST_F(SdlInputTest, FingersGetTheLowestFreeIdInLandingOrder) {
    Send(Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f));
    Send(Finger(SDL_FINGERDOWN, 77, 0.1f, 0.1f));
    engine.Step(0.01);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 300));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    Send(Finger(SDL_FINGERUP, 9001, 0.5f, 0.25f));
    engine.Step(0.01);
    engine.Step(0.01);
    Send(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    engine.Step(0.01);
    bool reused = false;
    for (const Touch& t : Input::touches())
        reused = reused || (t.fingerId == 0 && t.phase == TouchPhase::Began);
    EXPECT_TRUE(reused);
}

TEST_F(SdlInputTest, EscapeAndTheBackKeyAreTheBackKeyAndRepeatsAreDropped) {
    for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        Send(Key(SDL_KEYDOWN, k));
        SDL_Event repeat = Key(SDL_KEYDOWN, k);
        repeat.key.repeat = 1;
        EXPECT_EQ(Send(repeat), SdlInput::Effect::None);
        engine.Step(0.01);
        EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
        // The key is released before the next pass, so the second key arrives as a new press and
        // not as one already held.
        Send(Key(SDL_KEYUP, k));
        engine.Step(0.01);
    }
}

TEST_F(SdlInputTest, TheWheelIsTheScrollAxis) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 2;
    Send(e);
    engine.Step(0.01);
    // Each wheel notch counts 0.1 on the axis, so 2 notches read 0.2.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
}

TEST_F(SdlInputTest, FocusLossAndMinimisingPauseAndFocusResumes) {
    EXPECT_EQ(Send(Window(SDL_WINDOWEVENT_FOCUS_LOST)), SdlInput::Effect::Paused);
    EXPECT_TRUE(engine.paused());
    Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(engine.paused());
    Send(Window(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(engine.paused());
    Send(Window(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(engine.paused());
    EXPECT_EQ(Send(Window(SDL_WINDOWEVENT_SIZE_CHANGED)), SdlInput::Effect::Resized);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(Send(quit), SdlInput::Effect::Quit);
}

TEST_F(SdlInputTest, APageIgnoresFocusAndPausesWhileHidden) {
    input.pauseOnFocusLoss(false);
    EXPECT_EQ(Send(Window(SDL_WINDOWEVENT_FOCUS_LOST)), SdlInput::Effect::None);
    EXPECT_FALSE(engine.paused());
    // With pausing on focus loss turned off, hiding still pauses.
    EXPECT_EQ(Send(Window(SDL_WINDOWEVENT_HIDDEN)), SdlInput::Effect::Paused);
    EXPECT_TRUE(engine.paused());
    Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    // Gaining focus does not lift a pause caused by hiding; that takes the shown event below.
    EXPECT_TRUE(engine.paused());
    EXPECT_EQ(Send(Window(SDL_WINDOWEVENT_SHOWN)), SdlInput::Effect::Resumed);
    EXPECT_FALSE(engine.paused());
}

// A window or a page may be hidden and shown while it opens (a headless page is, as it loads):
// only a hide after the first frame on screen, then a show, is a return from the background, so
// nothing the game does on a return (the settings popup) meets a new player.
class Resumes : public Component {
  public:
    int* count = nullptr;
    void OnApplicationPause(bool paused) override {
        if (!paused) ++*count;
    }
};

TEST_F(SdlInputTest, OnlyAHideAfterTheFirstFrameThenAShowIsAReturn) {
    for (bool page : {false, true}) {
        SCOPED_TRACE(page ? "page" : "window");
        Engine fresh;
        int resumes = 0;
        GameObject::Create("r")->AddComponent<Resumes>()->count = &resumes;
        SdlInput opening;
        opening.pauseOnFocusLoss(!page);
        const auto send = [&](Uint8 what) { return opening.Handle(Window(what), fresh, mapping); };
        for (Uint8 hide :
             {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST}) {
            EXPECT_EQ(send(hide), SdlInput::Effect::None) << int{hide};
            EXPECT_FALSE(fresh.paused());
        }
        send(SDL_WINDOWEVENT_SHOWN);
        send(SDL_WINDOWEVENT_RESTORED);
        EXPECT_EQ(resumes, 0);
        opening.FirstFrameShown();
        EXPECT_EQ(send(SDL_WINDOWEVENT_HIDDEN), SdlInput::Effect::Paused);
        EXPECT_TRUE(fresh.paused());
        EXPECT_EQ(send(SDL_WINDOWEVENT_SHOWN), SdlInput::Effect::Resumed);
        EXPECT_EQ(resumes, 1);
    }
}

}  // namespace
