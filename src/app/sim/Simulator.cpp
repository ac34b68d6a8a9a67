// The sim's game driver: scene set-up with the command line's table and level, taps through the
// real input path, frame stepping, the screen's buttons and the state answer.
#include "app/sim/Simulator.h"

#include <chrono>
#include <cmath>
#include <stdexcept>

#include "content/SampleScene.h"
#include "core/Gameplay.h"
#include "core/water/Collections.h"
#include "levels/DataManager.h"
#include "levels/table/LevelFile.h"
#include "levels/table/LevelTable.h"
#include "platform/engine/base/Debug.h"
#include "platform/engine/base/Random.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/storage/FilePreferenceStore.h"
#include "platform/engine/storage/MemoryPreferenceStore.h"
#include "platform/engine/storage/PreferenceStore.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/HouseAdNetwork.h"
#include "screens/GameplayUI.h"
#include "services/AdsManager.h"

namespace Brimly::Sim {

using Colvane::Gameplay::Gameplay;
using Colvane::Gameplay::Water::Collections;

namespace {

// Game time in the answers, rounded to the microsecond so that frame sums read cleanly.
double Rounded(double seconds) {
    return std::round(seconds * 1e6) / 1e6;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string& error) {
    std::string reason;
    auto text = LevelFile::Read(path, reason);
    if (!text) error = "--levels " + path.string() + ": " + reason;
    return text;
}

// The player record with `level` as its current level; the stored tutorial step is kept. A
// stored record that cannot be used is kept aside first, as DataManager keeps broken records.
std::string RecordWithLevel(PreferenceStore& store, int level) {
    std::string broken;
    const auto stored = DataManager::ReadRecord(store, broken);
    if (!broken.empty()) DataManager::KeepRecordAside(store, broken);
    const int tutorials = stored ? stored->TutorialsIndex : 0;
    return Json::Object().Set("CurrentLevel", level).Set("TutorialsIndex", tutorials).Dump();
}

// The number of levels in a table text, or nothing when it is not a table. The last answer is
// kept: drivers that start many sims on one table (the soak, the benchmark) parse it once.
std::optional<int> LevelCount(const std::string& text, std::string& error) {
    static bool cached = false;
    static std::string lastText;
    static std::optional<int> lastCount;
    static std::string lastError;
    if (!cached || text != lastText) {
        cached = true;
        auto levels = LevelTable::Load(text, lastError);
        lastCount = levels ? std::optional<int>(static_cast<int>(levels->size())) : std::nullopt;
        lastText = text;
    }
    if (!lastCount) error = lastError;
    return lastCount;
}

}  // namespace

Simulator::Simulator(std::shared_ptr<PreferenceStore> store)
    : store_(std::move(store)), previousStore_(PreferenceStore::SetCurrent(store_)) {}

Simulator::~Simulator() {
    host_.reset();
    PreferenceStore::SetCurrent(previousStore_);
    if (adsInstalled_) {
        AdNetwork::SetCurrent(previousAds_);
        Game::Common::AdsManager::appKey(previousAppKey_);
    }
}

void Simulator::InstallAds(const SimOptions& options) {
    // Without a data folder the run keeps the defaults, as its preferences stay in memory.
    if (!options.dataDir) return;
    auto network = std::make_shared<HouseAdNetwork>(
        AdSettings::Load(*options.dataDir / AdSettings::kFileName));
    previousAppKey_ = Game::Common::AdsManager::appKey();
    Game::Common::AdsManager::appKey(network->settings().appKey);
    previousAds_ = AdNetwork::SetCurrent(network);
    adsInstalled_ = true;
}

std::unique_ptr<Simulator> Simulator::Create(const SimOptions& options, std::string& error,
                                             std::shared_ptr<PreferenceStore> store) {
    std::optional<std::string> table = options.levelTable;
    if (options.levelsFile) {
        table = ReadFile(*options.levelsFile, error);
        if (!table) return nullptr;
    }
    if (table) {
        std::string parseError;
        const auto count = LevelCount(*table, parseError);
        if (!count || *count == 0) {
            const std::string where = options.levelsFile
                                          ? "--levels " + options.levelsFile->string()
                                          : std::string("the level table");
            error = where + ": " + (count ? "the table has no levels" : parseError);
            return nullptr;
        }
    }
    if (!store) {
        if (options.dataDir)
            store = std::make_shared<FilePreferenceStore>(*options.dataDir);
        else
            store = std::make_shared<MemoryPreferenceStore>();
    }
    std::unique_ptr<Simulator> sim(new Simulator(std::move(store)));
    sim->InstallAds(options);
    if (options.seed)
        Random::InitState(*options.seed);
    else
        Random::InitState(static_cast<int>(
            std::chrono::system_clock::now().time_since_epoch().count() & 0x7fffffff));

    // The game scene, built by its own builder and then given the table and the record while
    // its creation steps still wait (they run when the builder returns), so DataManager reads
    // them at its creation. The plain builder is registered again afterwards.
    bool ok = true;
    bool found = false;
    Content::SampleScene::Register();
    SceneManager::RegisterScene(kSceneName, [&] {
        Content::SampleScene::Build();
        auto* data = GameObject::FindObjectOfType<DataManager>(true);
        if (!data) return;
        found = true;
        if (table) data->levelDataJson = *table;
        if (!options.level) return;
        std::string parseError;
        const int count = LevelCount(data->levelDataJson, parseError).value_or(0);
        if (*options.level >= count) {
            error = "--level " + std::to_string(*options.level) + ": the level table has " +
                    std::to_string(count) + " levels (0 to " + std::to_string(count - 1) + ")";
            ok = false;
            return;
        }
        sim->store_->SetString(DataManager::UserDataKey,
                               RecordWithLevel(*sim->store_, *options.level));
    });
    sim->host_ = std::make_unique<Host>();
    try {
        sim->host_->LoadScene(kSceneName);
    } catch (...) {
        Content::SampleScene::Register();
        throw;
    }
    Content::SampleScene::Register();
    if (!found) throw std::logic_error(std::string(kSceneName) + " has no DataManager");
    if (!ok) return nullptr;
    // The start steps run in the first frame; after it the level is built.
    sim->StepFrame();
    return sim;
}

Json Simulator::Execute(const Command& command) {
    auto refuse = [](std::string message) {
        return Json::Object().Set("ok", false).Set("error", std::move(message));
    };
    switch (command.kind) {
        case CommandKind::Tap:
            if (command.index >= TubeCount())
                return refuse("tap: no tube " + std::to_string(command.index) + " (the level has " +
                              std::to_string(TubeCount()) + ")");
            Tap(command.index);
            break;
        case CommandKind::Where: {
            if (command.index >= TubeCount())
                return refuse("where: no tube " + std::to_string(command.index) +
                              " (the level has " + std::to_string(TubeCount()) + ")");
            const Vector2 p = ScreenPointOf(command.index);
            return Json::Object().Set("x", Rounded(p.x)).Set("y", Rounded(p.y));
        }
        case CommandKind::TapXY:
            TapXY(command.x, command.y);
            break;
        case CommandKind::Wait:
            Wait(command.seconds);
            break;
        case CommandKind::Settle:
            if (!Settle()) return Json::Object().Set("ok", true).Set("settled", false);
            break;
        case CommandKind::Press:
            if (std::string why = Press(command.button); !why.empty()) return refuse(why);
            break;
        case CommandKind::State:
            return State();
        case CommandKind::Shot:
            if (!shot_) return refuse("shot: only `brimly shot` draws pictures");
            return shot_(command.path);
        case CommandKind::Quit:
            break;
    }
    return Json::Object().Set("ok", true);
}

void Simulator::StepFrame() {
    host_->Step();
    if (observer_) observer_();
}

void Simulator::Press(Vector2 position) {
    host_->PointerDown(kPointerId, position);
    StepFrame();
    pressTime_ = time();
    host_->PointerUp(kPointerId, position);
    StepFrame();
}

void Simulator::Tap(int index) {
    Press(ScreenPointOf(index));
}

void Simulator::TapXY(double x, double y) {
    Press(Vector2{static_cast<float>(x), static_cast<float>(y)});
}

void Simulator::Wait(double seconds) {
    if (seconds <= 0) return;
    const int frames = static_cast<int>(std::ceil(seconds / host_->step() - 1e-9));
    for (int i = 0; i < frames; ++i) StepFrame();
}

bool Simulator::Settle() {
    const int limit = static_cast<int>(std::ceil(kSettleLimit / host_->step()));
    for (int i = 0; i < limit; ++i) {
        if (Settled()) return true;
        StepFrame();
    }
    return Settled();
}

std::string Simulator::Press(Button button) {
    Gameplay& g = gameplay();
    const std::string name(CommandParser::ButtonName(button));
    // The game's buttons refuse without a word; the sim's answer says why.
    const auto refused = [&](const char* why) { return name + ": " + why + "; nothing done"; };
    const bool moving = g.CheckAllCollections() || !g.CanAction();
    switch (button) {
        case Button::Next:
            // The win screen's next button (also what a skip by video does).
            if (GameplayUI* ui = GameplayUI::Instance())
                ui->OnNextLevel();
            else
                g.NextLevel();
            break;
        case Button::Reset:
            if (moving) return refused("a tube is lifted or moving");
            g.OnReplay();
            break;
        case Button::Undo:
            // With no free step left the button offers a video, which in the sim is always
            // watched: the allowance is refilled, nothing is undone yet.
            if (moving) return refused("a tube is lifted or moving");
            if (g.isWin) return refused("the level is won");
            if (g.histories.empty()) return refused("there is nothing to undo");
            if (g.BackStepCount() > 0) {
                if (!g.BackStep()) return refused("the game refused it");
            } else {
                g.ResetBackStep();
            }
            break;
        case Button::AddTube: {
            // After a watched video: the hint goes, then the tube comes.
            if (moving) return refused("a tube is lifted or moving");
            if (g.isWin) return refused("the level is won");
            if (!g.AddNewCollections()) return refused("every slot holds a tube");
            if (GameplayUI* ui = GameplayUI::Instance()) ui->TurnAddCollectionTut(false);
            break;
        }
    }
    return "";
}

Gameplay& Simulator::gameplay() const {
    Gameplay* g = Gameplay::Instance();
    if (!g) throw std::logic_error(std::string(kSceneName) + " has no Gameplay");
    return *g;
}

int Simulator::TubeCount() const {
    return static_cast<int>(gameplay().collections.size());
}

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
    const Collections* selected = gameplay().currentCollection.Get();
    if (!selected) return -1;
    const auto& tubes = gameplay().collections;
    for (std::size_t i = 0; i < tubes.size(); ++i)
        if (tubes[i].Get() == selected) return static_cast<int>(i);
    return -1;
}

