// The bulb of the top bar over the real scene: it asks the H key's hint (the source lifted, the
// target pulsing), shows only while a hint can be asked, and shakes on a board with no way
// through.
#include "core/Hint.h"
#include "core/HintKey.h"
#include "platform/engine/scene/RectTransform.h"
#include "platform/engine/ui/Canvas.h"
#include "screens/ScreenFixture.h"

namespace {

using Colvane::Gameplay::Hint;
using Colvane::Gameplay::HintAnswer;
using Colvane::Gameplay::HintKey;

// Two colours crossed and a spare tube: three pours to win.
const std::vector<std::vector<int>> kCrossed{{0, 0, 1, 1}, {1, 1, 0, 0}, {}};
// One pour on offer (3 onto 2), after which nothing can move.
const std::vector<std::vector<int>> kDeadEnd{{1, 1, 2, 1}, {2, 2, 1, 2}, {3, 3, 4}, {5, 4}};

class HintButton : public ScreenFixture {
  protected:
    bool BulbShown() { return ui().hintButton->activeInHierarchy(); }
    // The bulb as a finger presses it: through the event system at its centre.
    void PressBulb() {
        Canvas::UpdateAllLayouts();
        const auto corners = ui().hintButton->rectTransform()->GetWorldCorners();
        const Vector3 c = (corners[0] + corners[2]) * 0.5f;
        TapAt(Vector2(c.x, c.y));
    }
    int Lifted() {
        for (int i = 0; i < tubes(); ++i)
            if (game().currentCollection.Get() == &tube(i)) return i;
        return -1;
    }
};

TEST_F(HintButton, DoesWhatTheKeyDoesUntilTheLevelIsWon) {
    Open({kCrossed, kCrossed});
    int pours = 0;
    while (!game().isWin && pours < 5) {
        ASSERT_TRUE(BulbShown());
        const HintAnswer hint = Hint::For(game().CurrentBoard());
        ASSERT_TRUE(hint.found);
        const Vector3 rest = tube(hint.to).transform()->localScale();
        PressBulb();
        host->Step();
        EXPECT_EQ(Lifted(), hint.from);
        EXPECT_GT(tube(hint.to).transform()->localScale().x, rest.x);  // the target pulses
        Tap(hint.to);
        EXPECT_FALSE(BulbShown()) << "hidden while the pour runs";
        Settle();
        ++pours;
    }
    EXPECT_TRUE(game().isWin);
    EXPECT_EQ(pours, 3);
    EXPECT_FALSE(BulbShown()) << "hidden after the win";
    host->Advance(5);
    EXPECT_FALSE(BulbShown());
    ui().OnNextLevel();
    host->Step();
    EXPECT_TRUE(BulbShown()) << "back on the next level";
}

// A lift or a put-down alone keeps the bulb; every popup hides it until it closes.
TEST_F(HintButton, HiddenWhileAPopupIsUpNotWhileATubeIsInTheHand) {
    Open({kCrossed});
    Tap(0);
    EXPECT_TRUE(BulbShown());
    Tap(0);
    EXPECT_TRUE(BulbShown());
    Settle();
    struct Case {
        const char* name;
        void (*open)(GameplayUI&);
        void (*close)(GameplayUI&);
    };
    const Case cases[] = {
        {"settings", [](GameplayUI& ui) { ui.OnSetting(); },
         [](GameplayUI& ui) { ui.OffSetting(); }},
        {"video missing", [](GameplayUI& ui) { ui.OnAddCollection(); },
         [](GameplayUI& ui) { ui.CloseAllPopup(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open(ui());
        host->Step();
        EXPECT_FALSE(BulbShown());
        c.close(ui());
        host->Step();
        EXPECT_TRUE(BulbShown());
    }
    Press(KeyCode::Escape);  // the quit prompt
    EXPECT_FALSE(BulbShown());
    Press(KeyCode::Escape);
    EXPECT_TRUE(BulbShown());
}

// No way through: nothing is lifted, the bulb swings to both sides and comes back to its place.
TEST_F(HintButton, ShakesWhenTheBoardHasNoWayThrough) {
    Open({kDeadEnd});
    Pour(3, 2);
    Settle();
    ASSERT_EQ(Hint::For(game().CurrentBoard()).why, "no solution without an undo or an extra tube");
    RectTransform* rect = ui().hintButton->rectTransform();
    const Vector2 rest = rect->anchoredPosition();
    PressBulb();
    EXPECT_EQ(Lifted(), -1);
    float left = 0, right = 0;
    for (int f = 0; f < 40; ++f) {
        host->Step();
        left = std::min(left, rect->anchoredPosition().x - rest.x);
        right = std::max(right, rect->anchoredPosition().x - rest.x);
    }
    EXPECT_NEAR(left, -GameplayUI::kHintShake, 0.5f);
    EXPECT_NEAR(right, GameplayUI::kHintShake, 0.5f);
    EXPECT_EQ(rect->anchoredPosition(), rest);
}

}  // namespace
