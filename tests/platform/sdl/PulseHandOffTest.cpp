// Endless pulses handed to an overlay at rest: the picture, place, pivot and keyframes it gets
// match what the drawing would show at every scale, the drawing leaves the picture out, the
// engine waits for nothing, and taking them back puts the pulse where it would have been. A
// pulse goes only when nothing drawn above it meets it and it is a plain upright picture.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/render/DrawList.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/RectTransform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/sdl/PulseHandOff.h"
#include "platform/sdl/SdlRenderer.h"
#include "support/SoftwareSurface.h"

namespace {

constexpr int kW = 200, kH = 320;
constexpr double kStep = 1.0 / 60.0;

struct FakeOverlay : PulseOverlay {
    std::vector<OverlayPulse> shown;
    int shows = 0, hides = 0;
    void Show(const std::vector<OverlayPulse>& pulses) override {
        shown = pulses;
        ++shows;
    }
    void Hide() override {
        shown.clear();
        ++hides;
    }
};

class PulseHandOffTest : public ::testing::Test {
  public:
    PulseHandOffTest() {
        Screen::SetResolution(kW, kH);
        tweens.endlessFramePeriod(1.0 / 30.0);
        canvas = GameObject::CreateUI("canvas")->AddComponent<Canvas>();
        Image* back = Add("backdrop", Vector2(0, 0), Vector2(kW, kH));
        back->color(Color(0.1f, 0.2f, 0.4f, 1.0f));
        // A picture with a clear border, tinted.
        picture = std::make_shared<Texture2D>(10, 12);
        picture->Fill(Color(0, 0, 0, 0));
        for (int y = 1; y < 11; ++y)
            for (int x = 1; x < 9; ++x)
                picture->SetPixel(x, y, Color(0.1f * x, 0.08f * y, 0.9f, 0.5f + 0.04f * y));
        hand = Add("hand", Vector2(-20, 10), Vector2(40, 48));
        hand->sprite(Sprite::Create(picture));
        hand->color(Color(1.0f, 0.5f, 1.0f, 0.8f));
        hand->rectTransform()->pivot(Vector2(0.25f, 0.1f));
        tweens.Scale(hand->transform(), 1.2f, 0.5f).SetLoops(-1, LoopType::Restart);
    }

    Image* Add(const std::string& name, Vector2 at, Vector2 size) {
        GameObject* go = GameObject::CreateUI(name, canvas->transform());
        go->rectTransform()->sizeDelta(size);
        go->rectTransform()->anchoredPosition(at);
        return go->AddComponent<Image>();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kStep);
    }
    DrawList List() {
        DrawList list;
        DrawList::Build(list);
        return list;
    }
    std::vector<std::uint8_t> Drawn(const DrawList& list) {
        SoftwareSurface<kW, kH> s;
        Brimly::Sdl::SdlRenderer r(s.renderer, nullptr);
        r.Draw(list);
        return s.Pixels();
    }

    Engine engine;
    TweenEngine& tweens = TweenEngine::Instance();
    Canvas* canvas = nullptr;
    std::shared_ptr<Texture2D> picture;
    Image* hand = nullptr;
    FakeOverlay overlay;
    Brimly::Sdl::PulseHandOff handOff{overlay};
};

TEST_F(PulseHandOffTest, ThePulseGoesToTheOverlayAsTheDrawingWouldShowIt) {
    // A resting turn only looks; the pulse goes at the next that finds it where it was.
    Steps(18);
    EXPECT_FALSE(handOff.TryHandOff(engine, List()));
    hand->rectTransform()->anchoredPosition(Vector2(-21, 10));
    Steps(1);
    EXPECT_FALSE(handOff.TryHandOff(engine, List())) << "it moved since";
    EXPECT_EQ(overlay.shows, 0);
    Steps(1);
    ASSERT_TRUE(handOff.TryHandOff(engine, List())) << handOff.why();
    ASSERT_EQ(overlay.shown.size(), 1u);
    const OverlayPulse p = overlay.shown[0];
    EXPECT_EQ(handOff.hidden(), std::vector<const Graphic*>{hand});

    // The sprite's pixels, top row first, times the tint.
    ASSERT_EQ(p.pixelsWide, 10);
    ASSERT_EQ(p.pixelsHigh, 12);
    for (int y : {0, 1, 6, 10})
        for (int x : {0, 1, 5, 8}) {
            std::uint8_t want[4];
            const Color c = picture->GetPixel(x, 11 - y);
            Texture2D::Encode(c, want);
            const float tint[4] = {1.0f, 0.5f, 1.0f, 0.8f};
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(p.rgba[(y * 10 + x) * 4 + k], want[k] * tint[k], 0.51)
                    << x << "," << y << " channel " << k;
        }

    // One loop of the default curve, 20 frames in.
    EXPECT_DOUBLE_EQ(p.period, 0.5);
    EXPECT_NEAR(p.phase, 20 * kStep, 1e-6);
    ASSERT_EQ(p.scales.size(), static_cast<std::size_t>(Brimly::Sdl::PulseHandOff::kSamples) + 1);
    for (std::size_t k = 0; k < p.scales.size(); ++k) {
        const double t = static_cast<double>(k) / (p.scales.size() - 1);
        EXPECT_NEAR(p.scales[k].x, 1.0 + 0.2 * (1 - (1 - t) * (1 - t)), 1e-5) << k;
        EXPECT_EQ(p.scales[k].x, p.scales[k].y);
    }

    // At each keyframe's scale the overlay's rectangle is where the image lies (output pixels,
    // origin top left), scaled round its pivot.
    const Vector3 was = hand->transform()->localScale();
    for (std::size_t k : {std::size_t{0}, std::size_t{17}, p.scales.size() - 1}) {
        const Vector2 s = p.scales[k];
        hand->transform()->localScale(Vector3(s.x, s.y, 1.0f));
        const auto c = hand->rectTransform()->GetWorldCorners();
        const float w = p.width * s.x, h = p.height * s.y;
        const float left = p.left + p.pivotX * p.width - p.pivotX * w;
        const float top = p.top + p.pivotY * p.height - p.pivotY * h;
        EXPECT_NEAR(left, c[0].x, 1e-3) << k;
        EXPECT_NEAR(left + w, c[3].x, 1e-3) << k;
        EXPECT_NEAR(top, kH - c[1].y, 1e-3) << k;
        EXPECT_NEAR(top + h, kH - c[0].y, 1e-3) << k;
    }
    hand->transform()->localScale(was);

    // Handed over, the drawing is the scene without the picture, and nothing is due.
    DrawList without = List();
    handOff.LeaveOut(without);
    const auto left = Drawn(without);
    EXPECT_EQ(engine.SecondsUntilDue(), Engine::kNever);
    Steps(13);
    EXPECT_EQ(hand->transform()->localScale(), was);
    hand->gameObject()->SetActive(false);
    EXPECT_EQ(left, Drawn(List())) << "the drawing leaves the picture out";
    hand->gameObject()->SetActive(true);

    // Taken back: the overlay is empty and the pulse is where 33 frames of running put it.
    handOff.TakeBack(engine);
    EXPECT_FALSE(handOff.handedOff());
    EXPECT_EQ(overlay.hides, 1);
    EXPECT_TRUE(overlay.shown.empty());
    const double t = 33 * kStep / 0.5 - 1.0;
    EXPECT_NEAR(hand->transform()->localScale().x, 1.0 + 0.2 * (1 - (1 - t) * (1 - t)), 1e-4);
    EXPECT_NEAR(engine.SecondsUntilDue(), 1.0 / 30.0, 1e-9);
}

