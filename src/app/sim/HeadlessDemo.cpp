// The headless demonstration: the game scene on the deterministic host, in memory only (the
// player's files are not touched), playing the hint's pours through real taps.
#include "app/sim/HeadlessDemo.h"

#include <cstdio>
#include <exception>

#include "app/sim/Simulator.h"
#include "platform/engine/storage/MemoryPreferenceStore.h"

namespace Brimly::Sim {

namespace {

constexpr const char* kPrefix = "brimly demo (headless): ";

}  // namespace

HeadlessDemo::Result HeadlessDemo::Play() {
    Result result;
    SimOptions options;
    options.seed = 1;
    std::string error;
    auto sim = Simulator::Create(options, error, std::make_shared<MemoryPreferenceStore>());
    if (!sim) {
        result.stopped = "could not start the game scene: " + error;
        return result;
    }
    // Level after level from the first, each by the hint's pours (which keep to what the
    // tutorial allows, as a player must), until the time is up.
    const double start = sim->time();
    const auto elapsed = [&] { return sim->time() - start; };
    result.firstTubes = sim->TubeCount();
    while (elapsed() < kPlaySeconds) {
        if (sim->Won()) {
            ++result.won;
            // The next button is tapped once the win screen shows it.
            while (elapsed() < kPlaySeconds && !sim->Press(Button::Next).empty()) sim->Wait(0.1);
            continue;
        }
        const Json hint = sim->HintAnswer();
        if (!hint.Contains("from")) {
            if (sim->Won()) continue;  // the last pour settled into the win
            result.stopped = "no hint on level " + std::to_string(result.won + 1) + ": " +
                             hint.GetString("why", "");
            break;
        }
        if (elapsed() >= kPlaySeconds) break;
        sim->Tap(hint.GetInt("from", -1));
        sim->Tap(hint.GetInt("to", -1));
        ++result.pours;
    }
    sim->Settle();
    result.seconds = elapsed();
    return result;
}

std::string HeadlessDemo::Run() noexcept {
    try {
        const Result r = Play();
        if (!r.stopped.empty())
            return std::string(kPrefix) + "the demonstration stopped: " + r.stopped;
        char line[256];
        std::snprintf(line, sizeof line,
                      "built %s, started on level 1 (%d tubes) and made %d of the hint's pours "
                      "in %.2f s of game time: %d level%s won",
                      Simulator::kSceneName, r.firstTubes, r.pours, r.seconds, r.won,
                      r.won == 1 ? "" : "s");
        return kPrefix + std::string(line);
    } catch (const std::exception& e) {
        return std::string(kPrefix) + "the demonstration stopped: " + e.what();
    } catch (...) {
        return std::string(kPrefix) + "the demonstration stopped on an unknown fault";
    }
}

}  // namespace Brimly::Sim