bool Simulator::Won() const {
    return gameplay().isWin;
}

bool Simulator::Hint() const {
    GameplayUI* ui = GameplayUI::Instance();
    return ui && ui->addCollectionTut && ui->addCollectionTut->activeSelf();
}

bool Simulator::Settled() const {
    const Gameplay& g = gameplay();
    if (!g.CanAction()) return false;
    const Collections* selected = g.currentCollection.Get();
    for (int i = 0; i < TubeCount(); ++i) {
        Collections* tube = TubeAt(i);
        if (!tube->busy()) continue;
        if (tube != selected || TweenEngine::Instance().IsTweening(tube->gameObject()))
            return false;
    }
    return true;
}

Vector2 Simulator::ScreenPointOf(int index) const {
    Collections* tube = TubeAt(index);
    Camera* camera = Camera::main();
    if (!camera) throw std::logic_error(std::string(kSceneName) + " has no main camera");
    BoxCollider* collider = tube->staticCollider.Get();
    const Vector3 centre = collider ? collider->transform()->TransformPoint(collider->center())
                                    : tube->transform()->position();
    const Vector3 screen = camera->WorldToScreenPoint(centre);
    return {screen.x, screen.y};
}

double Simulator::time() const {
    return host_->engine().time().time;
}

Json Simulator::State() const {
    const Gameplay& g = gameplay();
    Json tubes = Json::Array(), busy = Json::Array(), done = Json::Array(), corks = Json::Array();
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
    Json state = Json::Object();
    state.Set("level", DataManager::Instance()->userData.CurrentLevel);
    state.Set("tubes", std::move(tubes));
    state.Set("selected", selected < 0 ? Json() : Json(selected));
    state.Set("busy", std::move(busy));
    state.Set("done", std::move(done));
    state.Set("corks", std::move(corks));
    state.Set("backStep", g.BackStepCount());
    state.Set("histories", static_cast<int>(g.histories.size()));
    state.Set("canAction", g.CanAction());
    state.Set("won", g.isWin);
    state.Set("hint", Hint());
    state.Set("time", Rounded(time()));
    return state;
}

}  // namespace Brimly::Sim
