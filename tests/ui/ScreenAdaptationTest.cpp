// Fitting the view to the screen: the camera size table, the aspect profiles, and the safe
// area on notched screens with and without the navigation-bar inset.
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "ui/CameraPropertyOverrider.h"
#include "ui/CameraScaler.h"
#include "ui/CanvasPropertyOverrider.h"
#include "ui/CanvasScalerProfile.h"
#include "ui/RectTransformProfile.h"
#include "ui/SafeAreaController.h"
#include "ui/SupportScreenSize.h"
#include "ui/SystemNavigationBar.h"
#include "ui/TransformScaleProfile.h"
#include "ui/UiFixture.h"

using Framework::UI::CanvasScalerProfile;
using Framework::UI::RectTransformProfile;
using Framework::UI::SupportScreenSize;
using Framework::UI::TransformScaleProfile;

namespace {

// The phone system's side: the lookup waits until the test lets the "UI thread" run it.
class FakeSystem : public SystemNavigationBar {
  public:
    int identifier = 7;
    int pixels = 126;
    std::vector<std::function<void()>> pending;
    // Queues the action instead of running it, which lets a test look at the layout between the
    // request and the answer.
    void RunOnUiThread(std::function<void()> action) override {
        pending.push_back(std::move(action));
    }
    int GetIdentifier(const std::string& name, const std::string& type,
                      const std::string& package) override {
        // Answers to this exact triple alone. An id of 0 means the resource does not exist, which
        // a test gets by setting `identifier` to 0.
        return name == "navigation_bar_height" && type == "dimen" && package == "android"
                   ? identifier
                   : 0;
    }
    int GetDimensionPixelSize(int id) override { return id == identifier ? pixels : 0; }
    // Runs the lookups on another thread, as the phone system would.
    void RunPending() {
        // The join makes the lookup's results visible to the test thread before it goes on, so no
        // lock is needed. An action must not call RunOnUiThread itself, since growing `pending`
        // would break the loop over it.
        std::thread ui([this] {
            for (auto& a : pending) a();
        });
        ui.join();
        pending.clear();
    }
};

class ScreenAdaptationTest : public UiFixture {
  protected:
    ScreenAdaptationTest() {
        // The navigation-bar height is kept in static state that outlives a controller, so it is
        // cleared before and after each test.
        SafeAreaController::ResetNavigationBar();
        // The base order that a sub-canvas adds its own to: 3 gives 13 and -4 gives 6 in the tests
        // below.
        canvas->GetComponent<Canvas>()->sortingOrder(10);
    }
    ~ScreenAdaptationTest() override {
        // The registered system is a local of the test body. Unregistering here also covers a test
        // that a failed ASSERT ends before its own unregistering.
        SystemNavigationBar::Register(nullptr);
        SafeAreaController::ResetNavigationBar();
    }

