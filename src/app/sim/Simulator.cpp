// The sim's game driver: scene set-up with the command line's table and level, the run's
// services, taps through the real input path, frame stepping, the screen's buttons, the house
// ads and the state answer.
#include "app/sim/Simulator.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include "app/sim/SimAnalytics.h"
#include "content/BoardView.h"
#include "content/SampleScene.h"
#include "core/Gameplay.h"
#include "core/Hint.h"
#include "core/water/Collections.h"
#include "levels/DataManager.h"
#include "levels/table/EmbeddedLevels.h"
#include "levels/table/LevelFile.h"
#include "levels/table/LevelTable.h"
#include "platform/engine/base/Debug.h"
#include "platform/engine/base/Random.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/RectTransform.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/storage/FilePreferenceStore.h"
#include "platform/engine/storage/MemoryPreferenceStore.h"
#include "platform/engine/storage/PreferenceStore.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/FileNotificationService.h"
#include "platform/sdk/HouseAdNetwork.h"
#include "platform/sdk/LocalSocialSdk.h"
#include "platform/sdk/NotificationService.h"
#include "platform/sdk/SocialSdk.h"
#include "screens/GameplayUI.h"
#include "screens/Tutorials.h"
#include "services/AdsManager.h"

namespace Brimly::Sim {

using Colvane::Gameplay::Gameplay;
using Colvane::Gameplay::Water::Collections;

namespace {

// Game time in the answers, rounded to the microsecond so that frame sums read cleanly.
double Rounded(double seconds) {
    // For example, a sum that reads 0.30000000000000004 is answered as 0.3. Pixel positions, ad
    // seconds and the loading bar's fill go through the same rounding.
    return std::round(seconds * 1e6) / 1e6;
}

// Answers the text, or nothing with `error` naming the option, the path and the reader's reason.
// On success `error` is left as it was.
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string& error) {
    std::string reason;
    auto text = LevelFile::Read(path, reason);
    if (!text) error = "--levels " + path.string() + ": " + reason;
    return text;
}

// The player record with `level` as its current level, and the tutorial step the start will
// leave it on (the stored one, or every step done past the second level): the start then has
// no cause to save it again, so it is written once. A stored record that cannot be used is
// kept aside first, as DataManager keeps broken records.
std::string RecordWithLevel(PreferenceStore& store, int level, const Tutorials* tutorial) {
    std::string broken;
    const auto stored = DataManager::ReadRecord(store, broken);
    // This has to come before the caller writes: BuildGameScene stores the new record under
    // DataManager's own key, which would replace the broken text.
    if (!broken.empty()) DataManager::KeepRecordAside(store, broken);
    // With no usable stored record the tutorial counts from step 0. If the scene has no Tutorials
    // object, the step found here goes into the record unchanged.
    int step = stored ? stored->TutorialsIndex : 0;
    if (tutorial) step = tutorial->StepAfterStart(level, step);
    return Json::Object().Set("CurrentLevel", level).Set("TutorialsIndex", step).Dump();
}

// The number of levels in a table text (its rows with a tube), or nothing when it is not a
// table. The reading is the one DataManager then takes: a start reads its table once.
std::optional<int> LevelCount(const std::string& text, std::string& error) {
    // An unreadable text and a table without levels are different answers: nothing with `error`
    // set for the first, 0 for the second. Create words its message by that difference.
    const auto rows = LevelTable::LoadLevelDataOnce(text, error);
    if (!rows) return std::nullopt;
    // Rows without a tube are not counted, so rows with 0, 5 and 7 tubes make 2 levels, numbered 0
    // and 1.
    return static_cast<int>(std::count_if(
        rows->begin(), rows->end(), [](const LevelData& row) { return row.total_pipe >= 1; }));
}

// Levels count from 0, so for a table of 50 the message gives the range as 0 to 49.
std::string LevelOutOfTable(int level, int count) {
    return "--level " + std::to_string(level) + ": the level table has " + std::to_string(count) +
           " levels (0 to " + std::to_string(count - 1) + ")";
}

// What the sim gives the game scene's first build.
struct SceneSetup {
    // Unset leaves the scene's own table text in place.
    std::optional<std::string> table;
    // Unset leaves the stored player record untouched.
    std::optional<int> level;
    std::shared_ptr<PreferenceStore> store;
    // Set by the first build, after which a reload of the scene gets the plain scene and keeps the
    // player's progress instead of going back to the starting level.
    bool built = false;
    // Whether that build contained a DataManager. Create throws on a direct start when it did not,
    // since the table and level then went nowhere.
    bool found = false;
    // A builder has no return value to refuse with, so the reason waits here for Create to read
    // once LoadScene is back.
    std::string error;
};

// Runs inside SceneManager's load, through the closure Create registers. The scene itself is built
// on each call; what follows the build is done once.
void BuildGameScene(SceneSetup& setup) {
    Content::SampleScene::Build();
    if (setup.built) return;
    setup.built = true;
    auto* data = GameObject::FindObjectOfType<DataManager>(true);
    if (!data) return;
    setup.found = true;
    // The table goes in before the level is checked, because the count below is taken from
    // whatever text DataManager now holds, given or built in.
    if (setup.table) data->levelDataJson = *setup.table;
    if (!setup.level) return;
    std::string parseError;
    // A text that does not parse counts as 0 levels, so the requested level is refused below
    // rather than stored.
    const int count = LevelCount(data->levelDataJson, parseError).value_or(0);
    if (*setup.level >= count) {
        setup.error = LevelOutOfTable(*setup.level, count);
        return;
    }
    // Written to the run's own store, which the constructor has already made the current one, so
    // the DataManager of this scene finds the record when it reads.
    setup.store->SetString(
        DataManager::UserDataKey,
        RecordWithLevel(*setup.store, *setup.level, GameObject::FindObjectOfType<Tutorials>(true)));
}

}  // namespace

