// The game driven by text: builds the game scene on the deterministic host and carries out the
// sim's commands on it the way a finger and the game screen would (taps through the touch field
// and the ray cast, the screen's buttons through the controller's operations), answering each
// with one JSON object.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/sim/CommandParser.h"
#include "app/sim/SimOptions.h"
#include "platform/engine/base/Json.h"
#include "platform/engine/base/Math.h"
#include "platform/engine/scene/Host.h"

class PreferenceStore;

class AdNetwork;

namespace Colvane::Gameplay {
class Gameplay;
namespace Water {
class Collections;
}
}  // namespace Colvane::Gameplay

namespace Brimly::Sim {

// Timing of a tap: the press is queued and one frame runs, in whose input phase the touch
// field reports it and the controller handles it; then the release is queued and a second
// frame runs. A tap so advances game time by two frames, and its effects start at the time of
// the first of them (pressTime()).
//
// One simulator at a time: it owns the current engine and the current preference store while
// it lives.
class Simulator {
  public:
    static constexpr const char* kSceneName = "SampleScene";
    // Game time `settle` waits at most.
    static constexpr double kSettleLimit = 120.0;
    // The finger the sim taps with.
    static constexpr int kPointerId = 0;

    // Installs the preference store (`store` when given, else the options' file store or a
    // memory store), seeds the shared random generator, builds the game scene with the options'
    // level table and level, and restores the previous store when destroyed. Bad outside input
    // named by the options (an unreadable, bad or empty level table, a level outside the table)
    // gives nothing and one line in `error`; nothing is written to the store then. A data
    // folder that cannot be written is the file store's to report; the run goes on in memory.
    static std::unique_ptr<Simulator> Create(const SimOptions& options, std::string& error,
                                             std::shared_ptr<PreferenceStore> store = nullptr);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Carries out one command and answers it: {"ok":true} (with "settled":false for a settle
    // that ran out of time), the state object for `state`, {"x":..,"y":..} for `where` (the
    // screen pixels a tap on the tube uses, origin bottom left), {"ok":false,"error":...} for a
    // command that cannot be carried out (then nothing changed).
    Json Execute(const Command& command);

    // ---- the operations behind the commands ----

    // Throws std::out_of_range for an index outside the controller's tube list.
    void Tap(int index);
    void TapXY(double x, double y);
    // Frames of the host's step until `seconds` of game time have passed (rounded up).
    void Wait(double seconds);
    // Steps until Settled(), at most kSettleLimit seconds; answers whether it settled.
    bool Settle();
    // The screen's buttons. The sim has no ad network: every video it would ask for is
    // watched (add-tube adds at once; undo with no free step left refills the allowance).
    // Answers "" when the button acted, else why it did nothing (then nothing changed): a tube
    // lifted or moving (reset, undo, add-tube), the level won (undo, add-tube), nothing to undo,
    // every slot taken (add-tube).
    std::string Press(Button button);
    Json State() const;

    // One frame of the host's step; runs the frame observer afterwards.
    void StepFrame();
    // Called after every frame the simulator runs (tests check invariants there).
    void OnFrame(std::function<void()> observer) { observer_ = std::move(observer); }
    // What `shot [FILE]` does: draws the frame as it stands and answers like any command. Without
    // one (plain `brimly sim`, which draws nothing) `shot` is refused.
    using ShotHandler = std::function<Json(const std::string& path)>;
    void OnShot(ShotHandler handler) { shot_ = std::move(handler); }

    // No pour in flight (the controller can act) and no tube busy, except a selected tube
    // that has finished rising.
    bool Settled() const;
    int TubeCount() const;
    // Each tube's colour ids, bottom first, in the controller's order.
    std::vector<std::vector<int>> Tubes() const;
    int Selected() const;  // -1 when none
    bool Won() const;
    // The extra-tube button's hint is showing (no untried pour left).
    bool Hint() const;
    // Where a tap on tube `index` lands: its collider's centre seen by the main camera.
    Vector2 ScreenPointOf(int index) const;

    double time() const;
    // Game time of the frame in which the latest tap's press was handled.
    double pressTime() const { return pressTime_; }
    Host& host() { return *host_; }
    Colvane::Gameplay::Gameplay& gameplay() const;

  private:
    explicit Simulator(std::shared_ptr<PreferenceStore> store);
    bool Setup(const SimOptions& options, std::string& error);
    Colvane::Gameplay::Water::Collections* TubeAt(int index) const;
    void Press(Vector2 position);

    // The house ad network as ads.json in the data folder sets it, for this run only.
    void InstallAds(const SimOptions& options);

    std::shared_ptr<PreferenceStore> store_;
    std::shared_ptr<PreferenceStore> previousStore_;
    bool adsInstalled_ = false;
    std::shared_ptr<AdNetwork> previousAds_;
    std::string previousAppKey_;
    // Torn down before the previous store comes back, so the scene's last words reach ours.
    std::unique_ptr<Host> host_;
    std::function<void()> observer_;
    ShotHandler shot_;
    double pressTime_ = 0;
};

}  // namespace Brimly::Sim
