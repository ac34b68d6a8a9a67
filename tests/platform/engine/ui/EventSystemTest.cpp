// UI pointer dispatch: the topmost raycast target under the pointer, handlers found up the
// hierarchy, release and click routing, canvas groups, sorting orders, and the mapping of an
// overlay canvas's rectangles to screen pixels through its scaler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/input/Input.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/RectTransform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace {
// Time handed to each Engine::Step. The tests drive frames by hand, and what they queue through
// Input is checked only after at least one step.
constexpr double kStep = 1.0 / 60.0;

// Logs the calls it gets as "<object>.<call>".
class CallLogger : public Component {
  public:
    // The vector is borrowed, not owned: handlers append to it, and several loggers can share one
    // so that the order of calls across objects shows.
    explicit CallLogger(std::vector<std::string>* log) : log_(log) {}
    // A copy of the latest event data, so a test can look at it after the handler has returned.
    // When a release also clicks, the Click data replaces the Up data.
    PointerEventData last;

  protected:
    void Add(const char* what, PointerEventData& e) {
        log_->push_back(name() + "." + what);
        last = e;
    }

  private:
    std::vector<std::string>* log_;
};

// Takes the press, release and click but has no drag handler, so a drag that begins on its object
// is free to go to an ancestor that has one.
class PointerLog : public CallLogger,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler {
  public:
    using CallLogger::CallLogger;
    void OnPointerDown(PointerEventData& e) override { Add("Down", e); }
    void OnPointerUp(PointerEventData& e) override { Add("Up", e); }
    void OnPointerClick(PointerEventData& e) override { Add("Click", e); }
};

// Kept apart from PointerLog so that a test can put dragging on a parent and pressing on its
// child.
class DragLog : public CallLogger,
                public IBeginDragHandler,
                public IDragHandler,
                public IEndDragHandler {
  public:
    using CallLogger::CallLogger;
    void OnBeginDrag(PointerEventData& e) override { Add("BeginDrag", e); }
    void OnDrag(PointerEventData& e) override { Add("Drag", e); }
    void OnEndDrag(PointerEventData& e) override { Add("EndDrag", e); }
};

// An image of `size` canvas units whose bottom-left corner sits at `at` in its parent.
GameObject* MakeImage(const std::string& name, GameObject* parent, Vector2 at, Vector2 size) {
    GameObject* go = GameObject::CreateUI(name, parent->transform());
    RectTransform* rt = go->rectTransform();
    // With both anchors and the pivot at zero, anchoredPosition is the bottom-left corner and
    // sizeDelta the whole size. An image at {50, 50} of size 100 inside a parent at {100, 100}
    // thus covers 150 to 250 on both axes.
    rt->anchorMin({0, 0});
    rt->anchorMax({0, 0});
    rt->pivot({0, 0});
    rt->anchoredPosition(at);
    rt->sizeDelta(size);
    // The Image is what a raycast hits; a handler on an object without a graphic would be reached
    // only through a child.
    go->AddComponent<Image>();
    return go;
}

// Fixture with one screen-sized canvas at sorting order 0. The engine is a member, so it exists
// before the constructor body creates any object.
class EventSystemTest : public ::testing::Test {
  protected:
    EventSystemTest() {
        // The screen is set through a static call and other tests change it, so the size that the
        // pixel positions rely on is set again for each test.
        Screen::SetResolution(1080, 1920);
        canvas = MakeCanvas("Canvas", 0);
    }

    // The canvas is a root object with no CanvasScaler, so the positions given to MakeImage can be
    // used directly as pointer positions.
    GameObject* MakeCanvas(const std::string& name, int order) {
        GameObject* go = GameObject::CreateUI(name);
        go->AddComponent<Canvas>()->sortingOrder(order);
        return go;
    }
    PointerLog* Listen(GameObject* go) { return go->AddComponent<PointerLog>(&log); }
    // Both events are queued before any frame runs. The tests expect the whole tap, including a
    // click if there is one, to be in the log once the two steps are done.
    void Tap(Vector2 down, Vector2 up, int id = 0) {
        Input::QueuePointerDown(id, down);
        Input::QueuePointerUp(id, up);
        engine.Step(kStep);
        engine.Step(kStep);
    }

    Engine engine;
    GameObject* canvas = nullptr;
    std::vector<std::string> log;
};

