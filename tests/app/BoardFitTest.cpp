// The board fits every screen: on phones from 320 x 568 to 1440 x 3200 (9:16 to 9:21, some with
// a notch's safe area), landscape phones and desktop windows, every tube, at rest, lifted and
// in every frame of pours into the outer tubes of each row, lies inside the safe area with a
// margin and clear of the level label, the gear and the button row. Played through the sim on
// the shipped levels 3, 5 (with an added tube) and 255 (fourteen tubes); each tube's rectangle
// is the one `where` answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/sim/Simulator.h"
#include "core/Gameplay.h"
#include "core/water/Collections.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/RectTransform.h"

namespace {

using Brimly::Sim::Button;
using Brimly::Sim::Simulator;

struct ScreenCase {
    int width, height;
    // Insets of the safe area in pixels: left, top, right, bottom.
    float left = 0, top = 0, right = 0, bottom = 0;
};

std::string Name(const ScreenCase& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height) +
           (s.top + s.left > 0 ? "Notched" : "");
}

struct LevelCase {
    int index;  // from 0
    bool addTube;
    int tubes;
};

// The add-tube button, its video finished at once.
bool AddTube(Simulator& sim) {
    Brimly::Sim::Command press;
    press.kind = Brimly::Sim::CommandKind::Press;
    press.button = Button::AddTube;
    return sim.Execute(press).Dump().find("\"ok\":true") != std::string::npos;
}

constexpr LevelCase kLevels[] = {{2, false, 5}, {4, true, 6}, {254, false, 14}};

Rect ScreenRect(const char* name) {
    GameObject* go = GameObject::Find(name);
    if (!go || !go->rectTransform()) return Rect();
    const auto c = go->rectTransform()->GetWorldCorners();
    return Rect(c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y);
}

class BoardFit : public ::testing::TestWithParam<ScreenCase> {
  protected:
    void Start(const LevelCase& level) {
        const ScreenCase& s = GetParam();
        Brimly::Sim::SimOptions options;
        options.seed = 1;
        options.level = level.index;
        std::string error;
        sim_.reset();  // one engine at a time
        keepOut_.clear();
        sim_ = Simulator::Create(options, error);
        ASSERT_TRUE(sim_) << error;
        Screen::SetResolution(s.width, s.height);
        Screen::safeArea(Rect(s.left, s.bottom, static_cast<float>(s.width) - s.left - s.right,
                              static_cast<float>(s.height) - s.top - s.bottom));
        sim_->Wait(0.5);
        if (level.addTube) {
            ASSERT_TRUE(AddTube(*sim_));
            sim_->Wait(0.5);
        }
        ASSERT_EQ(sim_->TubeCount(), level.tubes);
        safe_ = Screen::safeArea();
        margin_ = 0.01f * static_cast<float>(std::min(s.width, s.height));
        for (const char* name :
             {"LevelPill", "BtnSetting", "BtnUndo", "BtnReset", "BtnAddCollection", "BtnSkip",
              "BtnUndoCaption", "BtnResetCaption", "BtnAddCollectionCaption", "BtnSkipCaption"}) {
            const Rect r = ScreenRect(name);
            ASSERT_GT(r.width, 0) << name;
            keepOut_.emplace_back(name, r);
        }
    }

    // Every tube now; `what` says which moment failed.
    void Check(const std::string& what) {
        for (int i = 0; i < sim_->TubeCount(); ++i) {
            const Rect b = sim_->ScreenBoundsOf(i);
            const std::string where =
                Name(GetParam()) + " " + what + ": tube " + std::to_string(i) + " at (" +
                std::to_string(b.xMin()) + ", " + std::to_string(b.yMin()) + ")-(" +
                std::to_string(b.xMax()) + ", " + std::to_string(b.yMax()) + ")";
            ASSERT_GT(b.width, 4) << where;
            ASSERT_TRUE(b.xMin() >= safe_.xMin() + margin_ && b.xMax() <= safe_.xMax() - margin_ &&
                        b.yMin() >= safe_.yMin() + margin_ && b.yMax() <= safe_.yMax() - margin_)
                << where << " is not inside the safe area with a margin";
            for (const auto& [name, r] : keepOut_)
                ASSERT_FALSE(b.Overlaps(r)) << where << " touches " << name;
        }
    }

    // Lifts each tube, checks, and puts it down again.
    void CheckLifted() {
        for (int i = 0; i < sim_->TubeCount(); ++i) {
            sim_->Tap(i);
            ASSERT_TRUE(sim_->Settle());
            if (sim_->Selected() != i) continue;  // a complete tube cannot be lifted
            Check("tube " + std::to_string(i) + " lifted");
            sim_->Tap(i);
            ASSERT_TRUE(sim_->Settle());
        }
    }