    void UseScreen(int w, int h, Rect safe) {
        // The safe area is in pixels with y counted from the bottom edge, so a notch on top
        // shortens the height and leaves y at 0. An empty Rect stands for the full screen.
        Screen::SetResolution(w, h);
        Screen::safeArea(safe);
    }
    // A canvas below the root canvas, with authored anchors that a fit replaces.
    CanvasPropertyOverrider* MakeSubCanvas(bool isSafe = true, int additional = 0) {
        GameObject* go = GameObject::CreateUI("Sub", canvas->transform());
        go->AddComponent<Canvas>();
        // These anchors and the size differ from every fitted result expected below, so a test can
        // tell an untouched canvas from a fitted one.
        go->rectTransform()->anchorMin({0.1f, 0.2f});
        go->rectTransform()->anchorMax({0.9f, 0.8f});
        go->rectTransform()->sizeDelta({40, 40});
        auto* o = go->AddComponent<CanvasPropertyOverrider>();
        o->isSafeCanvas = isSafe;
        o->additionalSortingOrder = additional;
        return o;
    }
    SafeAreaController* AddController(std::int32_t timing = AtCreation, bool softkeys = false,
                                      float offsetBottom = 0) {
        // Fields are in place before creation, as a scene sets them.
        Engine::BuildScope scope(host.engine());
        // The scope closes as the function returns, so an AtCreation update has already run when
        // the caller gets the controller. Any sub-canvas that update should reach must therefore
        // be made first.
        auto* c = canvas->AddComponent<SafeAreaController>();
        c->UpdateTimming = timing;
        c->addSoftkeyArea = softkeys;
        c->offsetBottom = offsetBottom;
        return c;
    }
    static void ExpectAnchors(const CanvasPropertyOverrider* o, Vector2 min, Vector2 max) {
        const RectTransform* rt = o->gameObject()->rectTransform();
        EXPECT_FLOAT_EQ(rt->anchorMin().x, min.x);
        EXPECT_FLOAT_EQ(rt->anchorMin().y, min.y);
        EXPECT_FLOAT_EQ(rt->anchorMax().x, max.x);
        EXPECT_FLOAT_EQ(rt->anchorMax().y, max.y);
    }
};

TEST_F(ScreenAdaptationTest, TheReferenceListHoldsFifteenSizesTwoOfThemTwice) {
    ASSERT_EQ(SupportScreenSize::ScreenSizes.size(), 15u);
    // Rows are checked by index, so the order of the list matters as well as its contents: a row
    // inserted near the front would shift these.
    EXPECT_FLOAT_EQ(SupportScreenSize::ScreenSizes[10].x, 768);
    EXPECT_FLOAT_EQ(SupportScreenSize::ScreenSizes[10].z, 1);
    EXPECT_FLOAT_EQ(SupportScreenSize::ScreenSizes[13].y, SupportScreenSize::ScreenSizes[5].y);
    EXPECT_FLOAT_EQ(SupportScreenSize::ScreenSizes[14].z, 1);
}

TEST_F(ScreenAdaptationTest, CameraScalerSetsTheSizeOnlyForAnExactScreen) {
    struct Case {
        int w, h;
        bool emptyTable;
        float size;
    };
    // 7 is the size the camera starts with, so it means that no table entry matched. 1920 x 1080
    // shows that width and height are not interchangeable, and the last case that an empty table
    // changes nothing.
    const Case cases[] = {{1080, 1920, false, 25},
                          {1080, 2340, false, 7},
                          {1440, 2960, false, 25},
                          {1920, 1080, false, 7},
                          {1080, 1920, true, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        Screen::SetResolution(c.w, c.h);
        GameObject* go = GameObject::Create("Main Camera");
        go->tag("MainCamera");
        auto* camera = go->AddComponent<Camera>();
        camera->orthographic(true);
        camera->orthographicSize(7);
        {
            Engine::BuildScope scope(host.engine());
            auto* scaler = go->AddComponent<CameraScaler>();
            // Cleared inside the scope, before the component's creation applies the table.
            if (c.emptyTable) scaler->camScalers.clear();
        }
        EXPECT_FLOAT_EQ(camera->orthographicSize(), c.size);
        // The tagged camera has to be gone before the next case makes its own.
        GameObject::Destroy(go);
        host.Step(1);
    }
}

struct ProfileCase {
    const char* name;
    int w, h;
    std::vector<float> aspects;
    int chosen;  // index into aspects, -1: nothing applied
};

TEST_F(ScreenAdaptationTest, TheProfileClosestToTheScreensAspectIsAppliedAtStart) {
    // The aspect is width over height: 1080 / 2160 is 0.5 and 1125 / 2000 is 0.5625. In the ties
    // 0.5 lies 0.25 from both entries, and the earlier one wins, so a later profile must be
    // strictly closer to replace it.
    const ProfileCase cases[] = {
        {"aspect 0.5", 1080, 2160, {0.5f, 0.5625f, 0.75f}, 0},
        {"aspect 0.5625", 1125, 2000, {0.5f, 0.5625f, 0.75f}, 1},
        {"tie: the first listed", 1000, 2000, {0.75f, 0.25f}, 0},
        {"tie the other way round", 1000, 2000, {0.25f, 0.75f}, 0},
        {"empty list", 1080, 1920, {}, -1},
    };
    for (const ProfileCase& c : cases) {
        SCOPED_TRACE(c.name);
        Screen::SetResolution(c.w, c.h);
        GameObject* go = GameObject::CreateUI(c.name, canvas->transform());
        // A scale of -1 marks an object that no profile touched. Each profile's scale equals its
        // index, so the final scale tells which one was applied.
        go->transform()->localScale({-1, -1, -1});
        auto* profile = go->AddComponent<TransformScaleProfile>();
        profile->m_transform = go->transform();
        for (std::size_t i = 0; i < c.aspects.size(); ++i) {
            TransformScaleProfile::TransformProfile p;
            p.aspectRatio = c.aspects[i];
            p.localScale = Vector3(float(i), float(i), float(i));
            profile->profiles.push_back(p);
        }
        host.Step(1);
        const float expected = c.chosen < 0 ? -1.0f : float(c.chosen);
        EXPECT_FLOAT_EQ(go->transform()->localScale().x, expected);
    }
}

TEST_F(ScreenAdaptationTest, CanvasScalerAndRectTransformProfilesApplyTheirFields) {
    Screen::SetResolution(1080, 1920);
    GameObject* go = GameObject::CreateUI("Scaled", canvas->transform());
    auto* scaler = go->AddComponent<CanvasScaler>();
    auto* sp = go->AddComponent<CanvasScalerProfile>();
    // The screen's aspect is 1080 / 1920 = 0.5625, an exact match for `tall` and 0.1875 away from
    // `wide`, so mode 2 and match 0.25 are expected.
    CanvasScalerProfile::AspectProfile wide, tall;
    wide.aspectRatio = 0.75f;
    wide.screenMatchMode = 1;
    tall.aspectRatio = 0.5625f;
    tall.screenMatchMode = 2;
    tall.match = 0.25f;
    sp->profiles = {wide, tall};
    auto* rp = go->AddComponent<RectTransformProfile>();
    rp->myRectTransform = go->rectTransform();
    RectTransformProfile::Profile placed;
    // Slightly off the screen's 0.5625 on purpose: the closest profile applies even without an
    // exact match.
    placed.aspectRatio = 0.56f;
    placed.localPos = Vector3(12, 34, 0);
    rp->profiles = {placed};
    host.Step(1);
    EXPECT_EQ(scaler->screenMatchMode(), CanvasScaler::ScreenMatchMode::Shrink);
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), 0.25f);
    ExpectVec3(go->transform()->localPosition(), {12, 34, 0}, "placed");
}

