// The popup stack: one copy per name, the two shared masks following the popup on top, the
// order the masks take under a popup, hiding, and the show and hide animations on real time.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/scene/Resources.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "ui/BasePopup.h"
#include "ui/PopupManager.h"
#include "ui/UiFixture.h"

using Game::UI::BasePopup;
using Game::UI::PopupManager;

namespace {

// A popup as a template sets it up: a background child "bg" that scales, or none.
class TestPopup : public BasePopup {
  public:
    // Fills the two BasePopup fields that differ between the test templates. MakePopup calls it as
    // soon as the component is added, so both are set before a test can call Init. `bg` may be
    // null, which gives a popup with no scaling background.
    void Use(Transform* bg, PopupType type) {
        bgScale = bg;
        popupType = type;
    }
    float duration() const { return animDuration; }
    int added = 0;
    // Counts calls so a test can tell when listeners are added: the count is still 0 right after
    // Show and becomes 1 on the next step.
    void AddListener() override { ++added; }
};

// The background is the popup's sole child here, so any other name that ChildNames reports under a
// popup was put there by the manager.
GameObject* MakePopup(Transform* parent, const std::string& name, bool withBg, PopupType type) {
    GameObject* go = GameObject::CreateUI(name, parent);
    Transform* bg = withBg ? GameObject::CreateUI("bg", go->transform())->transform() : nullptr;
    go->AddComponent<TestPopup>()->Use(bg, type);
    return go;
}

std::vector<std::string> ChildNames(const Transform* t) {
    std::vector<std::string> names;
    for (const Transform* c : t->children()) names.push_back(c->gameObject()->name());
    return names;
}

int CountNamed(const std::string& name) {
    int n = 0;
    // The list can hold empty entries, hence the null check before the name is read.
    for (const auto& go : GameObject::All())
        if (go && go->name() == name) ++n;
    return n;
}

class PopupManagerTest : public UiFixture {
  protected:
    // The templates are registered under "Popups/" plus the name that CreatePopup is given, and
    // before the manager exists, so a test can ask for any of them at once.
    PopupManagerTest() {
        Resources::Register("Popups/Mask", [](Transform* parent) {
            GameObject* go = GameObject::CreateUI("Mask", parent);
            go->AddComponent<Image>();
            return go;
        });
        Resources::Register("Popups/MaskClose", [](Transform* parent) {
            GameObject* go = GameObject::CreateUI("MaskClose", parent);
            go->AddComponent<Image>();
            return go;
        });
        for (const char* name : {"A", "B", "C"}) {
            // `name` is captured by value because the lambda outlives the loop. The copied pointer
            // stays good, since it points to a string literal.
            Resources::Register(std::string("Popups/") + name, [name](Transform* parent) {
                return MakePopup(parent, name, true, PopupType::POPUP);
            });
        }
        Resources::Register("Popups/Plain", [](Transform* parent) {
            return MakePopup(parent, "Plain", false, PopupType::POPUP);
        });
        Resources::Register("Popups/Panel", [](Transform* parent) {
            return MakePopup(parent, "Panel", true, PopupType::PANEL);
        });
        GameObject* go = GameObject::CreateUI("PopupManager", canvas->transform());
        manager = go->AddComponent<PopupManager>();
    }

    // Works for a first show and for a repeat, because CreatePopup hands back the stored copy.
    // SetActive is needed for the repeat: a finished hide leaves the object inactive. No time
    // passes here, so a caller sees the first moment of the animation until it steps the host.
    TestPopup* Show(const std::string& name) {
        auto* popup = manager->CreatePopup(name)->GetComponent<TestPopup>();
        popup->gameObject()->SetActive(true);
        popup->Init();
        return popup;
    }
    // This lookup has a side effect: CreatePopup also moves an existing popup to the top of the
    // stack. Check the stack order before calling it.
    TestPopup* Popup(const std::string& name) {
        return manager->CreatePopup(name)->GetComponent<TestPopup>();
    }
    // Hide on a popup with a background merely starts the animation, and the masks move on when it
    // ends. The steps run past that end, so callers see the settled state.
    void Hide(const std::string& name) {
        Popup(name)->Hide();
        host.Step(Frames(0.3) + 1);
    }

