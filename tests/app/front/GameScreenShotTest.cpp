// Pictures of the authored game screen drawn the way `brimly shot` draws them, probed where
// the scene puts things: an open popup dims the board and the buttons behind it, the settings
// tiles (sound, vibration, symbols) show the look of their switch, and no popup's card shows a
// seam between the pieces it is drawn in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "app/sim/CommandParser.h"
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

// The longest straight run of pixels each well darker than its two neighbours across the run
// while those are light (a card's face): what a piece of a sliced card drawn a pixel short of
// the next leaves, the dimmed screen under the card showing through.
int LongestSeam(const Brimly::Sdl::Picture& p) {
    auto sum = [&](int x, int y) {
        const std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
        return px[0] + px[1] + px[2];
    };
    auto seam = [&](int a, int at, int b) {
        constexpr int kLight = 600, kDrop = 60;
        return std::min(a, b) >= kLight && std::abs(a - b) < kDrop && at <= std::min(a, b) - kDrop;
    };
    int longest = 0;
    for (int y = 1; y + 1 < p.height; ++y)
        for (int x = 0, run = 0; x < p.width; ++x) {
            run = seam(sum(x, y - 1), sum(x, y), sum(x, y + 1)) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    for (int x = 1; x + 1 < p.width; ++x)
        for (int y = 0, run = 0; y < p.height; ++y) {
            run = seam(sum(x - 1, y), sum(x, y), sum(x + 1, y)) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    return longest;
}

struct PopupCase {
    const char* name;
    int level, width, height;
    const char* script;  // `brimly sim` lines that open the popup
};

class PopupSeams : public Brimly::Support::GameShot,
                   public ::testing::WithParamInterface<PopupCase> {};

// A phone held sideways, or a small one, puts the pieces of a card between pixels, where the
// software renderer's copy of the card's middle and the triangles round it must still meet.
TEST_P(PopupSeams, TheCardIsWhole) {
    const PopupCase& c = GetParam();
    Start(c.level, c.width, c.height);
    const std::string_view script = c.script;
    for (std::size_t at = 0; at < script.size();) {
        const std::size_t end = std::min(script.find('\n', at), script.size());
        const auto line = Brimly::Sim::CommandParser::Parse(script.substr(at, end - at));
        ASSERT_EQ(line.status, Brimly::Sim::ParsedLine::Status::Ok) << line.error;
        sim_->Execute(line.command);
        at = end + 1;
    }
    Draw();
    // Short runs are letters' strokes; a seam runs along a whole side of the card.
    EXPECT_LT(LongestSeam(picture_), 10);
    // The probe sees a card at all: its light face is in the picture.
    int light = 0;
    for (std::size_t i = 0; i < picture_.rgba.size(); i += 4)
        light += picture_.rgba[i] + picture_.rgba[i + 1] + picture_.rgba[i + 2] >= 600;
    EXPECT_GT(light, c.width * c.height / 50);
}

INSTANTIATE_TEST_SUITE_P(
    Cards, PopupSeams,
    ::testing::Values(PopupCase{"Settings", 4, 844, 390, "press settings\nwait 0.5"},
                      PopupCase{"Quit", 4, 844, 390, "back\nwait 0.5"},
                      PopupCase{"Rate", 13, 844, 390, "level 14\nwait 0.5"},
                      PopupCase{"NoVideo", 4, 844, 390,
                                "ads video off\nads interstitial off\npress skip\nwait 0.5"},
                      PopupCase{"Won", 0, 844, 390, "tap 1\ntap 0\nwait 6"},
                      PopupCase{"QuitSmallPhone", 4, 320, 568, "back\nwait 0.5"},
                      PopupCase{"RateSmallPhone", 13, 320, 568, "level 14\nwait 0.5"}),
    [](const ::testing::TestParamInfo<PopupCase>& shown) { return std::string(shown.param.name); });

}  // namespace