TEST_F(EventSystemTest, PressGoesToTheTopmostTargetAndClickNeedsTheReleaseOverIt) {
    GameObject* back = MakeImage("back", canvas, {0, 0}, {1080, 1920});
    GameObject* card = MakeImage("card", canvas, {100, 100}, {400, 400});
    // In canvas units the icon covers 150 to 250 and the card 100 to 500, so a press at (175, 175)
    // hits the icon first and climbs to the card for a handler.
    GameObject* icon = MakeImage("icon", card, {50, 50}, {100, 100});  // no handler of its own
    Listen(back);
    Listen(card);
    struct Case {
        Vector2 down, up;
        std::vector<std::string> calls;
    };
    // The release goes to the object that took the press, wherever the pointer ends up, while the
    // click also needs the release to lead to that same object. The first case moves about 11
    // pixels, yet still clicks, as nothing in its hierarchy handles drags.
    const Case cases[] = {
        {{200, 200}, {210, 205}, {"card.Down", "card.Up", "card.Click"}},
        {{175, 175}, {175, 175}, {"card.Down", "card.Up", "card.Click"}},  // via the icon
        {{50, 50}, {50, 50}, {"back.Down", "back.Up", "back.Click"}},
        {{200, 200}, {800, 800}, {"card.Down", "card.Up"}},  // released elsewhere: no click
        {{800, 800}, {200, 200}, {"back.Down", "back.Up"}},
    };
    for (const Case& c : cases) {
        log.clear();
        Tap(c.down, c.up);
        EXPECT_EQ(log, c.calls) << c.down.x << "," << c.down.y;
    }
    // Both images have to be switched off. With only the card off, the icon would still be hit and
    // pass the press up to the card; with only the icon off, the card itself would be hit. The
    // card keeps its handler but can no longer be reached, so the back gets the tap.
    icon->GetComponent<Image>()->raycastTarget(false);
    card->GetComponent<Image>()->raycastTarget(false);
    log.clear();
    Tap({175, 175}, {175, 175});
    EXPECT_EQ(log, (std::vector<std::string>{"back.Down", "back.Up", "back.Click"}));
}

TEST_F(EventSystemTest, EventDataCarriesThePointerAndItsPress) {
    GameObject* pad = MakeImage("pad", canvas, {0, 0}, {500, 500});
    PointerLog* l = Listen(pad);
    Input::QueuePointerDown(2, {100, 120});
    engine.Step(kStep);
    EXPECT_EQ(l->last.pointerId, 2);
    EXPECT_EQ(l->last.position, Vector2(100, 120));
    EXPECT_EQ(l->last.pointerCurrentRaycast.gameObject, Ref<GameObject>(pad));
    // No move is queued before the release, so the new position and the delta have to come from
    // the release itself: 130 - 100 = 30 and 110 - 120 = -10. The press position stays where the
    // pointer went down.
    Input::QueuePointerUp(2, {130, 110});
    engine.Step(kStep);
    EXPECT_EQ(l->last.pressPosition, Vector2(100, 120));
    EXPECT_EQ(l->last.position, Vector2(130, 110));
    EXPECT_EQ(l->last.delta, Vector2(30, -10));
    EXPECT_EQ(l->last.pointerPress, Ref<GameObject>(pad));  // set once the down is handled
    // The mouse button is told by the pointer id alone; nothing else in the queued event names it.
    Input::QueuePointerDown(Input::kMouseRightId, {10, 10});
    engine.Step(kStep);
    EXPECT_EQ(l->last.button, PointerEventData::InputButton::Right);
}

