// The window's start-up on the deterministic host: the game opens on the loading scene, and the
// game scene it hands over to brings the keys the window reads.
#include <gtest/gtest.h>

#include <string>

#include "app/front/Play.h"
#include "app/sim/SimOptions.h"
#include "app/sim/Simulator.h"
#include "core/Gameplay.h"
#include "core/HintKey.h"
#include "platform/engine/input/Host.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/scene/GameObject.h"

namespace {

using Brimly::Sim::SimOptions;
using Brimly::Sim::Simulator;

// The H key is the game scene's own, so the window, the browser and the sim all have it once.
TEST(Play, TheGameSceneBringsOneHintKeyAfterTheLoadingScene) {
    SimOptions options;
    options.seed = 1;
    options.start = SimOptions::Start::Loading;
    options.level = 4;  // past the tutorial
    std::string error;
    auto sim = Simulator::Create(options, error);
    ASSERT_TRUE(sim) << error;
    while (!Colvane::Gameplay::Gameplay::Instance()) {
        ASSERT_LT(sim->time(), 10.0) << "the loading scene never handed over";
        sim->StepFrame();
    }
    const auto keys = GameObject::FindObjectsOfType<Colvane::Gameplay::HintKey>();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_TRUE(keys[0]->isActiveAndEnabled());
}

}  // namespace