struct SafeCase {
    const char* name;
    int w, h;
    Rect safe;
    float offsetBottom;
    Vector2 min, max;
};

TEST_F(ScreenAdaptationTest, SubCanvasesFillTheSafeAreaOfNotchedScreens) {
    // Each anchor is a safe-area edge divided by the screen size. With the home bar the edges are
    // 102 and 102 + 2202 = 2304 of 2436. In landscape the top is 63 + 1062 = 1125, the full
    // height, hence 1. An offsetBottom of 120 turns 0 and 2280 into -120 and 2160 of 2400, so the
    // bottom anchor may go below 0.
    const SafeCase cases[] = {
        {"1080 x 2400, notch on top", 1080, 2400, Rect(0, 0, 1080, 2280), 0, {0, 0}, {1, 0.95f}},
        {"notch and home bar",
         1125,
         2436,
         Rect(0, 102, 1125, 2202),
         0,
         {0, 102.0f / 2436},
         {1, 2304.0f / 2436}},
        {"landscape",
         2436,
         1125,
         Rect(132, 63, 2172, 1062),
         0,
         {132.0f / 2436, 63.0f / 1125},
         {2304.0f / 2436, 1}},
        {"no notch", 1080, 1920, Rect(), 0, {0, 0}, {1, 1}},
        {"offsetBottom shifts both edges down",
         1080,
         2400,
         Rect(0, 0, 1080, 2280),
         120,
         {0, -120.0f / 2400},
         {1, 2160.0f / 2400}},
    };
    for (const SafeCase& c : cases) {
        SCOPED_TRACE(c.name);
        UseScreen(c.w, c.h, c.safe);
        CanvasPropertyOverrider* sub = MakeSubCanvas(true, 3);
        SafeAreaController* controller = AddController(AtCreation, false, c.offsetBottom);
        ExpectAnchors(sub, c.min, c.max);
        const RectTransform* rt = sub->gameObject()->rectTransform();
        // The fit must also clear the authored 40 x 40 size delta, or the canvas would extend
        // beyond its anchors.
        EXPECT_FLOAT_EQ(rt->sizeDelta().x, 0);
        EXPECT_FLOAT_EQ(rt->sizeDelta().y, 0);
        EXPECT_EQ(sub->GetComponent<Canvas>()->sortingOrder(), 13);
        GameObject::Destroy(sub->gameObject());
        // Removes just the component, because the root canvas it sits on is shared by the cases.
        // The step completes this before the next controller is added.
        GameObject::Destroy(controller);
        host.Step(1);
    }
}

