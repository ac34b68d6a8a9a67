// Screens shown one at a time and reused, with their Init hooks; panels made once per name;
// the managers that own their children clear them at creation; the tutorial's opacity signal
// on a mask picture.
#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/Events.h"
#include "common/Server.h"
#include "platform/engine/scene/Resources.h"
#include "ui/BasePopup.h"
#include "ui/BaseScreen.h"
#include "ui/Mask.h"
#include "ui/PanelManager.h"
#include "ui/PopupManager.h"
#include "ui/ScreenManager.h"
#include "ui/UiFixture.h"

using Game::UI::BaseScreen;
using Game::UI::Mask;
using Game::UI::PanelManager;
using Game::UI::PopupManager;
using Game::UI::ScreenManager;

namespace {

// Records the hooks ScreenManager calls.
class TestScreen : public BaseScreen {
  public:
    // Hooks are kept in the order they run, so tests can check the sequence as well as the set.
    std::vector<std::string> calls;
    // Only the overload with parameters writes this, so 0 goes with a plain Init().
    std::size_t paras = 0;
    void Init() override { calls.push_back("Init()"); }
    void Init(const std::vector<std::any>& para) override {
        calls.push_back("Init(paras)");
        paras = para.size();
    }
    void OnEnable() override { calls.push_back("OnEnable"); }
    void OnDisable() override { calls.push_back("OnDisable"); }
};

class ScreenManagerTest : public UiFixture {
  protected:
    ScreenManagerTest() {
        for (const char* name : {"Home", "Game"}) {
            // The factory outlives the loop. It can capture the name as a pointer because the
            // names are string literals, which last for the whole program.
            Resources::Register(std::string("Screens/") + name, [name](Transform* parent) {
                GameObject* go = GameObject::CreateUI(name, parent);
                go->AddComponent<TestScreen>();
                return go;
            });
        }
        Resources::Register("Panels/Shop",
                            [](Transform* parent) { return GameObject::CreateUI("Shop", parent); });
        Resources::Register("Panels/Bag",
                            [](Transform* parent) { return GameObject::CreateUI("Bag", parent); });
        screens =
            GameObject::CreateUI("Screens", canvas->transform())->AddComponent<ScreenManager>();
    }

    // This searches the children of the fixture's own manager. A screen made by another manager is
    // not found here and gives null.
    TestScreen* ScreenNamed(const char* name) {
        Transform* t = screens->transform()->Find(name);
        return t ? t->gameObject()->GetComponent<TestScreen>() : nullptr;
    }