// SetCurrent hands back the store it replaces. That one is kept so the destructor can put it back,
// which lets several simulators run one after another in a process.
Simulator::Simulator(std::shared_ptr<PreferenceStore> store)
    : store_(std::move(store)), previousStore_(PreferenceStore::SetCurrent(store_)) {}

Simulator::~Simulator() {
    // The host goes first, so whatever the scene does while it is torn down still meets this run's
    // store and services instead of the restored ones.
    host_.reset();
    // Replaces the builder Create registered, whose closure would otherwise hold the setup and the
    // run's store after the simulator is gone.
    Content::SampleScene::Register();
    PreferenceStore::SetCurrent(previousStore_);
    RestoreServices();
}

// Puts the run's ads, analytics, social and notification services in the process-wide slots and
// keeps what was there for RestoreServices. Create calls it before the host loads a scene, so
// objects that look up a service as they are created find these.
void Simulator::InstallServices(const SimOptions& options) {
    const std::filesystem::path folder = options.dataDir.value_or(std::filesystem::path());
    // Without a data folder no settings file is read and the defaults apply.
    adSettings_ = options.dataDir ? AdSettings::Load(folder / AdSettings::kFileName) : AdSettings{};
    ads_ = std::make_shared<HouseAdNetwork>(adSettings_);
    ApplyAutoLoads();
    previousAppKey_ = Game::Common::AdsManager::appKey();
    Game::Common::AdsManager::appKey(adSettings_.appKey);
    // One count for the whole process: a run starts its network afresh.
    Game::Common::AdsManager::ResetLoadInterstitialCount();
    previousAds_ = AdNetwork::SetCurrent(ads_);

    // Every file of the folder is written under the store's lock, so a run that does not own the
    // folder writes none of them.
    std::shared_ptr<DataFolderLock> lock;
    // Without a data folder the lock stays null and the folder path empty.
    if (options.dataDir) {
        // A file store already holds a lock, so that one is shared instead of making a second for
        // the same folder. The other branch serves a caller who passed a store of another kind
        // together with a data folder.
        if (const auto file = std::dynamic_pointer_cast<FilePreferenceStore>(store_))
            lock = file->lock();
        else
            lock = std::make_shared<DataFolderLock>(folder);
    }
    // Analytics and the social SDK write to this one log, so `events` answers both in the order
    // they happened.
    auto log = std::make_shared<EventLog>(folder, lock);
    analytics_ = std::make_shared<SimAnalytics>(log);
    previousAnalytics_ = AnalyticsService::SetCurrent(analytics_);
    social_ = std::make_shared<LocalSocialSdk>(log);
    previousSocial_ = SocialSdk::SetCurrent(social_);
    notifications_ = std::make_shared<FileNotificationService>(folder, lock);
    previousNotifications_ = NotificationService::SetCurrent(notifications_);
}

void Simulator::RestoreServices() {
    // `ads_` is set by InstallServices, so null means nothing was installed. Restoring then would
    // overwrite the current services with empty pointers.
    if (!ads_) return;
    AdNetwork::SetCurrent(previousAds_);
    Game::Common::AdsManager::appKey(previousAppKey_);
    AnalyticsService::SetCurrent(previousAnalytics_);
    SocialSdk::SetCurrent(previousSocial_);
    NotificationService::SetCurrent(previousNotifications_);
}

// With auto on, both kinds of ad load in 0 seconds; with it off, the times from the settings come
// back. It has to be called again after each change of `adsAuto_`, as Ads does.
void Simulator::ApplyAutoLoads() {
    using Kind = HouseAdNetwork::Kind;
    ads_->loadSeconds(Kind::Video, adsAuto_ ? 0.0 : adSettings_.video.loadSeconds);
    ads_->loadSeconds(Kind::Interstitial, adsAuto_ ? 0.0 : adSettings_.interstitial.loadSeconds);
}