TEST_F(EventSystemTest, CanvasGroupThatBlocksNoRaycastsLetsPointersThrough) {
    GameObject* back = MakeImage("back", canvas, {0, 0}, {1080, 1920});
    GameObject* popup = MakeImage("popup", canvas, {0, 0}, {1080, 1920});
    GameObject* inner = MakeImage("inner", popup, {10, 10}, {100, 100});
    Listen(back);
    Listen(popup);
    Listen(inner);
    // The group sits on the popup but governs the inner image too, so when it stops blocking, both
    // drop out and the press at (50, 50) reaches the back.
    auto* group = popup->AddComponent<CanvasGroup>();
    struct Case {
        bool groupBlocks, groupEnabled, innerIgnoresParents;
        const char* expected;
    };
    // The order matters: the last case adds a component to the inner image that is never taken
    // off, so a case placed after it would run with that group still there.
    const Case cases[] = {
        {true, true, false, "inner.Down"},
        {false, true, false, "back.Down"},
        {false, false, false, "inner.Down"},  // a disabled group counts for nothing
        {false, true, true, "inner.Down"},    // an inner group that ignores its parents
    };
    for (const Case& c : cases) {
        // Both flags are set for each case because the group is shared and would otherwise keep
        // the values of the case before.
        group->blocksRaycasts(c.groupBlocks);
        group->enabled(c.groupEnabled);
        if (c.innerIgnoresParents) inner->AddComponent<CanvasGroup>()->ignoreParentGroups(true);
        log.clear();
        Tap({50, 50}, {50, 50});
        // Stops the test here when nothing was hit, since front() on an empty vector is undefined.
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), c.expected);
    }
}

TEST_F(EventSystemTest, HigherSortingOrderAndLaterSiblingsDrawOnTop) {
    // The three canvases are made in the order 0, 5, -1, so creation order alone would give a
    // different stacking from the one expected.
    GameObject* upper = MakeCanvas("Upper", 5);  // made later, sorted by its order
    GameObject* lower = MakeCanvas("Lower", -1);
    Listen(MakeImage("inUpper", upper, {0, 0}, {300, 300}));
    Listen(MakeImage("inLower", lower, {0, 0}, {600, 600}));
    Listen(MakeImage("inDefault", canvas, {0, 0}, {900, 900}));
    struct Case {
        Vector2 at;
        const char* expected;
    };
    // (100, 100) lies in all three images, (400, 400) in the default and lower ones, and (700,
    // 700) only in the default one. At (400, 400) order 0 beats -1 although the lower canvas was
    // made later.
    const Case cases[] = {
        {{100, 100}, "inUpper"}, {{400, 400}, "inDefault"}, {{700, 700}, "inDefault"}};
    // The result is used without a null check, so each point here has to lie inside at least one
    // image; the 900-unit one covers them all.
    for (const Case& c : cases) EXPECT_EQ(EventSystem::Raycast(c.at)->name(), c.expected) << c.at.x;
    // The new order counts for the very next raycast, with no frame in between. Upper falls from 5
    // to -5, below Lower at -1, which leaves the default canvas on top.
    upper->GetComponent<Canvas>()->sortingOrder(-5);
    EXPECT_EQ(EventSystem::Raycast({100, 100})->name(), "inDefault");
    // An inactive canvas takes its images out of raycasts. At (100, 100) the images in Upper and
    // Lower remain, hence two hits, and at (1000, 1000) there is nothing, which gives null.
    canvas->SetActive(false);
    EXPECT_EQ(EventSystem::Raycast({400, 400})->name(), "inLower");
    EXPECT_EQ(EventSystem::RaycastAll({100, 100}).size(), 2u);
    EXPECT_EQ(EventSystem::Raycast({1000, 1000}), nullptr);
}