    // Pours into the leftmost and the rightmost tube of each row, where a pour is possible,
    // checking every other frame until all is still again.
    void CheckPours() {
        auto& g = sim_->gameplay();
        std::vector<int> targets;
        // Rows by height on screen, then their ends.
        std::vector<std::pair<float, int>> order;
        for (int i = 0; i < sim_->TubeCount(); ++i) order.emplace_back(sim_->ScreenPointOf(i).y, i);
        std::vector<std::vector<int>> rows;
        std::sort(order.begin(), order.end());
        for (const auto& [y, i] : order) {
            if (rows.empty() || std::abs(y - sim_->ScreenPointOf(rows.back().front()).y) > 2)
                rows.emplace_back();
            rows.back().push_back(i);
        }
        for (auto& row : rows) {
            std::sort(row.begin(), row.end(), [&](int a, int b) {
                return sim_->ScreenPointOf(a).x < sim_->ScreenPointOf(b).x;
            });
            targets.push_back(row.front());
            if (row.size() > 1) targets.push_back(row.back());
        }
        int poured = 0;
        for (int to : targets) {
            int from = -1;
            for (int i = 0; i < sim_->TubeCount() && from < 0; ++i)
                if (i != to && g.collections[static_cast<std::size_t>(i)]->PourCountInto(
                                   g.collections[static_cast<std::size_t>(to)].Get()) > 0)
                    from = i;
            if (from < 0) continue;
            sim_->Tap(from);
            sim_->Tap(to);
            for (int frame = 0; frame < 400 && !sim_->Settled(); ++frame) {
                sim_->StepFrame();
                if (frame % 2 == 0)
                    Check("pour " + std::to_string(from) + " into " + std::to_string(to) +
                          ", frame " + std::to_string(frame));
                if (HasFatalFailure()) return;
            }
            ASSERT_TRUE(sim_->Settle());
            ++poured;
        }
        EXPECT_GT(poured, 0) << "no pour was tried";
    }

    std::unique_ptr<Simulator> sim_;
    Rect safe_;
    float margin_ = 0;
    std::vector<std::pair<std::string, Rect>> keepOut_;
};

TEST_P(BoardFit, EveryTubeStaysInsideTheSafeAreaAndClearOfTheBars) {
    for (const LevelCase& level : kLevels) {
        SCOPED_TRACE("level " + std::to_string(level.index + 1));
        Start(level);
        if (HasFatalFailure()) return;
        Check("at rest");
        if (HasFatalFailure()) return;
        CheckLifted();
        if (HasFatalFailure()) return;
        CheckPours();
        if (HasFatalFailure()) return;
    }
}

// Rows stay even: six tubes on a phone are three and three, never five and one; a landscape
// screen puts them in one row.
TEST(BoardRows, AnAddedTubeKeepsTheRowsEvenAndTheTubesGlideThere) {
    for (const ScreenCase s : {ScreenCase{1080, 1920}, ScreenCase{1280, 720}}) {
        Brimly::Sim::SimOptions options;
        options.seed = 1;
        options.level = 4;
        std::string error;
        auto sim = Simulator::Create(options, error);
        ASSERT_TRUE(sim) << error;
        Screen::SetResolution(s.width, s.height);
        sim->Wait(0.5);
        std::vector<Vector2> before;
        for (int i = 0; i < sim->TubeCount(); ++i) before.push_back(sim->ScreenPointOf(i));
        ASSERT_TRUE(AddTube(*sim));
        // The press's own frames and one more: the tubes are on their way, not there.
        sim->StepFrame();
        std::vector<Vector2> after;
        for (int i = 0; i < sim->TubeCount(); ++i) after.push_back(sim->ScreenPointOf(i));
        sim->Wait(0.5);
        std::vector<Vector2> end;
        for (int i = 0; i < sim->TubeCount(); ++i) end.push_back(sim->ScreenPointOf(i));
        ASSERT_EQ(end.size(), 6u);
        std::vector<float> ys;
        for (const Vector2& p : end) ys.push_back(p.y);
        std::sort(ys.begin(), ys.end());
        const auto rows =
            static_cast<int>(std::unique(ys.begin(), ys.end(),
                                         [](float a, float b) { return std::abs(a - b) < 2; }) -
                             ys.begin());
        const bool portrait = s.height > s.width;
        EXPECT_EQ(rows, portrait ? 2 : 1) << Name(s);
        if (portrait) {
            int top = 0;
            for (const Vector2& p : end) top += p.y > (ys.front() + ys.back()) / 2 ? 1 : 0;
            EXPECT_EQ(top, 3) << "three above and three below";
            // Tube 0 went from the first row of five to the first of three: it moved, and not
            // in one jump.
            const float whole = (end[0] - before[0]).magnitude();
            const float first = (after[0] - before[0]).magnitude();
            EXPECT_GT(whole, 20) << Name(s);
            EXPECT_GT(first, 0.5f) << "on its way";
            EXPECT_LT(first, whole * 0.8f) << "jumped";
        }
    }
}

