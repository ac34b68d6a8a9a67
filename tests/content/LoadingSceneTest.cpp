// The authored loading scene: its bar is the loading screen's, the social start-up and the
// reminders are placed there, and it opens the game scene; every picture it and the game's
// first screen draw is one the build paints and ships.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/LoadingScene.h"
#include "content/SampleScene.h"
#include "content/ShippedPictures.h"
#include "platform/engine/input/Host.h"
#include "platform/engine/render/DrawList.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/storage/PreferenceStore.h"
#include "platform/engine/ui/Image.h"
#include "screens/GameplayUI.h"
#include "screens/UILoading.h"
#include "services/FacebookManager.h"
#include "services/PushNotification.h"

namespace {

// Runs the loading scene in a host and looks at it at chosen moments: its objects at the start, a
// partly filled bar at 1.5 s, the game scene in its place by 3.5 s. The second test stops once in
// each scene and collects the drawn pictures that are not shipped, passing when that set is empty.
// Both register the game scene before the host opens the loading scene, which later switches to
// it.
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
    // The game's screen must not exist while the bar is still filling; it comes with the scene
    // change.
    EXPECT_EQ(GameplayUI::Instance(), nullptr);
    host.Advance(2.0);
    EXPECT_EQ(SceneManager::GetActiveScene().name, Brimly::Content::SampleScene::kName);
    EXPECT_NE(GameplayUI::Instance(), nullptr);
}

// The names of the pictures drawn now that are not among those the build ships.
std::set<std::string> NotShipped() {
    // Textures are compared by address, not by name, so a picture painted separately under a
    // shipped name still counts as missing.
    std::set<const Texture2D*> shipped;
    for (const auto& sprite : Brimly::Content::ShippedPictures::All())
        shipped.insert(sprite->texture().get());
    std::set<std::string> missing;
    auto check = [&](const std::shared_ptr<Sprite>& sprite) {
        // An item without a sprite has no picture to look up and is passed over.
        if (sprite && !shipped.contains(sprite->texture().get()))
            missing.insert(sprite->texture()->name());
    };
    const DrawList list = DrawList::Build();
    int drawn = 0;
    for (const auto& camera : list.cameras)
        for (const auto& item : camera.items)
            if (const SpriteRenderer* r = item.sprite()) check(r->sprite()), ++drawn;
    for (const auto& item : list.canvas)
        if (const auto* image = dynamic_cast<const Image*>(item.graphic))
            check(image->sprite()), ++drawn;
    // A screen that draws next to nothing would pass with an empty set, so fewer than five items
    // adds an entry of its own and fails the comparison.
    if (drawn < 5) missing.insert("(only " + std::to_string(drawn) + " pictures drawn)");
    return missing;
}

TEST(LoadingSceneTest, TheFirstScreensDrawOnlyPicturesTheBuildShips) {
    PreferenceStore::SetCurrent(nullptr);
    Brimly::Content::SampleScene::Register();
    Host host(Brimly::Content::LoadingScene::kName);
    host.Advance(0.1);
    EXPECT_EQ(NotShipped(), std::set<std::string>{}) << "the loading screen";
    // Brings the total to 3.6 s, by when the game scene has opened.
    host.Advance(3.5);
    ASSERT_NE(GameplayUI::Instance(), nullptr);
    EXPECT_EQ(NotShipped(), std::set<std::string>{}) << "the first level with its tutorial";
}

}  // namespace