TEST_F(EventSystemTest, ButtonClicksOnlyWhileInteractable) {
    GameObject* go = MakeImage("button", canvas, {100, 100}, {200, 80});
    auto* label = GameObject::CreateUI("label", go->transform())->AddComponent<Text>();
    // The label is as large as the button and, as its child, lies over it, so the tap in the
    // middle lands on the text and not on the button's own image.
    label->rectTransform()->sizeDelta({200, 80});
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    button->onClick() += [&] { ++clicks; };
    // The group is on the canvas, above the button, so the third case shows that an ancestor can
    // block the click while the button's own flag is still true.
    auto* group = canvas->AddComponent<CanvasGroup>();
    struct Case {
        bool interactable, groupInteractable;
        int clicks;
    };
    const Case cases[] = {{true, true, 1}, {false, true, 0}, {true, false, 0}};
    for (const Case& c : cases) {
        // The lambda counts into this variable by reference, so it is set back before each tap.
        clicks = 0;
        button->interactable(c.interactable);
        group->interactable(c.groupInteractable);
        Tap({200, 140}, {200, 140});  // on the label: the click goes up to the button
        EXPECT_EQ(clicks, c.clicks) << c.interactable << c.groupInteractable;
    }
    // The group is still not interactable from the last case, yet the button reports the press:
    // isPointerDown follows the pointer, not the right to click. A cancel must clear it just as a
    // release does.
    Input::QueuePointerDown(0, {200, 140});
    engine.Step(kStep);
    EXPECT_TRUE(button->isPointerDown());
    Input::QueuePointerCancel(0);
    engine.Step(kStep);
    EXPECT_FALSE(button->isPointerDown());
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, DragStartsPastTheThresholdAndTakesTheClickAway) {
    // The row lies inside the list, so the press at (50, 50) belongs to the row while the drag is
    // picked up by the list, the nearest ancestor with drag handlers.
    GameObject* list = MakeImage("list", canvas, {0, 0}, {1000, 1000});
    GameObject* row = MakeImage("row", list, {0, 0}, {1000, 100});
    list->AddComponent<DragLog>(&log);
    row->AddComponent<Button>();
    Listen(row);
    Input::QueuePointerDown(0, {50, 50});
    engine.Step(kStep);
    Input::QueuePointerMove(0, {55, 50});  // within 10 pixels
    engine.Step(kStep);
    // Now 20 pixels from the press, past the threshold. This one frame yields three calls: the
    // list begins the drag, the row gets its Up early because it loses the press, and the list
    // gets its first Drag.
    Input::QueuePointerMove(0, {70, 50});
    engine.Step(kStep);
    Input::QueuePointerUp(0, {70, 50});
    engine.Step(kStep);
    // The real release brings only EndDrag: the row has already had its Up, so it gets neither a
    // second one nor a Click.
    EXPECT_EQ(log, (std::vector<std::string>{"row.Down", "list.BeginDrag", "row.Up", "list.Drag",
                                             "list.EndDrag"}));
}

TEST_F(EventSystemTest, ADestroyedPressGetsNothingMore) {
    GameObject* pad = MakeImage("pad", canvas, {0, 0}, {500, 500});
    Listen(pad);
    Input::QueuePointerDown(0, {10, 10});
    engine.Step(kStep);
    // The step after this call lets the destruction take effect before the release is queued. The
    // release at the same spot must then neither reach the old object nor fail for want of it.
    GameObject::Destroy(pad);
    engine.Step(kStep);
    Input::QueuePointerUp(0, {10, 10});
    engine.Step(kStep);
    EXPECT_EQ(log, (std::vector<std::string>{"pad.Down"}));
}

// ScaleFor takes the screen size as an argument, so these cases leave the global Screen alone.
TEST(CanvasScalerTest, ScaleFollowsTheModeAndMatch) {
    using Match = CanvasScaler::ScreenMatchMode;
    struct Case {
        Match mode;
        float match;
        Vector2 screen;
        float scale;
    };
    // On 1080 x 2400 the width ratio is 1 and the height ratio 2400 / 1920 = 1.25. Match 0 takes
    // the width and 1 the height; 0.5 gives their geometric mean, sqrt(1.25) = 1.118034, not the
    // average 1.125. Expand takes the smaller ratio and Shrink the larger, whatever the match:
    // 2160 x 1920 has ratios 2 and 1, and Expand gives 1.
    const Case cases[] = {
        {Match::MatchWidthOrHeight, 0.0f, {720, 1280}, 2.0f / 3.0f},
        {Match::MatchWidthOrHeight, 0.0f, {1080, 2400}, 1.0f},
        {Match::MatchWidthOrHeight, 1.0f, {1080, 2400}, 1.25f},
        {Match::MatchWidthOrHeight, 0.5f, {1080, 2400}, 1.118034f},
        {Match::Expand, 0.0f, {1080, 2400}, 1.0f},
        {Match::Shrink, 0.0f, {1080, 2400}, 1.25f},
        {Match::Expand, 0.0f, {2160, 1920}, 1.0f},
    };
    Engine engine;
    auto* scaler = GameObject::CreateUI("Canvas")->AddComponent<CanvasScaler>();
    scaler->scaleFactor(2.0f);
    EXPECT_FLOAT_EQ(scaler->ScaleFor({720, 1280}), 2.0f);  // constant pixel size
    // From here on the factor of 2 set above plays no part in the expected scales.
    scaler->uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->referenceResolution({1080, 1920});
    for (const Case& c : cases) {
        scaler->screenMatchMode(c.mode);
        scaler->matchWidthOrHeight(c.match);
        EXPECT_NEAR(scaler->ScaleFor(c.screen), c.scale, 1e-5) << c.screen.x << "x" << c.screen.y;
    }
}

