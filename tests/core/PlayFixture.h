// A game scene under the fixed-step host with a level table of the test's own, and taps that
// go the real way in: pointer events, the touch field, the camera's ray and the tubes'
// colliders.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/SampleScene.h"
#include "core/Gameplay.h"
#include "levels/DataManager.h"
#include "levels/table/LevelTable.h"
#include "platform/engine/input/Host.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/storage/PreferenceStore.h"
#include "platform/engine/tasks/Time.h"
#include "screens/GameplayUI.h"
#include "services/Vibration.h"

class PlayFixture : public ::testing::Test {
  protected:
    // One list per tube, bottom layer first; empty tubes last (the table's own rule).
    using Level = std::vector<std::vector<int>>;
    using Tube = Colvane::Gameplay::Water::Collections;

    ~PlayFixture() override { Vibration::SetDevice({}); }

    // Where the stored record's tutorial stands: finished, unless a test of the tutorial says
    // otherwise, so that the authored steps hold no tube of a first level still.
    static constexpr int kTutorialFinished = 99;
    int tutorialsIndex = kTutorialFinished;
    // Takes the authored step objects away before the first frame, for tests that bring their
    // own (or none).
    bool withoutAuthoredSteps = false;
    // The authored win effects put 1.5 s before the win screen; tests of the win's timing
    // start without them and bring their own.
    bool withAuthoredWinEffects = false;

    // Builds the scene with `levels` as its table, on level index `current`, and runs the
    // first frame, in which the controller builds the level.
    void Play(const std::vector<Level>& levels, int current = 0) {
        PreferenceStore::SetCurrent(nullptr);
        // The record is read when the scene comes to life, as it is in the game.
        PreferenceStore::Current().SetString(
            DataManager::UserDataKey, "{\"CurrentLevel\":" + std::to_string(current) +
                                          ",\"TutorialsIndex\":" + std::to_string(tutorialsIndex) +
                                          "}");
        Brimly::Content::SampleScene::Register();
        Vibration::SetDevice([this](int ms) { pulses.push_back(ms); });
        host.reset();  // one engine at a time: its DataManager is the one that counts
        host = std::make_unique<Host>(Brimly::Content::SampleScene::kName);
        DataManager* data = DataManager::Instance();
        std::vector<LevelDataSave> table;
        for (const Level& level : levels) table.push_back(LevelDataSave::FromColorLists(level));
        data->levelDataJson = LevelTable::Write(table);
        data->LoadLevelData();
        data->userData.CurrentLevel = current;
        if (withoutAuthoredSteps) ui().tutorials->tutorials.clear();
        if (!withAuthoredWinEffects) ui().winEffects.clear();
        host->Step();
    }

    Colvane::Gameplay::Gameplay& game() { return *Colvane::Gameplay::Gameplay::Instance(); }
    GameplayUI& ui() { return *GameplayUI::Instance(); }
    Tube& tube(int i) { return *game().collections.at(i); }
    int tubes() { return static_cast<int>(game().collections.size()); }

    // Where slot i (and the tube standing on it) is on the screen.
    Vector2 SlotOnScreen(int i) {
        const Vector3 p =
            Camera::main()->WorldToScreenPoint(game().spawnPositions.at(i)->position());
        return Vector2(p.x, p.y);
    }
    // A press in the next frame, and its release in the frame after: steps both frames.
    void TapAt(Vector2 screen) {
        host->PointerDown(0, screen);
        host->Step();
        host->PointerUp(0, screen);
        host->Step();
    }
    void Tap(int slot) { TapAt(SlotOnScreen(slot)); }
    void TapOutside() { TapAt(Vector2(540, 1860)); }
    // Taps `from`, then `to`; the pour tap is the last frame but one.
    void Pour(int from, int to) {
        Tap(from);
        Tap(to);
    }
    // Steps until no tube moves and the controller is ready again.
    void Settle() {
        ASSERT_TRUE(host->StepUntil(
            [this] { return !game().CheckAllCollections() && game().CanAction(); }, 2000));
    }

    Level Board() {
        Level board;
        for (int i = 0; i < tubes(); ++i) board.push_back(tube(i).GetCurrentState());
        return board;
    }
    static std::map<int, int> Counts(const Level& board) {
        std::map<int, int> counts;
        for (const auto& t : board)
            for (int id : t) ++counts[id];
        return counts;
    }
    bool HintShown() { return ui().addCollectionTut->activeSelf(); }

    std::unique_ptr<Host> host;
    std::vector<int> pulses;
};