    ScreenManager* screens = nullptr;
};

struct InitCase {
    const char* name;
    std::vector<std::any> paras;
    const char* call;
    std::size_t count;
};

// The three rounds share the same two screens. Showing Home first makes it the current screen
// again, so each round tests the same switch with different parameters, and from the second round
// on both screens are reused.
TEST_F(ScreenManagerTest, ShowingAScreenHidesTheCurrentOneAndCallsTheRightInit) {
    const InitCase cases[] = {
        {"no parameters", {}, "Init()", 0},
        {"one parameter", {std::any(7)}, "Init(paras)", 1},
        {"two parameters", {std::any(7), std::any(std::string("x"))}, "Init(paras)", 2},
    };
    for (const InitCase& c : cases) {
        SCOPED_TRACE(c.name);
        screens->ShowScreen("Home");
        TestScreen* home = ScreenNamed("Home");
        ASSERT_NE(home, nullptr);
        // Home's own enable and Init calls are dropped, so that the exact comparison below sees
        // just what the switch to Game causes.
        home->calls.clear();
        screens->ShowScreen("Game", c.paras);
        TestScreen* game = ScreenNamed("Game");
        ASSERT_NE(game, nullptr);
        EXPECT_FALSE(home->gameObject()->activeSelf());
        EXPECT_TRUE(game->gameObject()->activeSelf());
        EXPECT_EQ(home->calls, std::vector<std::string>{"OnDisable"});
        ASSERT_FALSE(game->calls.empty());
        // Init comes after the enable hook, so the last entry is the one to compare.
        EXPECT_EQ(game->calls.back(), c.call);
        EXPECT_EQ(game->paras, c.count);
        EXPECT_EQ(game->transform()->GetSiblingIndex(), 0);  // beneath the rest
        // The same Game object returns in the next round, so its record is emptied to keep old
        // calls from satisfying the checks.
        game->calls.clear();
        game->paras = 0;
    }
    EXPECT_EQ(screens->transform()->childCount(), 2);  // each made once
}

// Showing the current screen is not skipped: it is switched off and on again and then initialised,
// so a screen can rely on its hooks for a fresh start.
TEST_F(ScreenManagerTest, ShowingTheShownScreenAgainRunsItsDisableAndEnableHooks) {
    screens->ShowScreen("Home");
    TestScreen* home = ScreenNamed("Home");
    home->calls.clear();
    screens->ShowScreen("Home");
    EXPECT_EQ(home->calls, (std::vector<std::string>{"OnDisable", "OnEnable", "Init()"}));
    EXPECT_TRUE(home->gameObject()->activeSelf());
}

TEST_F(ScreenManagerTest, ScreensAreSharedByManagersAndMadeAgainOnceDestroyed) {
    screens->ShowScreen("Home");
    GameObject* home = ScreenNamed("Home")->gameObject();
    auto* other = GameObject::CreateUI("Other", canvas->transform())->AddComponent<ScreenManager>();
    // The manager created last becomes the instance, even while the earlier one still exists.
    EXPECT_EQ(ScreenManager::Instance(), other);
    // Home was made by the first manager and stays its child. The second one finds it by name and
    // does not move it under itself.
    other->ShowScreen("Home");
    EXPECT_EQ(other->transform()->childCount(), 0);  // the shared entry is reused
    EXPECT_TRUE(home->activeSelf());
    GameObject::Destroy(home);
    // Once the object is gone its shared entry must not be handed out again. The next request
    // makes a new Home, this time beneath the manager that was asked.
    host.Step(1);
    other->ShowScreen("Home");
    EXPECT_EQ(other->transform()->childCount(), 1);
}

TEST_F(ScreenManagerTest, AScreenWithoutATemplateFailsAndLeavesTheCurrentOneShown) {
    screens->ShowScreen("Home");
    // The template has to be found before the current screen is hidden. In the opposite order a
    // wrong name would leave no screen showing.
    EXPECT_THROW(screens->ShowScreen("Nowhere"), std::invalid_argument);
    EXPECT_TRUE(ScreenNamed("Home")->gameObject()->activeSelf());
}

TEST_F(ScreenManagerTest, PanelsAreMadeOncePerNameAndGoOnTop) {
    auto* panels =
        GameObject::CreateUI("Panels", canvas->transform())->AddComponent<PanelManager>();
    EXPECT_EQ(PanelManager::Instance(), panels);
    GameObject* shop = panels->CreatePanel("Shop");
    GameObject* bag = panels->CreatePanel("Bag");
    // Asking for an existing panel returns the same object and moves it to the end of its
    // siblings, which is drawn last. The order goes from Shop, Bag to Bag, Shop.
    EXPECT_EQ(panels->CreatePanel("Shop"), shop);
    EXPECT_EQ(panels->transform()->GetChild(0)->gameObject(), bag);
    EXPECT_EQ(panels->transform()->GetChild(1)->gameObject(), shop);
    EXPECT_THROW(panels->CreatePanel("Nowhere"), std::invalid_argument);
}

TEST_F(ScreenManagerTest, ScreenAndPanelManagersClearTheirChildrenAtCreationPopupManagerKeepsThem) {
    struct Case {
        const char* name;
        void (*add)(GameObject*);
        // The number of children, out of two, still there right after the manager is added.
        int kept;
    };
    const Case cases[] = {
        {"ScreenManager", [](GameObject* go) { go->AddComponent<ScreenManager>(); }, 0},
        {"PanelManager", [](GameObject* go) { go->AddComponent<PanelManager>(); }, 0},
        {"PopupManager", [](GameObject* go) { go->AddComponent<PopupManager>(); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::CreateUI(c.name, canvas->transform());
        GameObject* first = GameObject::CreateUI("first", go->transform());
        GameObject::CreateUI("second", go->transform());
        // A plain pointer would dangle after the destroy. The Ref turns false instead, so it can
        // be tested safely.
        Ref<GameObject> kept(first);
        c.add(go);
        // Cleared children leave the parent at once, before a frame has run. Whether the object
        // itself is gone is checked after the step.
        EXPECT_EQ(go->transform()->childCount(), c.kept);
        host.Step(1);
        EXPECT_EQ(static_cast<bool>(kept), c.kept > 0);
    }
}

TEST_F(ScreenManagerTest, AModalPopupEnabledBeforeAnyPopupManagerIsAProgrammingError) {
    GameObject* go = GameObject::CreateUI("Early", canvas->transform());
    // The fixture makes no PopupManager. The enable hook runs inside AddComponent, so its
    // exception comes straight out of this call.
    EXPECT_THROW(go->AddComponent<Game::UI::BasePopup>(), std::logic_error);
}

TEST_F(ScreenManagerTest, MaskPictureFollowsTheTutorialsOpacitySignalWhileEnabled) {
    GameObject* go = MakeTarget("mask", {0, 0});
    // An alpha of 0.6 instead of 1 shows that the signal brings back the authored opacity and does
    // not simply make the picture opaque.
    go->GetComponent<Image>()->color(Color(0.1f, 0.2f, 0.3f, 0.6f));
    go->AddComponent<Mask>();
    auto* signal = Game::Common::Server::Get<OnOpacityMaskChanged>();
    struct Step {
        bool enabled;
        bool value;
        float alpha;
    };
    // False hides the picture and true restores 0.6. The third and fifth steps send a signal while
    // the object is inactive, and the alpha keeps its last value: 0.6 stays although false was
    // sent, and 0 stays although true was sent.
    const Step steps[] = {
        {true, false, 0.0f}, {true, true, 0.6f},  {false, false, 0.6f},
        {true, false, 0.0f}, {false, true, 0.0f}, {true, true, 0.6f},
    };
    for (const Step& s : steps) {
        // The active state is set before the signal is sent, so it decides whether this very
        // signal is heard.
        go->SetActive(s.enabled);
        signal->Dispatch(s.value);
        const Color c = go->GetComponent<Image>()->color();
        EXPECT_FLOAT_EQ(c.a, s.alpha);
        EXPECT_FLOAT_EQ(c.r, 0.1f);
        EXPECT_FLOAT_EQ(c.b, 0.3f);
    }
    GameObject::Destroy(go);
    host.Step(1);
    signal->Dispatch(false);  // nobody left listening
}

}  // namespace
