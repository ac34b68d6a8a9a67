// Frame cost of the UI and effects: an idle frame over a screen of 200 UI elements (the
// canvas fitting before drawing), a frame that dispatches one press and release through it,
// and a frame that steps 20 particle effects.
#include <benchmark/benchmark.h>

#include "platform/engine/input/Input.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/RectTransform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/Image.h"

namespace {
// A fixed step, so the simulated time per frame is the same however fast the machine runs.
constexpr double kStep = 1.0 / 60.0;

// 20 panels of 9 buttons with an image each, over a full-screen backdrop.
void BuildScreen() {
    Screen::SetResolution(1080, 1920);
    GameObject* root = GameObject::CreateUI("Canvas");
    root->AddComponent<Canvas>();
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->referenceResolution({1080, 1920});
    GameObject* back = GameObject::CreateUI("Backdrop", root->transform());
    // Anchors on opposite corners with no size delta stretch the backdrop over its whole parent.
    back->rectTransform()->anchorMin({0, 0});
    back->rectTransform()->anchorMax({1, 1});
    back->rectTransform()->sizeDelta({0, 0});
    back->AddComponent<Image>();
    for (int p = 0; p < 20; ++p) {
        GameObject* panel = GameObject::CreateUI("Panel", root->transform());
        panel->rectTransform()->sizeDelta({300, 300});
        // Centres run from (-300, -600) at p = 0 to (270, 540) at p = 19. A step of (30, 60) is
        // far less than the 300 panel size, so neighbouring panels overlap.
        panel->rectTransform()->anchoredPosition({-300.0f + 30.0f * p, -600.0f + 60.0f * p});
        panel->AddComponent<Image>();
        for (int b = 0; b < 9; ++b) {
            GameObject* button = GameObject::CreateUI("Button", panel->transform());
            button->rectTransform()->sizeDelta({90, 90});
            // Column is b % 3 and row is b / 3: b = 5 lands at (100, 0). Buttons of 90 at a pitch
            // of 100 leave gaps of 10.
            button->rectTransform()->anchoredPosition(
                {-100.0f + 100.0f * (b % 3), -100.0f + 100.0f * (b / 3)});
            button->AddComponent<Image>();
            button->AddComponent<Button>();
        }
    }
}

void BM_IdleUIFrame(benchmark::State& state) {
    Engine engine;
    BuildScreen();
    // One untimed step keeps the first frame over the new scene out of the measurement.
    engine.Step(kStep);
    for (auto _ : state) engine.Step(kStep);
}
BENCHMARK(BM_IdleUIFrame);

void BM_TapFrames(benchmark::State& state) {
    Engine engine;
    BuildScreen();
    engine.Step(kStep);
    // Each iteration steps two frames, one for the press and one for the release, so the reported
    // time covers both. The point is the middle of the 1080 by 1920 screen.
    for (auto _ : state) {
        Input::QueuePointerDown(0, {540, 960});
        engine.Step(kStep);
        Input::QueuePointerUp(0, {540, 960});
        engine.Step(kStep);
    }
}
BENCHMARK(BM_TapFrames);

void BM_ParticleFrame(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 20; ++i) {
        auto* ps = GameObject::Create("Effect")->AddComponent<ParticleSystem>();
        ps->main().startLifetime = 1.0f;
        ps->emission().rateOverTime = 100.0f;
        // Each effect gets its own seed, the same on every run.
        ps->randomSeed(static_cast<std::uint32_t>(i));
    }
    // 120 steps are 2 s, twice the 1 s lifetime, so births and deaths balance before timing
    // starts: 100 per second times 1 s.
    for (int i = 0; i < 120; ++i) engine.Step(kStep);  // about 100 particles each
    for (auto _ : state) engine.Step(kStep);
}
BENCHMARK(BM_ParticleFrame);
}  // namespace

BENCHMARK_MAIN();