// The phone turned while the tubes glide to the rows of an added tube: each ends on its slot of
// the new screen, where a level started there with the tube added puts it.
TEST(BoardRows, APhoneTurnedDuringTheGlidePutsEveryTubeInItsNewPlace) {
    const auto played = [](bool turnMidway) {
        Brimly::Sim::SimOptions options;
        options.seed = 1;
        options.level = 4;
        std::string error;
        auto sim = Simulator::Create(options, error);
        EXPECT_TRUE(sim) << error;
        std::vector<Vector2> end;
        if (!sim) return end;
        Screen::SetResolution(turnMidway ? 1080 : 1920, turnMidway ? 1920 : 1080);
        sim->Wait(0.5);
        EXPECT_TRUE(AddTube(*sim));
        if (turnMidway) {
            sim->StepFrame();
            Screen::SetResolution(1920, 1080);
        }
        sim->Wait(1.0);
        for (int i = 0; i < sim->TubeCount(); ++i) end.push_back(sim->ScreenPointOf(i));
        return end;
    };
    const std::vector<Vector2> turned = played(true);
    const std::vector<Vector2> there = played(false);
    ASSERT_EQ(turned.size(), 6u);
    ASSERT_EQ(there.size(), 6u);
    for (std::size_t i = 0; i < turned.size(); ++i)
        EXPECT_LT((turned[i] - there[i]).magnitude(), 1.0f)
            << "tube " << i << " at (" << turned[i].x << ", " << turned[i].y << "), its place ("
            << there[i].x << ", " << there[i].y << ")";
}

// A level is laid out alike however it was entered: from the win card's Next, while the card
// hides the bars, and after Restart with the bars shown. A sideways phone lets its tubes grow
// with the free height, so there a layout made for the screen without its bars shows at once.
TEST(BoardRows, ALevelEnteredByNextStandsWhereItsRestartPutsIt) {
    for (const ScreenCase s :
         {ScreenCase{844, 390, 47, 0, 47, 21}, ScreenCase{1688, 780}, ScreenCase{1080, 1920}}) {
        SCOPED_TRACE(Name(s));
        Brimly::Sim::SimOptions options;
        options.seed = 1;
        options.level = 2;
        std::string error;
        auto sim = Simulator::Create(options, error);
        ASSERT_TRUE(sim) << error;
        Screen::SetResolution(s.width, s.height);
        Screen::safeArea(Rect(s.left, s.bottom, static_cast<float>(s.width) - s.left - s.right,
                              static_cast<float>(s.height) - s.top - s.bottom));
        sim->Wait(0.5);
        // Level 3 played to its end by the hint.
        for (int pour = 0; pour < 40 && !sim->Won(); ++pour) {
            const Json hint = sim->HintAnswer();
            ASSERT_TRUE(hint.Contains("from")) << hint.Dump();
            sim->Tap(hint.GetInt("from", -1));
            sim->Tap(hint.GetInt("to", -1));
            ASSERT_TRUE(sim->Settle());
        }
        ASSERT_TRUE(sim->Won());
        sim->Wait(5);
        ASSERT_EQ(sim->Press(Button::Next), "");
        sim->Wait(1);
        const auto bounds = [&] {
            std::vector<Rect> out;
            for (int i = 0; i < sim->TubeCount(); ++i) out.push_back(sim->ScreenBoundsOf(i));
            return out;
        };
        const std::vector<Rect> next = bounds();
        ASSERT_EQ(sim->Press(Button::Reset), "");
        sim->Wait(1);
        const std::vector<Rect> restarted = bounds();
        ASSERT_EQ(next.size(), restarted.size());
        ASSERT_FALSE(next.empty());
        for (std::size_t i = 0; i < next.size(); ++i) {
            const Rect a = next[i], b = restarted[i];
            EXPECT_TRUE(std::abs(a.xMin() - b.xMin()) < 1 && std::abs(a.yMin() - b.yMin()) < 1 &&
                        std::abs(a.width - b.width) < 1 && std::abs(a.height - b.height) < 1)
                << "tube " << i << " after Next (" << a.xMin() << ", " << a.yMin() << ") "
                << a.width << " x " << a.height << ", after Restart (" << b.xMin() << ", "
                << b.yMin() << ") " << b.width << " x " << b.height;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, BoardFit,
    ::testing::Values(ScreenCase{320, 568}, ScreenCase{360, 640}, ScreenCase{540, 960},
                      ScreenCase{720, 1280}, ScreenCase{1080, 1920},
                      ScreenCase{390, 844, 0, 47, 0, 34}, ScreenCase{1080, 2340, 0, 90, 0, 0},
                      ScreenCase{1080, 2400}, ScreenCase{1170, 2532, 0, 141, 0, 102},
                      ScreenCase{1440, 3200}, ScreenCase{1440, 3200, 0, 120, 0, 60},
                      ScreenCase{1080, 2520}, ScreenCase{844, 390, 47, 0, 47, 21},
                      ScreenCase{1280, 720}, ScreenCase{1920, 1080}),
    [](const ::testing::TestParamInfo<ScreenCase>& p) { return Name(p.param); });

}  // namespace