// Works in three stages: checks of the table and level that need no simulator, then the store,
// services and random seed, then the scene and its first frame. A bad argument answers null with
// `error` set; a scene without its DataManager is a fault of the program and throws.
std::unique_ptr<Simulator> Simulator::Create(const SimOptions& options, std::string& error,
                                             std::shared_ptr<PreferenceStore> store) {
    std::optional<std::string> table = options.levelTable;
    if (options.levelsFile) {
        // A file replaces a table text passed in the options, and a file that cannot be read ends
        // the start instead of falling back to that text.
        table = ReadFile(*options.levelsFile, error);
        if (!table) return nullptr;
    }
    // A given table is checked before the store is made, so a refusal here leaves preferences and
    // services as they were.
    if (table) {
        std::string parseError;
        const auto count = LevelCount(*table, parseError);
        // Both cases are refused, with different words: no count means the text is not a table and
        // the parser's reason is shown, 0 means it parsed but has no playable row.
        if (!count || *count == 0) {
            const std::string where = options.levelsFile
                                          ? "--levels " + options.levelsFile->string()
                                          : std::string("the level table");
            error = where + ": " + (count ? "the table has no levels" : parseError);
            return nullptr;
        }
    }
    const bool loading = options.start == SimOptions::Start::Loading;
    // Has to come before the question below, which looks the loading scene up among the registered
    // ones.
    Content::SampleScene::Register();
    if (loading && !SceneManager::HasScene(kLoadingSceneName)) {
        error =
            std::string("--start loading: this build has no \"") + kLoadingSceneName + "\" scene";
        return nullptr;
    }
    if (loading && options.level) {
        // The game scene is built only once the loading scene lets it; the level is checked
        // against the table it will get before anything starts.
        std::string parseError;
        // The same choice BuildGameScene will make, the given table or else the embedded one. A
        // text that fails to parse counts as 0 levels, so the level is refused.
        const int count =
            LevelCount(table ? *table : std::string(EmbeddedLevelsJson()), parseError).value_or(0);
        if (*options.level >= count) {
            error = LevelOutOfTable(*options.level, count);
            return nullptr;
        }
    }
    // A store from the caller wins over the data folder. HeadlessDemo passes a memory store this
    // way so that the player's files stay out of its run.
    if (!store) {
        if (options.dataDir)
            store = std::make_shared<FilePreferenceStore>(*options.dataDir);
        else
            store = std::make_shared<MemoryPreferenceStore>();
    }
    // From here the simulator owns the changes to global state: an early return or an exception
    // below destroys it, and its destructor puts the earlier store, services and builder back.
    std::unique_ptr<Simulator> sim(new Simulator(std::move(store)));
    sim->InstallServices(options);
    // Seeded before a scene is built, so random draws made during the build and the first frame
    // also repeat for the same seed. The mask on the clock's count clears the sign bit and leaves
    // 31 bits, which fit an int.
    if (options.seed)
        Random::InitState(*options.seed);
    else
        Random::InitState(static_cast<int>(
            std::chrono::system_clock::now().time_since_epoch().count() & 0x7fffffff));

    // The game scene, built by its own builder and then given the table and the record while
    // its creation steps still wait (they run when the builder returns), so DataManager reads
    // them at its creation. Only its first build is given them; the plain builder comes back
    // when the simulator goes.
    auto setup = std::make_shared<SceneSetup>();
    setup->table = table;
    setup->level = options.level;
    setup->store = sim->store_;
    // The closure shares ownership of the setup because on a loading start it runs in a later
    // frame, long after Create has returned.
    SceneManager::RegisterScene(kSceneName, [setup] { BuildGameScene(*setup); });
    sim->host_ = std::make_unique<Host>();
    sim->host_->LoadScene(loading ? kLoadingSceneName : kSceneName);
    // These results exist at this point on a direct start alone. On a loading start the game scene
    // is still unbuilt, `found` would be false, and the level was checked earlier instead.
    if (!loading) {
        if (!setup->found) throw std::logic_error(std::string(kSceneName) + " has no DataManager");
        if (!setup->error.empty()) {
            error = setup->error;
            return nullptr;
        }
    }
    // The start steps run in the first frame; after it the level is built.
    sim->StepFrame();
    return sim;
}

// Queries and some refusals return from inside the switch. The other commands break out, pass
// FinishAutoAds and answer either what they left in `answer` or a plain ok.
Json Simulator::Execute(const Command& command) {
    auto refuse = [](std::string message) {
        return Json::Object().Set("ok", false).Set("error", std::move(message));
    };
    // Press, Ads and JumpToLevel report success as an empty string. This turns that into no
    // answer, which becomes the plain ok at the end, and any other text into a refusal.
    auto refuseIf = [&](std::string why) -> std::optional<Json> {
        if (why.empty()) return std::nullopt;
        return refuse(std::move(why));
    };
    std::optional<Json> answer;
    switch (command.kind) {
        case CommandKind::Tap:
            // Checked here so that a wrong index becomes an answer; further down TubeAt would
            // throw for it. On the loading scene the count is 0, so tube 0 is refused too.
            if (command.index >= TubeCount())
                return refuse("tap: no tube " + std::to_string(command.index) + " (the level has " +
                              std::to_string(TubeCount()) + ")");
            Tap(command.index);
            break;
        case CommandKind::Where: {
            if (command.index >= TubeCount())
                return refuse("where: no tube " + std::to_string(command.index) +
                              " (the level has " + std::to_string(TubeCount()) + ")");
            // The point is the one a `tap` of this tube would press. The box around it covers the
            // tube's visible glass and cork.
            const Vector2 p = ScreenPointOf(command.index);
            const Rect r = ScreenBoundsOf(command.index);
            return Json::Object()
                .Set("x", Rounded(p.x))
                .Set("y", Rounded(p.y))
                .Set("left", Rounded(r.xMin()))
                .Set("bottom", Rounded(r.yMin()))
                .Set("right", Rounded(r.xMax()))
                .Set("top", Rounded(r.yMax()));
        }
        case CommandKind::TapXY:
            TapXY(command.x, command.y);
            break;
        case CommandKind::Wait:
            Wait(command.seconds);
            break;
        case CommandKind::Settle:
            // A board still moving at the limit is not an error: the answer stays ok and carries
            // `settled` false so that a script can tell.
            if (!Settle()) answer = Json::Object().Set("ok", true).Set("settled", false);
            break;
        case CommandKind::Press:
            answer = refuseIf(Press(command.button));
            break;
        case CommandKind::Back:
            Back();
            break;
        case CommandKind::Ads:
            answer = refuseIf(Ads(command.ads, command.on));
            break;
        case CommandKind::Social:
            CoverBySocial(command.on);
            break;
        case CommandKind::Pause:
        case CommandKind::Resume:
            Pause(command.kind == CommandKind::Pause);
            break;
        case CommandKind::Level:
            answer = refuseIf(JumpToLevel(command.index));
            break;
        case CommandKind::Events: {
            Json reply = Json::Object().Set("ok", true).Set("events", Events());
            // A long run keeps its latest events; the reply says how many earlier ones went.
            if (const std::size_t dropped = analytics_->log()->dropped(); dropped > 0)
                reply.Set("dropped", dropped);
            return reply;
        }
        case CommandKind::Notifications:
            return Json::Object().Set("ok", true).Set("notifications", Notifications());
        case CommandKind::State:
            return State();
        case CommandKind::Shot:
            // `shot_` is a hook set from outside this driver; without one the command is refused.
            if (!shot_) return refuse("shot: only `brimly shot` draws pictures");
            return shot_(command.path);
        case CommandKind::Hint:
            return HintAnswer();
        case CommandKind::Quit:
            break;
    }
    // An ad that the command brought up is finished before the answer goes out, so with auto on
    // the next command does not start behind it. Cases that returned above do not pass here.
    FinishAutoAds();
    return answer ? *answer : Json::Object().Set("ok", true);
}

