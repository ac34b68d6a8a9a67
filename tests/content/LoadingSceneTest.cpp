// The authored loading scene: its bar is the loading screen's, the social start-up and the
// reminders are placed there, and it opens the game scene.
#include <gtest/gtest.h>

#include "content/LoadingScene.h"
#include "content/SampleScene.h"
#include "platform/engine/input/Host.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/storage/PreferenceStore.h"
#include "platform/engine/ui/Image.h"
#include "screens/GameplayUI.h"
#include "screens/UILoading.h"
#include "services/FacebookManager.h"
#include "services/PushNotification.h"

namespace {

TEST(LoadingSceneTest, ShowsTheBarAndOpensTheGameScene) {
    PreferenceStore::SetCurrent(nullptr);
    Brimly::Content::SampleScene::Register();
    Host host(Brimly::Content::LoadingScene::kName);
    ASSERT_NE(GameObject::Find("UILoading"), nullptr);
    EXPECT_NE(GameObject::Find("UILoading")->GetComponent<UILoading>(), nullptr);
    GameObject* bar = GameObject::Find("ProgressBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetComponent<Image>()->type(), Image::Type::Filled);
    EXPECT_NE(GameObject::Find("PushNotification")->GetComponent<Game::Common::PushNotification>(),
              nullptr);
    EXPECT_NE(GameObject::FindObjectOfType<Game::Common::FacebookManager>(), nullptr);
    host.Advance(1.5);
    const float filled = bar->GetComponent<Image>()->fillAmount();
    EXPECT_GT(filled, 0.0f);
    EXPECT_LT(filled, 1.0f);
    EXPECT_EQ(GameplayUI::Instance(), nullptr);
    host.Advance(2.0);
    EXPECT_EQ(SceneManager::GetActiveScene().name, Brimly::Content::SampleScene::kName);
    EXPECT_NE(GameplayUI::Instance(), nullptr);
}

}  // namespace
