// The puzzle controller: level set-up, taps, pours, the win check, undo, the extra tube and
// stuck detection.
#include "core/Gameplay.h"

#include <algorithm>
#include <stdexcept>
#include <typeindex>

#include "common/FixedTouchField.h"
#include "common/ObjectPool.h"
#include "core/IGameScreen.h"
#include "core/IHaptics.h"
#include "core/ITutorial.h"
#include "levels/DataManager.h"
#include "platform/engine/base/Debug.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/tween/TweenEngine.h"

namespace Colvane::Gameplay {

namespace {
DataManager& Data() {
    return DataManager::Required("Gameplay");
}
constexpr float kRayLength = 100.0f;
constexpr float kWinScreenDelay = 2.0f;
const char* const kCollectionTag = "Collection";

int CurrentLevel() {
    return Data().userData.CurrentLevel;
}
}  // namespace

// ---- life cycle ----

void Gameplay::Awake() {
    instance = this;
    m_camera = Camera::main();
    for (const auto& t : layerPositions) t->gameObject()->SetActive(false);
    for (const auto& t : spawnPositions) t->gameObject()->SetActive(false);
    backStep = GetNumberStep();
    IHaptics::Prepare();
}

void Gameplay::OnEnable() {
    touchField->pointerDown.Add(Action<>(this, &Gameplay::PointerDownFunc));
}

void Gameplay::OnDisable() {
    if (touchField) touchField->pointerDown.Remove(Action<>(this, &Gameplay::PointerDownFunc));
}

void Gameplay::Start() {
    LoadCurrentLevel();
}

IGameScreen& Gameplay::screen() const {
    IGameScreen* ui = IGameScreen::Registered();
    if (!ui) throw std::logic_error("Gameplay: the scene has no game screen");
    return *ui;
}

ITutorial* Gameplay::tutorials() const {
    IGameScreen* ui = IGameScreen::Registered();
    ITutorial* tut = ui ? ui->tutorial() : nullptr;
    if (!tut) throw std::logic_error("Gameplay: the scene has no game screen with a tutorial");
    return tut;
}

int Gameplay::GetNumberStep() const {
    return (CurrentLevel() + 1) % 5 == 0 ? 5 : 3;
}

// ---- level set-up ----

void Gameplay::ShowRows(int tubes) {
    const int thresholds[] = {1, 6, 11};
    for (int row = 0; row < 3 && row < static_cast<int>(layerPositions.size()); ++row)
        if (tubes >= thresholds[row]) layerPositions[row]->gameObject()->SetActive(true);
}

void Gameplay::LoadCurrentLevel() {
    tutorials()->TurnTutLv2(CurrentLevel() == 1);
    collections.clear();
    board = Rules::Board();
    histories.clear();
    historyPours_.clear();
    pours_ = 0;
    stateDic.Clear();
    backStep = GetNumberStep();
    addedPipe = 0;
    isWin = false;
    for (const auto& t : layerPositions) t->gameObject()->SetActive(false);
    for (const auto& t : spawnPositions) t->gameObject()->SetActive(false);

    const LevelDataSave* config = Data().GetLevelConfig(-1);
    if (!config) {
        Debug::LogError("Gameplay: level index " + std::to_string(CurrentLevel()) +
                        " is not in the level table; the board stays empty");
        randColorIds.clear();
    } else if (config->colorConfigs.size() > spawnPositions.size()) {
        // The table's reader refuses such levels; a table built another way must not crash.
        Debug::LogError("Gameplay: level index " + std::to_string(CurrentLevel()) + " has " +
                        std::to_string(config->colorConfigs.size()) + " tubes, more than the " +
                        std::to_string(spawnPositions.size()) + " slots; the board stays empty");
        randColorIds.clear();
    } else {
        randColorIds = GetColorIds(*config);
    }
    const int t = static_cast<int>(randColorIds.size());
    ShowRows(t);
    for (int i = 0; i < t; ++i) spawnPositions.at(i)->gameObject()->SetActive(true);
    for (int i = 0; i < t; ++i) {
        Water::Collections* tube = GetCollection();
        tube->transform()->SetParent(transform());
        for (int id : randColorIds[i]) tube->InitColor(id);
        tube->Init(spawnPositions[i].Get());
        collections.emplace_back(tube);
    }
    // The tutorial may turn the list round; the board follows the list's order.
    tutorials()->LoadTutorials(collections, CurrentLevel());
    SeatTubes();
    tutorials()->ShowTutorial();
    CheckAddCollection(false);
}

std::vector<std::vector<int>> Gameplay::GetColorIds(const LevelDataSave& levelConfig) {
    return levelConfig.ColorLists();
}

Water::Collections* Gameplay::GetCollection() {
    Water::Collections* tube =
        ObjectPool::Get<Water::Collections>(std::type_index(typeid(Water::Collections))).Get();
    if (tube) {
        tube->OnReset();
    } else {
        // A new tube resets itself at creation.
        tube = collectionPrefab.Instantiate<Water::Collections>();
        if (!tube) throw std::logic_error("Gameplay: the tube template carries no tube");
    }
    tube->gameObject()->SetActive(true);
    return tube;
}

void Gameplay::ClearBoard() {
    // The pours' fill and drain tasks are the only tasks this controller runs.
    StopAllTasks();
    for (const auto& tube : collections)
        if (tube) tube->Halt();
    currentCollection = nullptr;
    flows_.clear();
    canAction = true;
}

void Gameplay::NextLevel() {
    ClearBoard();
    for (const auto& tube : collections)
        if (tube) tube->Deactive();
    Data().NextLevel();
    LoadCurrentLevel();
}

void Gameplay::ResetLevel() {
    ClearBoard();
    for (const auto& tube : collections)
        if (tube) tube->Deactive();
    LoadCurrentLevel();
}

void Gameplay::OnReplay() {
    screen().OnResetLevel();
}

bool Gameplay::CheckAllCollections() const {
    for (const auto& tube : collections)
        if (tube && tube->busy()) return true;
    return false;
}

std::string Gameplay::WhyRefused(Help help) const {
    // A lifted tube is busy, and so is a pour's source until it has landed, which is after the
    // controller is released: a restore or a new tube then would race the pour's return.
    if (CheckAllCollections() || !canAction || currentCollection)
        return "a tube is lifted or moving";
    if (help == Help::Reset || help == Help::Settings) return "";
    // Taps are ignored on a won board, so no help may change it.
    if (isWin) return "the level is won";
    switch (help) {
        case Help::Undo:
            if (backStep < 1) return "no free undo is left";
            if (histories.empty()) return "there is nothing to undo";
            break;
        case Help::AddTube:
            if (collections.size() >= spawnPositions.size()) return "every slot holds a tube";
            break;
        default:
            break;
    }
    return "";
}

bool Gameplay::AtRest() const {
    if (!canAction) return false;
    for (const auto& tube : collections) {
        if (!tube || !tube->busy()) continue;
        if (tube != currentCollection || TweenEngine::Instance().IsTweening(tube->gameObject()))
            return false;
    }
    return true;
}

bool Gameplay::PourUnderWay() const {
    return !canAction || !flows_.empty();
}

// ---- taps and pours ----

void Gameplay::PointerDownFunc() {
    if (!canMove || isWin) return;
    // The pointer that pressed, not the mouse: with a finger resting elsewhere the mouse
    // follows that finger.
    const Vector2 press = touchField->PressPosition();
    const Ray ray = m_camera->ScreenPointToRay(Vector3(press.x, press.y, 0.0f));
    RaycastHit hit;
    if (Physics::Raycast(ray, hit, kRayLength, layers) &&
        hit.collider->gameObject()->CompareTag(kCollectionTag)) {
        InHit(hit);
        return;
    }
    OutHit();
    // A tube in a pour lets rays through (its colliders are triggers until it is back), so a
    // tap on it would pass without a sign.
    if (Water::Collections* moving = PouringTubeAt(ray))
        Signal(IGameScreen::TubeTap::Refused, moving);
}

Water::Collections* Gameplay::PouringTubeAt(const Ray& ray) const {
    for (const auto& tube : collections) {
        if (!tube || !tube->inPour() || !tube->staticCollider) continue;
        RaycastHit hit;
        if (tube->staticCollider->Raycast(ray, hit, kRayLength)) return tube.Get();
    }
    return nullptr;
}

void Gameplay::InHit(const RaycastHit& hit) {
    if (tutorials()->CheckAction(hit.collider->gameObject())) return;
    Water::Collections* to = hit.transform()->GetComponentInParent<Water::Collections>();
    if (!to) {
        OutHit();
        return;
    }
    if (currentCollection == to) {
        OutHit();
        return;
    }
    if (!currentCollection) {
        // A tube still on its way back from a pour (or being filled) cannot be lifted yet; the
        // tap gets a sign rather than nothing.
        if (!Lift(to) && to->busy()) Signal(IGameScreen::TubeTap::Refused, to);
        return;
    }
    canAction = false;
    tutorials()->OffTutorials(false);
    Water::Collections* from = currentCollection.Get();
    currentCollection = nullptr;
    if (from->GoTo(to, Water::Collections::MoveCallback(this, &Gameplay::MoveDone)))
        flows_.push_back(Flow{from, to});
}

bool Gameplay::Lift(Water::Collections* to) {
    if (to->busy() || (to->done() && to->IsSameColor())) return false;
    currentCollection = to;
    to->Select();
    Signal(IGameScreen::TubeTap::Lifted, to);
    tutorials()->OffTutorials(false);
    tutorials()->NextTutorial();
    return true;
}

bool Gameplay::LiftTube(int index) {
    if (!canMove || isWin || index < 0 || index >= static_cast<int>(collections.size()))
        return false;
    Water::Collections* to = collections[static_cast<std::size_t>(index)].Get();
    if (!to) return false;
    // The tutorial judges a tap by the object the ray hits, which is the tube's own.
    if (tutorials()->CheckAction(to->gameObject())) return false;
    if (currentCollection == to) return true;
    if (currentCollection) OutHit();
    if (currentCollection) return false;
    return Lift(to);
}

bool Gameplay::TutorialAllowsLift(int index) const {
    if (index < 0 || index >= static_cast<int>(collections.size())) return false;
    const Water::Collections* tube = collections[static_cast<std::size_t>(index)].Get();
    return tube && !tutorials()->CheckAction(tube->gameObject());
}

void Gameplay::OutHit() {
    if (!tutorials()->CheckAction(nullptr) && currentCollection) {
        currentCollection->Deselect();
        Signal(IGameScreen::TubeTap::PutDown, currentCollection.Get());
        currentCollection = nullptr;
    }
}

void Gameplay::MoveDone(Water::Collections* from, Water::Collections* to, int colorid,
                        int colorCount) {
    if (colorid == Rules::kNoColor) {
        // The rule refused the pour: the tube went back down (with its pulse) and shakes.
        canAction = true;
        Signal(IGameScreen::TubeTap::Refused, from);
        return;
    }
    const Ref<Water::Collections> source(from);
    if (!to) {
        // The target went away during the approach: nothing to pour, the source comes back.
        canAction = true;
        from->Return([this, source] { Landed(source); });
        return;
    }
    // A pour that finds no room left on arrival changes nothing, so it leaves nothing to undo.
    if (colorCount > 0) {
        GetNewHistory();
        ++pours_;
    }
    if (Flow* flow = FlowFrom(from)) {
        flow->color = colorid;
        flow->drained = from->StackCount() - colorCount;
        flow->filling = true;
    }
    StartTask(to->Push(colorid, colorCount, [this, source] {
        if (Flow* flow = FlowFrom(source.Get())) flow->filling = false;
    }));
    StartTask(from->Pop(colorCount, [this, source] {
        if (source) source->Return([this, source] { Landed(source); });
        canAction = true;
    }));
}

void Gameplay::Landed(const Ref<Water::Collections>& source) {
    CheckWin();
    std::erase_if(flows_, [&](const Flow& flow) { return flow.from == source; });
}

Gameplay::Flow* Gameplay::FlowFrom(const Water::Collections* from) {
    for (Flow& flow : flows_)
        if (flow.from == from) return &flow;
    return nullptr;
}

int Gameplay::LeftToMove(const Flow& flow) const {
    const Water::Collections* from = flow.from.Get();
    if (flow.drained < 0 || !from) return 0;
    return std::max(0, from->StackCount() - flow.drained);
}

Rules::Board Gameplay::Poured() const {
    Rules::Board poured = board;
    for (const Flow& flow : flows_) {
        const int left = LeftToMove(flow);
        if (left == 0 || !flow.to) continue;
        const int from = flow.from->seat(), to = flow.to->seat();
        poured.Replace(from, poured.At(from).Popped(left));
        poured.Replace(to, poured.At(to).Pushed(flow.color, left, poured.Capacity()));
    }
    return poured;
}

int Gameplay::PourCountInto(const Water::Collections* from, const Water::Collections* to) const {
    if (InPourFrom(to)) return 0;
    const Rules::Board poured = Poured();
    return Rules::PourCount(poured.At(from->seat()), poured.At(to->seat()), poured.Capacity());
}

int Gameplay::IncomingCount(const Water::Collections* tube) const {
    int count = 0;
    for (const Flow& flow : flows_)
        if (flow.to == tube) count += LeftToMove(flow);
    return count;
}

bool Gameplay::Awaits(const Water::Collections* tube) const {
    return std::any_of(flows_.begin(), flows_.end(), [tube](const Flow& flow) {
        return flow.to == tube && (flow.drained < 0 || flow.filling);
    });
}

bool Gameplay::InPour(const Water::Collections* tube) const {
    return InPourFrom(tube) || Awaits(tube);
}

bool Gameplay::InPourFrom(const Water::Collections* tube) const {
    return std::any_of(flows_.begin(), flows_.end(),
                       [tube](const Flow& flow) { return flow.from == tube; });
}

void Gameplay::CheckWin() {
    // Corks and the completion effect first; the won test itself is the board's.
    for (const auto& tube : collections) tube->Check(true);
    if (CurrentBoard().IsWon())
        Win();
    else
        CheckAddCollection(false);
}

void Gameplay::Win() {
    if (isWin) return;
    isWin = true;
    tutorials()->TurnTutLv2(false);
    tutorials()->OffTutorials(true);
    screen().ShowWin(kWinScreenDelay, [] {});
}

int Gameplay::Stars() const {
    const LevelDataSave* level = Data().GetLevelConfig(-1);
    return DataManager::StarsFor(pours_, level ? level->fewestPours : -1);
}

// ---- undo and the extra tube ----

void Gameplay::GetNewHistory() {
    if (backStep == 0) return;
    // As the pours that arrived before this one leave it: a pour still flowing has moved only
    // part of its run.
    histories.push_back(Poured());
    historyPours_.resize(histories.size() - 1, 0);
    historyPours_.push_back(pours_);
}

bool Gameplay::BackStep() {
    if (!WhyRefused(Help::Undo).empty()) return false;
    LoadLastHistory();
    backStep -= 1;
    return true;
}

void Gameplay::LoadLastHistory() {
    if (histories.empty()) return;
    const Snapshot snapshot = std::move(histories.back());
    histories.pop_back();
    if (historyPours_.size() > histories.size()) {
        pours_ = historyPours_[histories.size()];
        historyPours_.resize(histories.size());
    }
    for (std::size_t i = 0; i < collections.size(); ++i) {
        Water::Collections* tube = collections[i].Get();
        tube->OnReset();
        // A tube added after the snapshot held nothing then; all the level's liquid is in the
        // snapshot's tubes, so it comes back empty.
        if (static_cast<int>(i) < snapshot.TubeCount())
            for (int id : snapshot.At(static_cast<int>(i)).Layers()) tube->InitColor(id);
        tube->Init(spawnPositions.at(i).Get());
    }
    CheckAddCollection(true);
}

bool Gameplay::AddNewCollections() {
    if (!WhyRefused(Help::AddTube).empty()) return false;
    const int m = static_cast<int>(collections.size());
    spawnPositions[m]->gameObject()->SetActive(true);
    Water::Collections* tube = GetCollection();
    tube->transform()->SetParent(transform());
    tube->Init(spawnPositions[m].Get());
    collections.emplace_back(tube);
    if (m == 0) {
        // The board has no tube yet to take its room from.
        SeatTubes();
    } else {
        // The others keep their seats: only the new tube joins the board.
        board.AddTube(tube->stackColorIds());
        tube->Seat(this, m);
    }
    addedPipe += 1;
    ShowRows(m + 1);
    return true;
}

// ---- stuck detection ----

void Gameplay::SeatTubes() {
    std::vector<Rules::Tube> tubes;
    tubes.reserve(collections.size());
    for (const auto& tube : collections) tubes.push_back(tube->stackColorIds());
    // Every tube shares one setting, so the first one's room is every one's. A capacity below
    // zero refuses every pour just as zero does, and the board takes no negative one.
    const int capacity = collections.empty()
                             ? Rules::kDefaultCapacity
                             : std::max(0, collections.front()->setting->maxStackCount);
    board = Rules::Board(std::move(tubes), capacity);
    for (std::size_t i = 0; i < collections.size(); ++i)
        collections[i]->Seat(this, static_cast<int>(i));
}

void Gameplay::Signal(IGameScreen::TubeTap tap, Water::Collections* tube) {
    if (!tube) return;
    if (Transform* body = tube->Body()) screen().OnTubeTap(tap, *body);
}

void Gameplay::CheckAddCollection(bool loadLast) {
    screen().TurnAddCollectionTut(!CheckNextState(loadLast));
}

}  // namespace Colvane::Gameplay