// Taps, keys, waits and settling all advance the game through this one step, so none of them can
// skip the wait for the analytics thread or the observer.
void Simulator::StepFrame() {
    host_->Step();
    // A readiness check asked for in this frame completes before the next one starts.
    analytics_->AwaitChecks();
    // Called last, so an observer sees the frame with its readiness checks already answered.
    // Having one is optional.
    if (observer_) observer_();
}

void Simulator::FinishAutoAds() {
    // Does nothing unless auto is on and an ad is up. One ad is ended per call, and the extra
    // frame delivers its result to the game; an ad opened in that very frame stays until the next
    // call.
    if (!adsAuto_ || !ads_->showing()) return;
    ads_->FinishAd();
    StepFrame();
}

// Down and up fall in separate frames, so the game sees a press and then a release as it would
// from a finger. A tap therefore costs two frames, plus one more when an automatic ad has to be
// finished.
void Simulator::Press(Vector2 position) {
    host_->PointerDown(kPointerId, position);
    StepFrame();
    // Taken between the two frames: the game time at the end of the frame that saw the finger go
    // down.
    pressTime_ = time();
    host_->PointerUp(kPointerId, position);
    StepFrame();
    FinishAutoAds();
}

void Simulator::Tap(int index) {
    // The point is worked out once, before the first frame, so the finger lifts where it went down
    // even if the tube moves in between. An index outside the list throws from TubeAt.
    Press(ScreenPointOf(index));
}

void Simulator::TapXY(double x, double y) {
    // Narrowing to float costs little in the parser's range: near its limit of a million,
    // neighbouring floats are 1/16 of a pixel apart.
    Press(Vector2{static_cast<float>(x), static_cast<float>(y)});
}

void Simulator::Wait(double seconds) {
    if (seconds <= 0) return;
    // Part of a frame counts as a whole one, so the wait is not cut short. If the step were 1/60
    // s, 0.11 s would be 6.6 steps and run 7 frames. Subtracting 1e-9 keeps a division that lands
    // a hair above a whole number, such as 6.000000000000001, at 6 frames instead of 7.
    const int frames = static_cast<int>(std::ceil(seconds / host_->step() - 1e-9));
    for (int i = 0; i < frames; ++i) StepFrame();
}

bool Simulator::Settle() {
    // Bounds the loop in frames of game time, so a board that does not come to rest ends in false
    // instead of hanging the run.
    const int limit = static_cast<int>(std::ceil(kSettleLimit / host_->step()));
    for (int i = 0; i < limit; ++i) {
        // Asked before stepping, so a board already at rest costs no game time. The question after
        // the loop covers the last frame stepped.
        if (Settled()) return true;
        StepFrame();
    }
    return Settled();
}

// An empty answer means no reason is known here, not that the press will work: Press goes on to
// check the button itself.
std::string Simulator::SilentRefusal(Button button) const {
    const Gameplay* g = FindGameplay();
    // Without a level there is nothing to ask; Press then reports on the button's scene object.
    if (!g) return "";
    using Help = Gameplay::Help;
    switch (button) {
        case Button::Reset:
            return g->WhyRefused(Help::Reset);
        case Button::Undo:
            // With no free undo left the button offers the refill video instead.
            return g->WhyRefused(g->BackStepCount() > 0 ? Help::Undo : Help::RefillUndos);
        case Button::AddTube:
            return g->WhyRefused(Help::AddTube);
        default:
            return "";
    }
}

