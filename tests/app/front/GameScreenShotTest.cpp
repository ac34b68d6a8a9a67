// Pictures of the authored game screen drawn the way `brimly shot` draws them, probed where
// the scene puts things: an open popup dims the board and the buttons behind it, and the
// settings tiles (sound, vibration, symbols) show the look of their switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/sim/Simulator.h"
#include "content/GamePopups.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/RectTransform.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/TextLayout.h"
#include "support/GameShot.h"

namespace {

using Brimly::Sim::Simulator;

struct Rgb {
    int r = 0, g = 0, b = 0;
};

class GameScreenShot : public Brimly::Support::GameShot {
  protected:
    // Past the tutorial, with a full row of tubes.
    void SetUp() override { Start(4, 1080, 1920); }

    // Pixel at a screen point (origin bottom left, as the engine counts).
    Rgb At(Vector2 p) const {
        const int x = std::clamp(static_cast<int>(p.x), 0, picture_.width - 1);
        const int y =
            std::clamp(picture_.height - 1 - static_cast<int>(p.y), 0, picture_.height - 1);
        const std::uint8_t* px =
            &picture_.rgba[(static_cast<std::size_t>(y) * picture_.width + x) * 4];
        return {px[0], px[1], px[2]};
    }
    // A point of the object's screen rectangle: (0,0) its lower left, (1,1) its upper right.
    static Vector2 PointOf(const std::string& name, Vector2 at) {
        GameObject* go = GameObject::Find(name);
        EXPECT_NE(go, nullptr) << name;
        if (!go) return {};
        const auto c = go->rectTransform()->GetWorldCorners();
        return {c[0].x + (c[2].x - c[0].x) * at.x, c[0].y + (c[2].y - c[0].y) * at.y};
    }
};

TEST_F(GameScreenShot, AnOpenPopupDimsTheBoardAndTheButtons) {
    // A tube's liquid at the left edge of the board (outside the popup's card), the undo
    // button's face, the backdrop under the level label.
    const Vector2 points[] = {sim_->ScreenPointOf(0) + Vector2(-20, -60),
                              PointOf("BtnUndo", {0.2f, 0.2f}), Vector2(60, 1700)};
    Draw();
    Rgb before[3];
    for (int i = 0; i < 3; ++i) before[i] = At(points[i]);
    Press("BtnSetting");
    GameObject* popup = GameObject::Find("PopupSeting");
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->transform()->Find("Mask"), nullptr) << "the mask is under the popup";
    Draw();
    const Color mask = Brimly::Content::GamePopups::kMaskColor;
    for (int i = 0; i < 3; ++i) {
        const Rgb now = At(points[i]);
        SCOPED_TRACE("point " + std::to_string(i));
        EXPECT_GT(before[i].r + before[i].g + before[i].b, 90) << "too dark to tell";
        // Blended over by the mask's colour at its alpha.
        const std::pair<int, int> channels[] = {
            {before[i].r, now.r}, {before[i].g, now.g}, {before[i].b, now.b}};
        const float maskChannel[] = {mask.r, mask.g, mask.b};
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(channels[k].second,
                        channels[k].first * (1.0f - mask.a) + 255.0f * maskChannel[k] * mask.a, 4)
                << "channel " << k;
    }
}

// The tile's corner shows the switch's look: green while on, grey while off.
TEST_F(GameScreenShot, SwitchTilesShowTheirSwitch) {
    Press("BtnSetting");
    // Sound and vibration start on, symbols off.
    for (const auto& [tile, first] : {std::pair{"BtnSound", true}, std::pair{"BtnVibrate", true},
                                      std::pair{"BtnSymbols", false}}) {
        const std::string path = tile;
        const Vector2 corner = PointOf(path, {0.1f, 0.5f});
        for (bool on : {first, !first, first}) {
            SCOPED_TRACE(std::string(tile) + (on ? " on" : " off"));
            Draw();
            const Rgb px = At(corner);
            if (on) {
                EXPECT_GT(px.g, px.r + 60) << "green";
            } else {
                EXPECT_LT(std::abs(px.r - px.g), 30) << "grey";
                EXPECT_GT(px.b, px.r);
            }
            Press(path);
        }
    }
}

}  // namespace
