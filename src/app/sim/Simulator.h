// The game driven by text: builds the game scene (or the loading scene that opens it) on the
// deterministic host and carries out the sim's commands on it the way a player and the phone
// would (taps on tubes through the touch field and the ray cast, taps on the screen's buttons
// through the event system, the back key, the application's pause), with the run's own platform
// services (house ads it can drive, analytics, social SDK, notifications), answering each
// command with one JSON object.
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
#include "platform/engine/input/Host.h"
#include "platform/sdk/AdSettings.h"

class PreferenceStore;

class AdNetwork;
class AnalyticsService;
class FileNotificationService;
class GameObject;
class HouseAdNetwork;
class LocalSocialSdk;
class NotificationService;
class SocialSdk;

namespace Colvane::Gameplay {
class Gameplay;
namespace Water {
class Collections;
}
}  // namespace Colvane::Gameplay

namespace Brimly::Sim {

class SimAnalytics;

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
    static constexpr const char* kLoadingSceneName = "Loading";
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
    // A tap at the centre of the button's scene object as the player sees it: press, one frame,
    // release, one frame, through the event system. Answers "" when the tap went to the button,
    // else why not (then nothing changed): the object hidden or missing, not interactable,
    // something else (a popup, the win cover, an ad) on top at that point; and, said aloud, what
    // the game would ignore without a word: a tube lifted or moving (reset, undo, add-tube), the
    // level won (undo, add-tube), nothing to undo, every slot taken (add-tube).
    std::string Press(Button button);
    // The back key (Escape) down for one frame, then up for one.
    void Back();
    // Drives the house ads (see AdsAction); answers "" or why it cannot.
    std::string Ads(AdsAction action, bool on);
    // The social SDK's own screens cover the game (true) or leave it; no frame runs.
    void CoverBySocial(bool covered);
    // The application's pause notification, paused or back; no frame runs.
    void Pause(bool paused);
    // Goes to level `index` (from 0) as the win screen's next button goes on: the level before it
    // is made current and the next-level operation runs (rating prompt included). Answers "" or
    // why not (no such level; not on the game scene).
    std::string JumpToLevel(int index);
    // The analytics log of this run, oldest first: [{"name":...,"params":{...}}...].
    Json Events() const;
    // What is scheduled: [{"channel","title","text","fireTime","repeat"}...].
    Json Notifications() const;
    Json State() const;
    // Settles, then {"from":i,"to":j}: the first pour of a shortest solution of the board
    // (the fast search's past the hint's budget), or {"hint":null,"why":...}.
    Json HintAnswer();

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
    // The screen rectangle tube `index` covers as drawn now (its glass, lifted or tilted, and
    // its cork when shown), in pixels with the origin at the bottom left.
    Rect ScreenBoundsOf(int index) const;

    // Every ad (house ad) finishes the moment it shows, and ads load at once; on by default.
    bool adsAuto() const { return adsAuto_; }
    HouseAdNetwork& ads() const { return *ads_; }

    double time() const;
    // Game time of the frame in which the latest tap's press was handled.
    double pressTime() const { return pressTime_; }
    Host& host() { return *host_; }
    Colvane::Gameplay::Gameplay& gameplay() const;

  private:
    explicit Simulator(std::shared_ptr<PreferenceStore> store);
    Colvane::Gameplay::Water::Collections* TubeAt(int index) const;
    Colvane::Gameplay::Gameplay* FindGameplay() const;
    void Press(Vector2 position);
    // What the game would ignore without a word when `button` is pressed; "" when nothing.
    std::string SilentRefusal(Button button) const;
    // After a tap (and any command that ran frames): in auto mode an ad on screen finishes, and
    // one more frame delivers its answer.
    void FinishAutoAds();
    void ApplyAutoLoads();
    Json TutorialState() const;
    Json PopupState() const;
    Json AdState() const;

    // The run's own platform services (house ads as ads.json in the data folder sets them,
    // analytics and the social SDK writing analytics.jsonl there, notifications in
    // notifications.json; in memory without a folder), installed for this run only.
    void InstallServices(const SimOptions& options);
    void RestoreServices();

    std::shared_ptr<PreferenceStore> store_;
    std::shared_ptr<PreferenceStore> previousStore_;
    std::shared_ptr<HouseAdNetwork> ads_;
    AdSettings adSettings_;
    bool adsAuto_ = true;
    std::shared_ptr<SimAnalytics> analytics_;
    std::shared_ptr<FileNotificationService> notifications_;
    std::shared_ptr<LocalSocialSdk> social_;
    std::shared_ptr<AdNetwork> previousAds_;
    std::string previousAppKey_;
    std::shared_ptr<AnalyticsService> previousAnalytics_;
    std::shared_ptr<SocialSdk> previousSocial_;
    std::shared_ptr<NotificationService> previousNotifications_;
    // Torn down before the previous store comes back, so the scene's last words reach ours.
    std::unique_ptr<Host> host_;
    std::function<void()> observer_;
    ShotHandler shot_;
    double pressTime_ = 0;
};

}  // namespace Brimly::Sim
