// The tutorial backdrop: which look shows, what the bus hears, and where the hole opens.
#include <gtest/gtest.h>

#include <vector>

#include "common/Events.h"
#include "common/Server.h"
#include "platform/engine/input/Host.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/RectTransform.h"
#include "screens/MaskTutorials.h"

namespace {

class MaskTutorialsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameObject* go = GameObject::Create("Mask");
        mask = go->AddComponent<MaskTutorials>();
        mask->objDefaultBG = GameObject::Create("Default", go->transform());
        mask->objHoleBG = GameObject::Create("HoleBG", go->transform());
        mask->objHoleBG->SetActive(false);
        Game::Common::Server::Get<OnOpacityMaskChanged>()->AddListener(listener);
    }
    void TearDown() override {
        Game::Common::Server::Get<OnOpacityMaskChanged>()->RemoveListener(listener);
    }

    Host host;
    MaskTutorials* mask = nullptr;
    std::vector<bool> heard;
    Action<bool> listener{[this](bool opaque) { heard.push_back(opaque); }};
};

TEST_F(MaskTutorialsTest, EachLookShowsOneBackdropAndTellsTheBus) {
    mask->ShowBG(TutorialBGType::Hole, nullptr);
    EXPECT_FALSE(mask->objDefaultBG->activeSelf());
    EXPECT_TRUE(mask->objHoleBG->activeSelf());
    mask->ShowBG(TutorialBGType::Default, nullptr);
    EXPECT_TRUE(mask->objDefaultBG->activeSelf());
    EXPECT_FALSE(mask->objHoleBG->activeSelf());
    // A value outside the two counts as the plain look.
    mask->ShowBG(static_cast<TutorialBGType>(7), nullptr);
    EXPECT_TRUE(mask->objDefaultBG->activeSelf());
    EXPECT_EQ(heard, (std::vector<bool>{false, true, true}));
}

// The hole grows from nothing to 2.5 in half a second, `size` above the parent, at z 0 in the
// world, and in its canvas's plane when it is a layout rectangle.
TEST_F(MaskTutorialsTest, TheHoleOpensAboveTheParent) {
    for (bool onCanvas : {false, true}) {
        SCOPED_TRACE(onCanvas ? "rect" : "plain");
        GameObject* canvas = GameObject::CreateUI("Canvas");
        canvas->transform()->position(Vector3(0, 0, 5));
        GameObject* hole = onCanvas ? GameObject::CreateUI("Hole", canvas->transform())
                                    : GameObject::Create("Hole");
        mask->objHole = hole;
        GameObject* target = GameObject::Create("Target");
        target->transform()->position(Vector3(1.5f, -2.0f, 9.0f));
        mask->size = 0.25f;
        mask->ShowBG(TutorialBGType::Hole, target->transform());
        EXPECT_EQ(hole->transform()->localScale(), Vector3::zero());
        const Vector3 local = hole->transform()->localPosition();
        EXPECT_FLOAT_EQ(local.x, 1.5f);
        EXPECT_FLOAT_EQ(local.y, -1.75f);
        EXPECT_FLOAT_EQ(onCanvas ? local.z : hole->transform()->position().z, 0.0f);
        host.Advance(MaskTutorials::kHoleSeconds);
        EXPECT_EQ(hole->transform()->localScale(), Vector3::one() * MaskTutorials::kHoleScale);
    }
}

}  // namespace