// Answers `from` and `to`, the tubes to tap in that order, or a null `hint` with `why`. Callers
// tell the two apart by the presence of `from`, as HeadlessDemo does. Settling runs frames, so the
// clock may have moved and the level may have been won by the time this returns.
Json Simulator::HintAnswer() {
    const auto none = [](const std::string& why) {
        return Json::Object().Set("hint", Json()).Set("why", why);
    };
    Gameplay* g = FindGameplay();
    if (!g) return none("the " + SceneManager::GetActiveScene().name + " scene has no level");
    // The board is read at rest, since a pour under way would give the search a half-changed
    // position.
    if (!Settle()) return none("the board did not settle");
    // Asked after settling, because the pour that was still running may have been the winning one.
    if (g->isWin) return none("the level is won");
    // The search is limited by a node budget, so it can end without a move and then says why. The
    // callback keeps it from lifting a tube the tutorial does not allow at this step.
    const Colvane::Gameplay::HintAnswer hint =
        Colvane::Gameplay::Hint::For(g->CurrentBoard(), Colvane::Gameplay::Hint::kNodeBudget,
                                     [g](int tube) { return g->TutorialAllowsLift(tube); });
    if (!hint.found) return none(hint.why);
    return Json::Object().Set("from", hint.from).Set("to", hint.to);
}

namespace {

// The first object of that name, shown ones before hidden ones.
GameObject* FindNamed(std::string_view name) {
    // Remembers the first hidden match while looking for a shown one. A caller can thus tell an
    // object that exists but is hidden from a name the scene lacks, for which this stays null.
    GameObject* hidden = nullptr;
    for (const auto& object : GameObject::All()) {
        if (object->name() != name) continue;
        if (object->activeInHierarchy()) return object.get();
        if (!hidden) hidden = object.get();
    }
    return hidden;
}

// The centre of a UI object's rectangle on the screen (a screen-space canvas's world space is
// screen pixels); its position for an object without one.
Vector2 ScreenCentre(const GameObject& object) {
    if (const auto* rect = object.GetComponent<RectTransform>()) {
        const auto corners = rect->GetWorldCorners();
        // Corners 0 and 2 are diagonally opposite, so their mean is the middle: (100, 40) and
        // (300, 120) give (200, 80). The object's position would not do, as it is the pivot, which
        // need not be central.
        const Vector3 c = (corners[0] + corners[2]) * 0.5f;
        return {c.x, c.y};
    }
    const Vector3 p = object.transform()->position();
    return {p.x, p.y};
}

// Rounds to whole pixels for the messages: (12.6, 40.2) becomes "(13, 40)".
std::string PixelText(Vector2 p) {
    // Appended piece by piece: GCC 12 warns (-Wrestrict, falsely) on a literal + a short string.
    std::string text = "(";
    text += std::to_string(static_cast<int>(std::lround(p.x)));
    text += ", ";
    text += std::to_string(static_cast<int>(std::lround(p.y)));
    text += ")";
    return text;
}

}  // namespace

// Answers an empty string once the button has been tapped, or else the first reason it was not. A
// refusal runs no frame, so a caller that retries has to move time on itself, as HeadlessDemo does
// with its short waits.
std::string Simulator::Press(Button button) {
    const std::string name(CommandParser::ButtonName(button));
    const std::string objectName(CommandParser::ButtonObject(button));
    // The game's buttons refuse without a word; the sim's answer says why.
    if (std::string why = SilentRefusal(button); !why.empty())
        return name + ": " + why + "; nothing done";
    GameObject* object = FindNamed(objectName);
    const std::string scene = SceneManager::GetActiveScene().name;
    if (!object) return name + ": the " + scene + " scene has no " + objectName;
    // FindNamed prefers shown objects, so reaching a hidden one means that no shown object has
    // this name.
    if (!object->activeInHierarchy()) return name + ": " + objectName + " is hidden";
    // The leading `::` picks the engine's UI component; a bare `Button` here is the enum of the
    // `press` command.
    auto* control = object->GetComponent<::Button>();
    if (!control) return name + ": " + objectName + " is no button";
    if (!control->IsInteractable()) return name + ": " + objectName + " is not interactable";
    // What the player's finger would hit there: the button itself (or a part of it), or
    // whatever covers it.
    Canvas::UpdateAllLayouts();
    const Vector2 centre = ScreenCentre(*object);
    GameObject* hit = EventSystem::Raycast(centre);
    if (!hit) return name + ": a tap at " + PixelText(centre) + " meets nothing";
    // A hit on something inside the button, such as its label or icon, counts as the button.
    // Anything else lies over it, and is named so that a script knows what to close first.
    if (!hit->transform()->IsChildOf(object->transform()))
        return name + ": " + objectName + " is covered by " + hit->name() + " at " +
               PixelText(centre);
    Press(centre);
    return "";
}

// Key down and key up get a frame each, as the two halves of a tap do.
void Simulator::Back() {
    host_->KeyDown(KeyCode::Escape);
    StepFrame();
    host_->KeyUp(KeyCode::Escape);
    StepFrame();
}

// Answers an empty string when done. The three switches take effect without running a frame;
// ending an ad needs one to be on screen and does run frames.
std::string Simulator::Ads(AdsAction action, bool on) {
    using Kind = HouseAdNetwork::Kind;
    switch (action) {
        case AdsAction::Video:
            ads_->available(Kind::Video, on);
            break;
        case AdsAction::Interstitial:
            ads_->available(Kind::Interstitial, on);
            break;
        case AdsAction::Auto:
            adsAuto_ = on;
            // Changing the flag alone would leave the network with its old loading times.
            ApplyAutoLoads();
            break;
        case AdsAction::Finish:
        case AdsAction::Close:
            if (!ads_->showing()) return "ads: no ad is on screen";
            if (action == AdsAction::Finish) {
                ads_->FinishAd();
            } else {
                // The ad's close button, as the player taps it.
                ::Button* close = ads_->overlay()->closeButton();
                if (!close) throw std::logic_error("the house ad has no close button");
                // Layout has to be current before the button's corners are read, or the tap could
                // land where the button used to be.
                Canvas::UpdateAllLayouts();
                Press(ScreenCentre(*close->gameObject()));
                if (ads_->showing()) return "ads: the tap missed the ad's close button";
                // Returns here because the tap has already run its frames; the shared step below
                // is for `finish`, which has run none.
                return "";
            }
            // The answer comes at the end of the next frame.
            StepFrame();
            break;
    }
    return "";
}