TEST_F(ScreenAdaptationTest, ANonSafeCanvasKeepsItsAnchorsAndStillTakesTheSortingOrder) {
    UseScreen(1125, 2436, Rect(0, 102, 1125, 2202));
    CanvasPropertyOverrider* sub = MakeSubCanvas(false, -4);
    AddController();
    // The authored anchors survive although the controller has updated, which the changed sorting
    // order proves.
    ExpectAnchors(sub, {0.1f, 0.2f}, {0.9f, 0.8f});
    EXPECT_EQ(sub->GetComponent<Canvas>()->sortingOrder(), 6);
}

TEST_F(ScreenAdaptationTest, TheNavigationBarRaisesTheBottomEdgeOnceLookedUpAndUpdated) {
    struct Case {
        const char* name;
        int identifier;
        float bottom;  // pixels above the safe area's bottom after the lookup and an update
    };
    const Case cases[] = {{"bar found", 7, 126}, {"no such resource", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the second case would start with the height found in the first, not with a
        // lookup of its own.
        SafeAreaController::ResetNavigationBar();
        FakeSystem system;
        system.identifier = c.identifier;
        SystemNavigationBar::Register(&system);
        UseScreen(1125, 2436, Rect(0, 102, 1125, 2202));
        CanvasPropertyOverrider* sub = MakeSubCanvas();
        SafeAreaController* controller = AddController(AtCreation | EachFrame, true);
        // Creation asks for the height once. The test stops here if it did not, as the later
        // stages need that queued lookup.
        ASSERT_EQ(system.pending.size(), 1u);
        ExpectAnchors(sub, {0, 102.0f / 2436}, {1, 2304.0f / 2436});  // not looked up yet
        system.RunPending();
        ExpectAnchors(sub, {0, 102.0f / 2436}, {1, 2304.0f / 2436});  // until the next update
        host.Step(1);
        // The bar raises the bottom edge alone: 102 + 126 = 228 of 2436, while the top stays at
        // 2304. An unknown resource adds 0.
        ExpectAnchors(sub, {0, (102.0f + c.bottom) / 2436}, {1, 2304.0f / 2436});
        GameObject::Destroy(sub->gameObject());
        GameObject::Destroy(controller);
        host.Step(1);
        // Done after the controller is gone and before `system` leaves scope, so nothing can reach
        // the fake once it is destroyed.
        SystemNavigationBar::Register(nullptr);
    }
}

struct TimingCase {
    const char* name;
    std::int32_t flags;
    bool atCreation, atStart, eachFrame, whenEnabledAgain;
};

TEST_F(ScreenAdaptationTest, UpdatesHappenAtTheMomentsTheFlagsName) {
    // WhenEnabled counts at creation too, because the component is enabled as it is created.
    // EachFrame first fires in the step that starts the controller, so its start column is true as
    // well.
    const TimingCase cases[] = {
        {"OnReciveMessage", OnReciveMessage, false, false, false, false},
        {"AtCreation", AtCreation, true, false, false, false},
        {"WhenEnabled", WhenEnabled, true, false, false, true},
        {"AtStart", AtStart, false, true, false, false},
        {"EachFrame", EachFrame, false, true, true, false},
    };
    UseScreen(1080, 2400, Rect(0, 0, 1080, 2280));
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasPropertyOverrider* sub = MakeSubCanvas();
        RectTransform* rt = sub->gameObject()->rectTransform();
        // Reports whether a fit happened since the last call, then puts the authored anchor back.
        // Each check therefore sees just the updates of its own moment, and calling it twice in a
        // row would lose the answer.
        auto fitted = [&] {
            const bool yes = rt->anchorMax().y == 0.95f;
            rt->anchorMax({0.9f, 0.8f});
            return yes;
        };
        SafeAreaController* controller = AddController(c.flags);
        EXPECT_EQ(fitted(), c.atCreation) << "creation";
        host.Step(1);
        EXPECT_EQ(fitted(), c.atStart) << "start";
        host.Step(1);
        EXPECT_EQ(fitted(), c.eachFrame) << "next frame";
        controller->enabled(false);
        controller->enabled(true);
        EXPECT_EQ(fitted(), c.whenEnabledAgain) << "enabled again";
        // A direct call fits the canvas whatever the flags are. For OnReciveMessage it is the one
        // update in this test.
        controller->UpdateSafeArea();
        EXPECT_TRUE(fitted()) << "on request";
        GameObject::Destroy(sub->gameObject());
        GameObject::Destroy(controller);
        host.Step(1);
    }
}