TEST(CanvasLayoutTest, OverlayCanvasMapsRectanglesToScreenPixels) {
    struct Case {
        Vector2 screen;
        float match;
        Vector2 corner, topRight;  // of the element, expected on screen
        Vector2 nestedMin, nestedMax;
    };
    // Reference 1080 x 1920. "corner": 200 x 100 at the top right, 20 and 30 in from the edges.
    // "nested": 100 x 100 scaled 2, centred in a strip over the lower half (20 units margins).
    const Case cases[] = {
        {{720, 1280},
         0.5f,
         {573.3333f, 1193.3333f},
         {706.6667f, 1260},
         {293.3333f, 253.3333f},
         {426.6667f, 386.6667f}},
        {{1080, 2400}, 0.0f, {860, 2270}, {1060, 2370}, {440, 500}, {640, 700}},
    };
    for (const Case& c : cases) {
        // A fresh engine for each case, so no canvas of the case before is left to be laid out
        // with this one.
        Engine engine;
        Screen::SetResolution(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
        GameObject* root = GameObject::CreateUI("Canvas");
        root->AddComponent<Canvas>();
        auto* scaler = root->AddComponent<CanvasScaler>();
        scaler->uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->referenceResolution({1080, 1920});
        scaler->matchWidthOrHeight(c.match);

        RectTransform* corner = GameObject::CreateUI("corner", root->transform())->rectTransform();
        // Anchors and pivot at the top right make the offset run from that corner, so negative
        // values move the element inwards.
        corner->anchorMin({1, 1});
        corner->anchorMax({1, 1});
        corner->pivot({1, 1});
        corner->sizeDelta({200, 100});
        corner->anchoredPosition({-20, -30});

        RectTransform* strip = GameObject::CreateUI("strip", root->transform())->rectTransform();
        strip->anchorMin({0, 0});
        strip->anchorMax({1, 0.5f});
        // With stretched anchors sizeDelta is added to the anchored size: 1080 - 40 = 1040 units
        // wide, 20 less on each side, and exactly half the canvas high.
        strip->sizeDelta({-40, 0});
        RectTransform* nested = GameObject::CreateUI("nested", strip)->rectTransform();
        nested->sizeDelta({100, 100});
        // The scale works about the centre, so 100 units become 200 around the same point. On the
        // 2400-unit canvas the strip's centre is at (540, 600), which gives 440 to 640 and 500 to
        // 700.
        nested->localScale({2, 2, 1});

        // No frame needed: the scaler refits its canvas on every change.
        auto near = [](Vector3 got, Vector2 want) {
            return std::abs(got.x - want.x) < 1e-2f && std::abs(got.y - want.y) < 1e-2f;
        };
        // Corner 0 is the bottom left and corner 2 the top right; on an overlay canvas their world
        // positions are screen pixels.
        auto cc = corner->GetWorldCorners();
        EXPECT_PRED2(near, cc[0], c.corner);
        EXPECT_PRED2(near, cc[2], c.topRight);
        auto nc = nested->GetWorldCorners();
        EXPECT_PRED2(near, nc[0], c.nestedMin);
        EXPECT_PRED2(near, nc[2], c.nestedMax);
        // Doubling both sides doubles the scale and leaves the canvas the same size in units, so
        // the expected corner is simply twice the earlier one.
        Screen::SetResolution(static_cast<int>(c.screen.x * 2), static_cast<int>(c.screen.y * 2));
        engine.Step(kStep);  // a new screen size is followed before drawing
        EXPECT_PRED2(near, corner->GetWorldCorners()[2], c.topRight * 2.0f);
    }
}
}  // namespace