void Simulator::CoverBySocial(bool covered) {
    social_->CoverGame(covered);
}

void Simulator::Pause(bool paused) {
    host_->engine().SetPaused(paused);
}

// Goes through the game's own next-level step, so the level is set to the one before. With 50
// levels, a jump to 7 stores 6 and advances to 7, and a jump to 0 stores 49 and wraps round.
std::string Simulator::JumpToLevel(int index) {
    Gameplay* g = FindGameplay();
    DataManager* data = DataManager::Instance();
    if (!g || !data)
        return "level: the " + SceneManager::GetActiveScene().name + " scene has no levels";
    const int count = static_cast<int>(data->levelDataSaves().size());
    // This also refuses an empty table, where even level 0 is out of range, so the arithmetic
    // below works with a count of at least 1.
    if (index >= count)
        return "level: no level " + std::to_string(index) + " (the table has " +
               std::to_string(count) + ", 0 to " + std::to_string(count - 1) + ")";
    // The next-level step advances from the current level (back to 0 after the last).
    data->userData.CurrentLevel = (index == 0 ? count : index) - 1;
    // The UI's step is preferred because it is the way the screen itself moves on; the bare level
    // step serves a scene without that UI.
    if (GameplayUI* ui = GameplayUI::Instance())
        ui->OnNextLevel();
    else
        g->NextLevel();
    return "";
}

Json Simulator::Events() const {
    Json events = Json::Array();
    for (const std::string& line : analytics_->log()->lines()) {
        Json entry;
        std::string error;
        // A log line that is not valid JSON is left out of the answer instead of failing the
        // command.
        if (!Json::Parse(line, entry, error)) continue;
        // Passes on the name and parameters alone, with an empty object for an event without
        // parameters, so that `params` can be read without a check.
        events.Push(
            Json::Object()
                .Set("name", entry.GetString("name", ""))
                .Set("params", entry.Contains("params") ? entry.Get("params") : Json::Object()));
    }
    return events;
}

Json Simulator::Notifications() const {
    Json out = Json::Array();
    // Flattens each scheduled entry, the channel beside the fields of its notification, in the
    // order the service lists them.
    for (const auto& s : notifications_->scheduled()) {
        out.Push(Json::Object()
                     .Set("channel", s.channelId)
                     .Set("title", s.notification.title)
                     .Set("text", s.notification.text)
                     .Set("fireTime", s.notification.fireTime)
                     .Set("repeat", s.notification.repeatInterval));
    }
    return out;
}

Gameplay* Simulator::FindGameplay() const {
    return Gameplay::Instance();
}

// For code that cannot go on without a level. Where a missing level is a normal case, as on the
// loading scene, FindGameplay and its null are used instead.
Gameplay& Simulator::gameplay() const {
    Gameplay* g = FindGameplay();
    if (!g) throw std::logic_error(std::string(kSceneName) + " has no Gameplay");
    return *g;
}

int Simulator::TubeCount() const {
    // The loading scene has none.
    const Gameplay* g = FindGameplay();
    // Answering 0 lets loops over the tubes simply do nothing there, without reaching TubeAt,
    // which would throw.
    return g ? static_cast<int>(g->collections.size()) : 0;
}
// The two exceptions separate a wrong index from the caller and a list entry whose object no
// longer exists.
Collections* Simulator::TubeAt(int index) const {
    const auto& tubes = gameplay().collections;
    if (index < 0 || index >= static_cast<int>(tubes.size()))
        throw std::out_of_range("no tube " + std::to_string(index));
    Collections* tube = tubes[static_cast<std::size_t>(index)].Get();
    if (!tube) throw std::logic_error("tube " + std::to_string(index) + " is gone");
    return tube;
}

std::vector<std::vector<int>> Simulator::Tubes() const {
    std::vector<std::vector<int>> out;
    for (int i = 0; i < TubeCount(); ++i) out.push_back(TubeAt(i)->GetCurrentState());
    return out;
}

int Simulator::Selected() const {
    // Answers -1 here, when nothing is selected, and when the selected tube is not in the list.
    // State turns that into null.
    if (!FindGameplay()) return -1;
    const Collections* selected = gameplay().currentCollection.Get();
    if (!selected) return -1;
    const auto& tubes = gameplay().collections;
    for (std::size_t i = 0; i < tubes.size(); ++i)
        if (tubes[i].Get() == selected) return static_cast<int>(i);
    return -1;
}

bool Simulator::Won() const {
    const Gameplay* g = FindGameplay();
    return g && g->isWin;
}

bool Simulator::Hint() const {
    GameplayUI* ui = GameplayUI::Instance();
    // Tells whether the UI's add-tube pointer is switched on. It has nothing to do with the pours
    // of HintAnswer.
    return ui && ui->addCollectionTut && ui->addCollectionTut->activeSelf();
}

bool Simulator::Settled() const {
    const Gameplay* g = FindGameplay();
    // A scene without a level counts as settled, so Settle returns at once on the loading scene
    // instead of running to its limit.
    return !g || g->AtRest();
}