    // Show, Popup and Hide work on whichever manager this points to. The mask table test points it
    // at a new manager for each case.
    PopupManager* manager = nullptr;
};

TEST_F(PopupManagerTest, CreatePopupKeepsOneCopyPerNameAndPutsItOnTop) {
    GameObject* a = manager->CreatePopup("A");
    GameObject* b = manager->CreatePopup("B");
    EXPECT_EQ(ChildNames(manager->transform()), (std::vector<std::string>{"A", "B"}));
    // Each repeated call raises its popup: the stack goes from A, B to B, A, then A, B, and ends
    // as B, A. The returned pointers stay the same throughout.
    EXPECT_EQ(manager->CreatePopup("A"), a);
    EXPECT_EQ(manager->CreatePopup("B"), b);
    EXPECT_EQ(manager->CreatePopup("A"), a);
    EXPECT_EQ(ChildNames(manager->transform()), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(CountNamed("A"), 1);
    // No popup has been shown yet, so creating one is enough to make the masks, and the second
    // popup reuses them.
    EXPECT_EQ(CountNamed("Mask"), 1);
    EXPECT_EQ(CountNamed("MaskClose"), 1);
}

TEST_F(PopupManagerTest, ANameWithoutATemplateFailsAndStoresNothing) {
    EXPECT_THROW(manager->CreatePopup("Missing"), std::invalid_argument);
    // Registering the name after the failed call shows that the failure left no entry behind that
    // would block a later, valid request.
    Resources::Register("Popups/Missing", [](Transform* parent) {
        return MakePopup(parent, "Missing", true, PopupType::POPUP);
    });
    EXPECT_NE(manager->CreatePopup("Missing"), nullptr);
}

TEST_F(PopupManagerTest, APopupDestroyedWithItsObjectIsMadeAgain) {
    GameObject* a = manager->CreatePopup("A");
    GameObject::Destroy(a);
    // The step lets the destruction finish, so the manager is asked for a popup whose stored
    // object is gone.
    host.Step(1);
    GameObject* again = manager->CreatePopup("A");
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(CountNamed("A"), 1);
}

struct MaskCase {
    const char* name;
    std::vector<std::string> steps;  // "+X" shows popup X, "-X" hides it
    const char* maskParent;          // "" when no mask was made
    std::vector<std::string> stack;  // the manager's children, bottom first
    bool group = false;              // the popups are made under a Group of their own
};

TEST_F(PopupManagerTest, MasksFollowThePopupOnTopCloseMaskFirst) {
    // The expected stacks fit a hidden popup dropping to the bottom. With three shown, A, B, C
    // becomes C, A, B when C hides, then B, C, A when B hides. Hiding the lower of two ends as A,
    // B although the lookup in Hide first raises A.
    const MaskCase cases[] = {
        {"one popup", {"+A"}, "A", {"A"}},
        {"second popup on top", {"+A", "+B"}, "B", {"A", "B"}},
        {"top hides", {"+A", "+B", "-B"}, "A", {"B", "A"}},
        {"lower one hides", {"+A", "+B", "-A"}, "B", {"A", "B"}},
        {"three, top two hide", {"+A", "+B", "+C", "-C", "-B"}, "A", {"B", "C", "A"}},
        {"the last one hides: masks stay under it", {"+A", "-A"}, "A", {"A"}},
        {"shown again after hiding", {"+A", "+B", "-B", "+B"}, "B", {"A", "B"}},
        {"a panel takes no masks", {"+A", "+Panel"}, "A", {"A", "Panel"}},
        {"a panel alone makes none", {"+Panel"}, "", {"Panel"}},
        {"without a background hides at once", {"+A", "+Plain", "-Plain"}, "A", {"Plain", "A"}},
        // The stack is where the popups are made: under Group, which need not be the manager.
        {"under a group of their own, top hides", {"+A", "+B", "-B"}, "A", {"B", "A"}, true},
        {"under a group of their own, lower one hides", {"+A", "+B", "-A"}, "B", {"A", "B"}, true},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::CreateUI("PopupManager", canvas->transform());
        // Without a group of their own, popups are made under the manager's object, so `group`
        // names the parent to inspect in both kinds of case.
        GameObject* group = c.group ? GameObject::CreateUI("Popups", canvas->transform()) : go;
        {
            Engine::BuildScope scope(
                host.engine());  // Group is set before creation, as a scene sets it
            manager = go->AddComponent<PopupManager>();
            if (c.group) manager->Group = group->transform();
        }
        for (const std::string& s : c.steps) {
            if (s[0] == '+') {
                Show(s.substr(1));
                // Each show animation finishes before the next step of the case, so no case
                // depends on overlapping animations.
                host.Step(Frames(0.3) + 1);
            } else {
                Hide(s.substr(1));
            }
        }
        // This has to come before the Popup lookup below, which would raise the mask's parent and
        // change the order being checked.
        EXPECT_EQ(ChildNames(group->transform()), c.stack);
        if (c.group) {
            EXPECT_TRUE(ChildNames(go->transform()).empty());
        }
        if (*c.maskParent == '\0') {
            EXPECT_EQ(manager->maskObject(), nullptr);
            EXPECT_EQ(manager->maskCloseObject(), nullptr);
        } else {
            Transform* parent = Popup(c.maskParent)->transform();
            ASSERT_NE(manager->maskObject(), nullptr);
            EXPECT_EQ(manager->maskObject()->transform()->parent(), parent);
            const std::vector<std::string> names = ChildNames(parent);
            // Stops the test before names[0] and names[1] could read past the end.
            ASSERT_GE(names.size(), 2u);
            EXPECT_EQ(names[0], "MaskClose");
            EXPECT_EQ(names[1], "Mask");
        }
        for (const char* n : {"Panel", "Plain"}) {
            // A mask left behind would show up as an extra child: Panel should have just its "bg"
            // and Plain nothing. Cases without these popups find null and are skipped.
            auto* t = manager->transform()->Find(n);
            if (t) {
                EXPECT_EQ(t->childCount(), std::string(n) == "Panel" ? 1 : 0) << n;
            }
        }
        GameObject::Destroy(go);
        // The group is a sibling of the manager's object, not a child, so it needs its own
        // Destroy. The step then clears both before the next case.
        if (c.group) GameObject::Destroy(group);
        host.Step(1);
    }
}

TEST_F(PopupManagerTest, HideOrderTheCloseMaskCoversTheContentUntilThePopupHides) {
    Show("A");
    TestPopup* b = Show("B");
    host.Step(Frames(0.3) + 1);
    b->Hide();
    EXPECT_TRUE(b->hiding());
    // Once hiding starts, the close mask is the last child and so lies over the content, while the
    // plain mask stays beneath it.
    EXPECT_EQ(ChildNames(b->transform()), (std::vector<std::string>{"Mask", "bg", "MaskClose"}));
    // Stops one frame short of the end to pin the exact frame on which the popup turns inactive
    // and the masks pass to A.
    host.Step(Frames(b->duration()) - 1);
    EXPECT_TRUE(b->gameObject()->activeSelf());
    host.Step(1);
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_FALSE(b->hiding());
    EXPECT_EQ(ChildNames(b->transform()), (std::vector<std::string>{"bg"}));
    EXPECT_EQ(ChildNames(Popup("A")->transform()),
              (std::vector<std::string>{"MaskClose", "Mask", "bg"}));
}

TEST_F(PopupManagerTest, MasksSitAtTheLocalOriginOfAPopupPlacedElsewhere) {
    Show("A");
    TestPopup* b = Popup("B");
    // An offset and a scale expose a mask that keeps its world placement when it changes parent.
    // Coming from a parent at the origin with scale 1, it would get local position (-150, 100) and
    // scale 0.5 under B instead of the origin and 1.
    b->transform()->localPosition({300, -200, 0});
    b->transform()->localScale({2, 2, 1});
    b->gameObject()->SetActive(false);
    Show("B");
    host.Step(Frames(0.3) + 1);
    Hide("B");
    Show("B");
    for (GameObject* mask : {manager->maskObject(), manager->maskCloseObject()}) {
        ExpectVec3(mask->transform()->localPosition(), {0, 0, 0}, mask->name());
        ExpectVec3(mask->transform()->localScale(), {1, 1, 1}, mask->name());
    }
    Hide("B");
    for (GameObject* mask : {manager->maskObject(), manager->maskCloseObject()}) {
        EXPECT_EQ(mask->transform()->parent(), Popup("A")->transform());
        ExpectVec3(mask->transform()->localPosition(), {0, 0, 0}, mask->name());
        ExpectVec3(mask->transform()->localScale(), {1, 1, 1}, mask->name());
    }
}

struct AnimationCase {
    const char* name;
    float timeScale;
};

TEST_F(PopupManagerTest, ShowAndHideAnimateOnRealTime) {
    // A time scale of 0 stands for a paused game, in which popups must still open and close over
    // the same number of frames.
    const AnimationCase cases[] = {{"time scale 1", 1.0f}, {"time scale 0", 0.0f}};
    for (const AnimationCase& c : cases) {
        SCOPED_TRACE(c.name);
        Time::timeScale(c.timeScale);
        TestPopup* a = Show("A");
        Transform* bg = a->transform()->Find("bg");
        auto* group = a->gameObject()->GetComponent<CanvasGroup>();
        ASSERT_NE(group, nullptr);
        // Checked before any step. In the second case the same popup was last left at scale 0, so
        // Init has to set the start values itself.
        ExpectVec3(bg->localScale(), {1.5f, 1.5f, 1.5f}, "show starts from customScale");
        EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
        host.Step(Frames(a->duration()) / 2);
        EXPECT_GT(bg->localScale().x, 1.0f);
        EXPECT_LT(bg->localScale().x, 1.5f);
        EXPECT_GT(group->alpha(), 0.0f);
        EXPECT_LT(group->alpha(), 1.0f);
        // Steps the remainder, not a second half, so an odd frame count still adds up: 19 frames
        // would split into 9 and 10.
        host.Step(Frames(a->duration()) - Frames(a->duration()) / 2);
        ExpectVec3(bg->localScale(), {1, 1, 1}, "shown");
        EXPECT_FLOAT_EQ(group->alpha(), 1.0f);

        a->Hide();
        host.Step(Frames(a->duration()));
        ExpectVec3(bg->localScale(), {0, 0, 0}, "hidden");
        EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
        EXPECT_FALSE(a->gameObject()->activeSelf());
    }
}

TEST_F(PopupManagerTest, AShowDuringTheHideKeepsThePopupOpen) {
    TestPopup* a = Show("A");
    host.Step(Frames(0.3) + 1);
    a->Hide();
    host.Step(5);
    a->Init();
    // Long enough for both the interrupted hide and the new show to end. A hide that was still
    // running would turn the popup inactive within this time.
    host.Step(2 * Frames(0.3));
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_FALSE(a->hiding());
    ExpectVec3(a->transform()->Find("bg")->localScale(), {1, 1, 1}, "shown");
    EXPECT_FLOAT_EQ(a->gameObject()->GetComponent<CanvasGroup>()->alpha(), 1.0f);
    // The hide had moved the close mask over the content, so this also checks that Init puts it
    // back at the bottom.
    EXPECT_EQ(ChildNames(a->transform()), (std::vector<std::string>{"MaskClose", "Mask", "bg"}));
}

TEST_F(PopupManagerTest, OnlyAPopupWithABackgroundGetsAnAlphaGroupAndListenersRunAtStart) {
    TestPopup* a = Show("A");
    TestPopup* plain = Show("Plain");
    EXPECT_NE(a->gameObject()->GetComponent<CanvasGroup>(), nullptr);
    EXPECT_EQ(plain->gameObject()->GetComponent<CanvasGroup>(), nullptr);
    EXPECT_EQ(a->added, 0);
    host.Step(1);
    EXPECT_EQ(a->added, 1);
    EXPECT_EQ(plain->added, 1);
}

}  // namespace