namespace {
// There is no canvas and no step here: alpha and interactability are worked out from the hierarchy
// when asked for.
TEST(CanvasGroupTest, AlphaAndInteractableCombineDownTheHierarchy) {
    Engine engine;
    GameObject* outer = GameObject::CreateUI("outer");
    GameObject* inner = GameObject::CreateUI("inner", outer->transform());
    auto* image = GameObject::CreateUI("image", inner->transform())->AddComponent<Image>();
    image->color(Color(1, 1, 1, 0.8f));
    auto* a = outer->AddComponent<CanvasGroup>();
    auto* b = inner->AddComponent<CanvasGroup>();
    a->alpha(0.5f);
    b->alpha(0.5f);
    a->interactable(false);
    // The image's own alpha times both groups: 0.8 * 0.5 * 0.5 = 0.2. For interactable a single
    // false on the way up is enough, even with the inner group still true.
    EXPECT_FLOAT_EQ(image->drawColor().a, 0.2f);
    EXPECT_FALSE(CanvasGroup::InteractableAt(image->gameObject()));
    // The walk up now ends at the inner group, so the outer one's alpha and its false no longer
    // count: 0.8 * 0.5 = 0.4.
    b->ignoreParentGroups(true);
    EXPECT_FLOAT_EQ(image->drawColor().a, 0.4f);
    EXPECT_TRUE(CanvasGroup::InteractableAt(image->gameObject()));
    // A disabled group loses its ignore flag along with its alpha, so the outer group counts
    // again. The alpha is 0.4 as before, but now from the outer group's 0.5; the interactable
    // check is what tells the two states apart.
    b->enabled(false);
    EXPECT_FLOAT_EQ(image->drawColor().a, 0.4f);
    EXPECT_FALSE(CanvasGroup::InteractableAt(image->gameObject()));
}
}  // namespace

namespace {
// Logs only the crossings, so a frame in which the pointer moves inside one object must leave the
// log empty.
class HoverLog : public Component, public IPointerEnterHandler, public IPointerExitHandler {
  public:
    explicit HoverLog(std::vector<std::string>* log) : log_(log) {}
    void OnPointerEnter(PointerEventData&) override { log_->push_back(name() + ".Enter"); }
    void OnPointerExit(PointerEventData&) override { log_->push_back(name() + ".Exit"); }

  private:
    std::vector<std::string>* log_;
};

TEST(PointerEnterExitTest, ChangesCrossOnlyTheObjectsNotShared) {
    Engine engine;
    Screen::SetResolution(1000, 1000);
    GameObject* root = GameObject::CreateUI("Canvas");
    root->AddComponent<Canvas>();
    std::vector<std::string> log;
    auto place = [&](const char* name, GameObject* parent, Vector2 at, Vector2 size) {
        GameObject* go = MakeImage(name, parent, at, size);
        go->AddComponent<HoverLog>(&log);
        return go;
    };
    // The panel covers 0 to 500, with a at 0 to 100 and b at 200 to 300 along its bottom edge.
    // Entering a child counts as entering the panel as well.
    GameObject* panel = place("panel", root, {0, 0}, {500, 500});
    place("a", panel, {0, 0}, {100, 100});
    place("b", panel, {200, 0}, {100, 100});
    struct Case {
        char kind;  // h = mouse hover, d / m / u = finger 0 down / move / up
        Vector2 at;
        std::vector<std::string> calls;
    };
    // The cases form one sequence, each starting where the pointer was left. Enters run from the
    // outside in and exits from the inside out; going from a to b, the shared panel hears nothing.
    // The mouse leaves everything at (800, 800) before the finger comes down, and lifting the
    // finger counts as an exit, as a finger has no hover.
    const Case cases[] = {
        {'h', {50, 50}, {"panel.Enter", "a.Enter"}},
        {'h', {250, 50}, {"a.Exit", "b.Enter"}},
        {'h', {250, 400}, {"b.Exit"}},
        {'h', {800, 800}, {"panel.Exit"}},
        {'d', {50, 50}, {"panel.Enter", "a.Enter"}},
        {'m', {60, 60}, {}},
        {'u', {60, 60}, {"a.Exit", "panel.Exit"}},
    };
    for (const Case& c : cases) {
        log.clear();
        if (c.kind == 'h') Input::QueuePointerMove(Input::kMouseLeftId, c.at);
        if (c.kind == 'd') Input::QueuePointerDown(0, c.at);
        if (c.kind == 'm') Input::QueuePointerMove(0, c.at);
        if (c.kind == 'u') Input::QueuePointerUp(0, c.at);
        engine.Step(kStep);
        EXPECT_EQ(log, c.calls) << c.kind << " " << c.at.x << "," << c.at.y;
    }
}
}  // namespace