Rect Simulator::ScreenBoundsOf(int index) const {
    Collections* tube = TubeAt(index);
    // Brings the drawn board up to date before its transforms are read; without it the box could
    // describe an earlier position.
    if (auto* view = Content::BoardView::Current()) view->Refresh();
    Camera* camera = Camera::main();
    if (!camera) throw std::logic_error(std::string(kSceneName) + " has no main camera");
    // The box starts inside out, so the first corner added replaces all four sides. If no part is
    // visible it stays that way, which the test of `l > r` below recognises.
    float l = 1e30f, b = 1e30f, r = -1e30f, t = -1e30f;
    const auto add = [&](const Renderer* part) {
        const auto* mesh = dynamic_cast<const MeshRenderer*>(part);
        // A part that is missing, is drawn by another kind of renderer or is hidden adds nothing,
        // so a cork not yet shown does not make the box taller.
        if (!mesh || !mesh->gameObject()->activeInHierarchy()) return;
        const Vector2 half = mesh->size() * 0.5f;
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) {
                // Each corner goes through the part's own transform, so scale and rotation count:
                // a tilted tube gets the upright box around its tilted shape.
                const Vector3 s = camera->WorldToScreenPoint(
                    mesh->transform()->TransformPoint(Vector3(sx * half.x, sy * half.y, 0)));
                l = std::min(l, s.x), r = std::max(r, s.x), b = std::min(b, s.y),
                t = std::max(t, s.y);
            }
    };
    add(tube->glass.Get());
    if (tube->cork) add(tube->cork->GetComponent<MeshRenderer>());
    // An empty rectangle stands for a tube with nothing visible.
    if (l > r) return Rect();
    // Rect takes a corner and a size: sides at 100 and 160 with bottom 200 and top 420 give (100,
    // 200, 60, 220).
    return Rect(l, b, r - l, t - b);
}

Vector2 Simulator::ScreenPointOf(int index) const {
    if (auto* view = Content::BoardView::Current()) view->Refresh();
    Collections* tube = TubeAt(index);
    Camera* camera = Camera::main();
    if (!camera) throw std::logic_error(std::string(kSceneName) + " has no main camera");
    BoxCollider* collider = tube->staticCollider.Get();
    // The middle of the tap area is preferred, as that is what a tap has to hit; it is given in
    // the collider's own space and converted to the world. The tube's position is the fallback.
    const Vector3 centre = collider ? collider->transform()->TransformPoint(collider->center())
                                    : tube->transform()->position();
    const Vector3 screen = camera->WorldToScreenPoint(centre);
    return {screen.x, screen.y};
}

double Simulator::time() const {
    return host_->engine().time().time;
}

namespace {

std::string TextOf(const Ref<Text>& label) {
    // A label the scene does not have reads as empty text.
    return label ? label->text() : std::string();
}

// The popups the game screen shows, by their scene objects' names.
constexpr const char* kPopups[] = {"PopupSeting", "RatePopup", "PopupQuit", "AdsMissingPopup"};

}  // namespace