TEST_F(ScreenAdaptationTest, EachPhysicsStepUpdatesInTheEnginesFixedStepOnly) {
    UseScreen(1080, 2400, Rect(0, 0, 1080, 2280));
    CanvasPropertyOverrider* sub = MakeSubCanvas();
    RectTransform* rt = sub->gameObject()->rectTransform();
    SafeAreaController* controller = AddController(EachPhysicsStep);
    EXPECT_EQ(rt->anchorMax().y, 0.8f) << "no update at creation";
    // Frames far shorter than the fixed step: most of them hold no step, and only those that
    // do fit the canvas.
    host.engine().Step(0.0);  // the start
    int fitted = 0, frames = 0;
    // A quarter of the fixed step, so 40 frames hold about 10 physics steps. The check allows one
    // either way, since the accumulated time may fall just before or after a step's boundary.
    const double frame = Engine::kDefaultFixedDeltaTime / 4;
    for (; frames < 40; ++frames) {
        // Undoes the previous fit, so that a frame counts only if it made one itself.
        rt->anchorMax({0.9f, 0.8f});
        host.engine().Step(frame);
        fitted += rt->anchorMax().y == 0.95f;
    }
    EXPECT_NEAR(fitted, frames / 4, 1);
    GameObject::Destroy(controller);
    host.Step(1);
}

struct CameraCase {
    const char* name;
    bool isSafeAreaCamera, useFullSize;
    Rect authored;
    int navigationBar;
    Rect viewport;
};

TEST_F(ScreenAdaptationTest, CamerasFitTheSafeAreaAtTheControllersStart) {
    // A float, so that 102 / h in the table is not an integer division, which would give 0.
    const float h = 2436;
    // A bar of 126 moves the bottom to 102 + 126 = 228 and cuts the height to 2202 - 126 = 2076,
    // so the top stays at 2304. The camera with its own viewport keeps x and width, while its full
    // height is scaled into the safe area.
    const CameraCase cases[] = {
        {"safe, full size", true, true, Rect(0, 0, 1, 1), 0, Rect(0, 102 / h, 1, 2202 / h)},
        {"not safe, full size", false, true, Rect(0.2f, 0, 0.5f, 1), 0, Rect(0, 0, 1, 1)},
        {"not safe, own viewport", false, false, Rect(0.5f, 0, 0.5f, 1), 0,
         Rect(0.5f, 102 / h, 0.5f, 2202 / h)},
        {"safe, bar inset", true, true, Rect(0, 0, 1, 1), 126, Rect(0, 228 / h, 1, 2076 / h)},
    };
    UseScreen(1125, 2436, Rect(0, 102, 1125, 2202));
    for (const CameraCase& c : cases) {
        SCOPED_TRACE(c.name);
        SafeAreaController::ResetNavigationBar();
        FakeSystem system;
        system.pixels = c.navigationBar;
        SystemNavigationBar::Register(&system);
        GameObject* go = GameObject::Create("Camera");
        auto* camera = go->AddComponent<Camera>();
        camera->rect(c.authored);
        auto* o = go->AddComponent<CameraPropertyOverrider>();
        o->isSafeAreaCamera = c.isSafeAreaCamera;
        o->useFullSize = c.useFullSize;
        SafeAreaController* controller = AddController(EachFrame, true);
        // Run before the first step, so the height is known when the controller starts. The lookup
        // must be queued by creation even without the AtCreation flag, because the queue is run
        // just this once.
        system.RunPending();
        // An update that built on its own result would shrink the viewport each time: a height of
        // 2202 / 2436, about 0.904, would become about 0.817 on the second pass.
        host.Step(4);  // repeated updates do not compound
        const Rect r = camera->rect();
        EXPECT_FLOAT_EQ(r.x, c.viewport.x);
        EXPECT_FLOAT_EQ(r.y, c.viewport.y);
        EXPECT_FLOAT_EQ(r.width, c.viewport.width);
        EXPECT_FLOAT_EQ(r.height, c.viewport.height);
        GameObject::Destroy(go);
        GameObject::Destroy(controller);
        host.Step(1);
        SystemNavigationBar::Register(nullptr);
    }
}

}  // namespace