// A refused pulse is not tried again at each of its frames, only after a busy turn.
TEST_F(PulseHandOffTest, ARefusalHoldsUntilABusyTurn) {
    Add("caption", Vector2(-20, 58), Vector2(60, 10));  // over the hand at its largest
    Steps(3);
    ASSERT_TRUE(handOff.MayHandOff(engine));
    EXPECT_FALSE(handOff.TryHandOff(engine, List()));
    EXPECT_EQ(handOff.why(), "something is drawn over a pulse");
    Steps(1);
    EXPECT_FALSE(handOff.MayHandOff(engine)) << "tried again with nothing changed";
    handOff.Forget();
    EXPECT_TRUE(handOff.MayHandOff(engine));
    EXPECT_EQ(overlay.shows, 0);
}

struct Case {
    std::string what;
    std::function<void(PulseHandOffTest&)> make;
    bool handedOff;
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }
};

class Refusals : public PulseHandOffTest, public ::testing::WithParamInterface<Case> {};

TEST_P(Refusals, APulseGoesOnlyWhereTheOverlayShowsItAsDrawn) {
    GetParam().make(*this);
    Steps(3);
    handOff.TryHandOff(engine, List());
    Steps(1);
    const bool went = handOff.TryHandOff(engine, List());

    EXPECT_EQ(went, GetParam().handedOff) << handOff.why();
    EXPECT_EQ(overlay.shows, went ? 1 : 0);
    if (!went) {
        EXPECT_LT(engine.SecondsUntilDue(), 1.0) << "the pulse still runs in the drawing";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refusals,
    ::testing::Values(
        Case{"an image drawn above it, over its top at the pulse's largest",
             [](PulseHandOffTest& f) {
                 // The hand's pixels reach up to 10 + 49.5 at scale 1.2 (its pivot at 10).
                 f.Add("caption", Vector2(-20, 58), Vector2(60, 10));
             },
             false},
        Case{"an image drawn above it, clear of it at its largest",
             [](PulseHandOffTest& f) { f.Add("caption", Vector2(-20, 67), Vector2(60, 10)); },
             true},
        Case{"a clear image drawn above it",
             [](PulseHandOffTest& f) {
                 f.Add("cover", Vector2(0, 0), Vector2(kW, kH))->color(Color(0, 0, 0, 0));
             },
             true},
        Case{"an image drawn below it",
             [](PulseHandOffTest& f) {
                 Image* under = f.Add("under", Vector2(-20, 10), Vector2(60, 60));
                 under->transform()->SetSiblingIndex(1);
             },
             true},
        Case{"a sliced picture", [](PulseHandOffTest& f) { f.hand->type(Image::Type::Sliced); },
             false},
        Case{"a turned picture",
             [](PulseHandOffTest& f) { f.hand->transform()->localEulerAngles(Vector3(0, 0, 10)); },
             false},
        Case{"a pulse that scales two pictures",
             [](PulseHandOffTest& f) {
                 GameObject* nail = GameObject::CreateUI("nail", f.hand->transform());
                 nail->AddComponent<Image>();
             },
             false},
        Case{"another tween running",
             [](PulseHandOffTest& f) {
                 f.tweens.LocalMoveX(f.canvas->transform()->GetChild(0), 5.0f, 1.0f);
             },
             false},
        Case{"a pulse on a hidden picture, beside the shown one",
             [](PulseHandOffTest& f) {
                 Image* other = f.Add("other", Vector2(50, -50), Vector2(10, 10));
                 other->gameObject()->SetActive(false);
                 f.tweens.Scale(other->transform(), 1.2f, 0.5f).SetLoops(-1, LoopType::Restart);
             },
             true}));

}  // namespace