Json Simulator::PopupState() const {
    // Open ones in the order they are drawn, so the one on top comes last.
    std::vector<std::pair<int, std::string>> open;
    const auto order = Canvas::DrawOrder();
    for (const char* name : kPopups) {
        GameObject* popup = FindNamed(name);
        if (!popup || !popup->activeInHierarchy()) continue;
        // Ends as the place of the popup's last-drawn graphic, since later matches overwrite
        // earlier ones. A popup with graphics at 12 to 30 gets 30 and sorts below one that ends at
        // 40. One without graphics keeps -1 and comes first.
        int top = -1;
        for (std::size_t i = 0; i < order.size(); ++i)
            if (order[i].graphic->transform()->IsChildOf(popup->transform()))
                top = static_cast<int>(i);
        open.emplace_back(top, name);
    }
    // Stable, so popups with the same place keep the order of `kPopups`.
    std::stable_sort(open.begin(), open.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    Json popups = Json::Array();
    for (const auto& [top, name] : open) popups.Push(name);
    return popups;
}

Json Simulator::TutorialState() const {
    const GameplayUI* ui = GameplayUI::Instance();
    const DataManager* data = DataManager::Instance();
    const Tutorials* tutorials = ui ? ui->tutorials.Get() : nullptr;
    Json state = Json::Object();
    // Null when there is no DataManager, which differs from step 0.
    state.Set("step", data ? Json(data->userData.TutorialsIndex) : Json());
    state.Set("pending", tutorials != nullptr && tutorials->HasTutorial());
    // The tube a shown hand points at: the one nearest to it on the screen.
    Json hand;
    if (tutorials) {
        for (const Ref<GameObject>& step : tutorials->tutorials) {
            if (!step || !step->activeInHierarchy()) continue;
            // A step counts as pointing somewhere when its first child is a shown object named
            // "Hand"; other steps are passed over.
            Transform* child =
                step->transform()->childCount() > 0 ? step->transform()->GetChild(0) : nullptr;
            if (!child || child->gameObject()->name() != "Hand" ||
                !child->gameObject()->activeInHierarchy())
                continue;
            // The hand's pivot is its fingertip.
            const Vector3 tip = child->position();
            const Vector2 at{tip.x, tip.y};
            float best = 0;
            for (int i = 0; i < TubeCount(); ++i) {
                const Vector2 tube = ScreenPointOf(i);
                // Horizontal plus vertical distance is enough to rank the tubes. For a tip at
                // (300, 400), a tube at (290, 420) scores 30 and beats one at (360, 400) with 60.
                const float d = std::abs(tube.x - at.x) + std::abs(tube.y - at.y);
                // `best` means nothing until a tube has been taken, so the null check lets the
                // first one in. On a tie the lower index stays.
                if (hand.IsNull() || d < best) {
                    best = d;
                    hand = i;
                }
            }
        }
    }
    state.Set("hand", std::move(hand));
    state.Set("tip",
              tutorials != nullptr && tutorials->tutlv2 && tutorials->tutlv2->activeInHierarchy());
    return state;
}

Json Simulator::AdState() const {
    const bool showing = ads_->showing();
    Json kind;
    // The overlay is asked while an ad is showing; otherwise `kind` stays null.
    if (showing) kind = ads_->overlay()->rewarded() ? "video" : "interstitial";
    return Json::Object()
        .Set("showing", showing)
        .Set("kind", std::move(kind))
        .Set("secondsLeft", Rounded(ads_->secondsLeft()));
}

// Reads without running a frame. Which keys appear depends on the scene: the level's need a
// Gameplay, the screen's a GameplayUI and `loadingBar` a visible bar, while `scene`, `ad` and
// `time` are present in each answer. A script should therefore test for a key before using it.
Json Simulator::State() const {
    Json state = Json::Object();
    state.Set("scene", SceneManager::GetActiveScene().name);
    if (FindGameplay()) {
        const Gameplay& g = gameplay();
        // The four lists run in step: entry i in each belongs to the tube that `tap` calls i.
        Json tubes = Json::Array(), busy = Json::Array(), done = Json::Array(),
             corks = Json::Array();
        for (int i = 0; i < TubeCount(); ++i) {
            Collections* tube = TubeAt(i);
            Json layers = Json::Array();
            for (int id : tube->GetCurrentState()) layers.Push(id);
            tubes.Push(std::move(layers));
            busy.Push(tube->busy());
            done.Push(tube->done());
            GameObject* cork = tube->cork.Get();
            corks.Push(cork != nullptr && cork->activeSelf());
        }
        const int selected = Selected();
        state.Set("level", DataManager::Instance()->userData.CurrentLevel);
        state.Set("tubes", std::move(tubes));
        // Null rather than -1, so the number can be used as a tube index whenever there is one.
        state.Set("selected", selected < 0 ? Json() : Json(selected));
        state.Set("busy", std::move(busy));
        state.Set("done", std::move(done));
        state.Set("corks", std::move(corks));
        state.Set("backStep", g.BackStepCount());
        state.Set("histories", static_cast<int>(g.histories.size()));
        state.Set("canAction", g.CanAction());
        state.Set("won", g.isWin);
        // A level can come sorted or empty from a table: then no pour wins it, and this says why.
        // (Mid-pour the last layer lands before the win check runs: only a settled board counts.)
        const std::string unwinnable =
            g.isWin || !Settled() ? "" : Colvane::Gameplay::Hint::WhyUnwinnable(g.CurrentBoard());
        state.Set("unwinnable", unwinnable.empty() ? Json() : Json(unwinnable));
        // Null until the level is won, which keeps "not finished" apart from a win that earned 0.
        state.Set("pours", g.PourCount());
        // Out of three for the won level (0 when the table does not know its fewest pours).
        state.Set("stars", g.isWin ? Json(g.Stars()) : Json());
        state.Set("bestStars", DataManager::Instance()->BestStars(
                                   DataManager::Instance()->userData.CurrentLevel));
        state.Set("hint", Hint());
    }
    if (const GameplayUI* ui = GameplayUI::Instance()) {
        // Asks for real visibility, so a win screen that is switched on under a hidden parent
        // still reads as "main".
        const bool win = ui->winScreen && ui->winScreen->activeInHierarchy();
        state.Set("screen", win ? "win" : "main");
        state.Set("popups", PopupState());
        state.Set("levelText", TextOf(ui->levelText));
        state.Set("undoText", TextOf(ui->returnStepText));
        state.Set("tutorial", TutorialState());
        int playing = 0;
        for (const Ref<ParticleSystem>& effect : ui->winEffects)
            if (effect && effect->isPlaying()) ++playing;
        state.Set("effectsPlaying", playing);
        // The switches as the settings popup draws them: which icon of each pair is shown.
        auto shown = [](const Ref<GameObject>& on, const Ref<GameObject>& off) -> Json {
            // If an icon is missing, or both or neither of the pair are shown, the position cannot
            // be told and the answer is null instead of a guess.
            if (!on || !off || on->activeSelf() == off->activeSelf()) return Json();
            return on->activeSelf();
        };
        state.Set("switches", Json::Object()
                                  .Set("sound", shown(ui->onSound, ui->offSound))
                                  .Set("vibrate", shown(ui->onVibrate, ui->offVibrate))
                                  .Set("symbols", shown(ui->onSymbols, ui->offSymbols)));
    }
    // Looked up by name and not through the UI object, so it works on a scene that has no
    // GameplayUI.
    if (GameObject* bar = FindNamed("ProgressBar"); bar && bar->activeInHierarchy()) {
        if (const auto* image = bar->GetComponent<Image>())
            state.Set("loadingBar", Rounded(image->fillAmount()));
    }
    state.Set("ad", AdState());
    state.Set("time", Rounded(time()));
    return state;
}

}  // namespace Brimly::Sim
