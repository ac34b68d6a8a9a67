// The window's own additions to the game's start-up, on the deterministic host: the game opens on
// the loading scene, so what the window adds must be there before the tubes and outlast the switch.
#include <gtest/gtest.h>

#include <string>

#include "app/front/Play.h"
#include "app/sim/SimOptions.h"
#include "app/sim/Simulator.h"
#include "core/Gameplay.h"
#include "core/HintKey.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Host.h"

namespace {

using Brimly::Sim::SimOptions;
using Brimly::Sim::Simulator;

TEST(Play, TheHintKeyIsAddedBeforeTheTubesAndOutlastsTheLoadingScene) {
    SimOptions options;
    options.seed = 1;
    options.start = SimOptions::Start::Loading;
    options.level = 4;  // past the tutorial
    std::string error;
    auto sim = Simulator::Create(options, error);
    ASSERT_TRUE(sim) << error;
    Brimly::Front::Play::AddKeys();
    while (!Colvane::Gameplay::Gameplay::Instance()) {
        ASSERT_LT(sim->time(), 10.0) << "the loading scene never handed over";
        sim->StepFrame();
    }
    GameObject* keys = GameObject::Find("HintKey");
    ASSERT_TRUE(keys) << "the key outlasts the loading scene";
    auto* key = keys->GetComponent<Colvane::Gameplay::HintKey>();
    ASSERT_TRUE(key);
    EXPECT_TRUE(key->isActiveAndEnabled());
}

}  // namespace
