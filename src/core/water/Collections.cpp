// The liquid tube: stack queries and instant set-up on the rules value, and the timed pour
// (lift, approach, layer-by-layer drain and fill, return) with tweens and frame tasks.
#include "core/water/Collections.h"

#include <cmath>
#include <stdexcept>
#include <typeindex>

#include "common/ObjectPool.h"
#include "core/Gameplay.h"
#include "core/IHaptics.h"
#include "levels/DataManager.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/tween/TweenEngine.h"

namespace Colvane::Gameplay::Water {

namespace {
DataManager& Data() { return DataManager::Required("Collections"); }
constexpr float kLiftTime = 0.15f;
constexpr float kApproachTime = 0.25f;
constexpr float kReturnUpTime = 0.25f;
constexpr float kReturnDownTime = 0.15f;
constexpr float kTiltBackTime = 0.25f;
constexpr float kAfterPourWait = 0.4f;
constexpr float kSoundFadeTime = 0.2f;
constexpr float kInitLift = 1.5f;
constexpr float kFollowLift = 1.0f;

bool SoundOn() {
    return Data().IsSoundOn();
}
bool VibrateOn() {
    return Data().IsVibrateOn();
}
// A tube on its own (no player record in the scene) shows no symbols.
bool SymbolsOn() {
    const DataManager* data = DataManager::Instance();
    return data && data->IsSymbolsOn();
}
}  // namespace

// ---- queries ----

bool Collections::CheckInStack() const {
    return stackColorIds.HasRoom(Capacity());
}

int Collections::GetRemainStackSlot() const {
    return stackColorIds.Room(Capacity());
}

void Collections::PeekStack(int& colorid, int& colorCount) const {
    colorid = stackColorIds.TopColor();
    colorCount = stackColorIds.TopRun();
}

bool Collections::IsSameTopColor(const Collections* to) const {
    return stackColorIds.IsSameTopColor(to->stackColorIds);
}

std::string Collections::PopSimulator(int colorCount) const {
    return stackColorIds.Popped(colorCount).StateString();
}

std::string Collections::PushSimulator(int colorId, int colorCount) const {
    return stackColorIds.Pushed(colorId, colorCount, Capacity()).StateString();
}

Rules::Tube Collections::Promised() const {
    // A tube is never drained and filled at once (PourCountInto), so one of the two is zero.
    return stackColorIds.Popped(outgoing_).Pushed(incomingColor_, incoming_, Capacity());
}

int Collections::PourCountInto(const Collections* to) const {
    if (to->pouring_) return 0;
    return Rules::PourCount(Promised(), to->Promised(), Capacity());
}

// ---- instant operations ----

// A tube at rest ticks only when its slot has moved: once per level after Init, and while
// anything moves the slot. The watch looks before the tick phase, so the tube follows in the
// same frame as it did when it ticked every frame.
struct SlotWatch : Engine::Subsystem {
    explicit SlotWatch(Engine& e) {
        e.AddPhaseHook(Phase::Input, [&e] {
            ComponentRegistry<Collections>::Of(e).ForEach([](Collections* tube) {
                if (!tube->tickEnabled() && tube->SlotMoved()) tube->tickEnabled(true);
            });
        });
    }
};

bool Collections::SlotMoved() const {
    return !updatePos && poss && poss->position() != followed_;
}

void Collections::Awake() {
    Engine::Current().GetSubsystem<SlotWatch>();
    liquidRenderer = gameObject()->GetComponentInChildren<LiquidRenderer>(true);
    if (Transform* body = TiltPart()) bodyRest_ = body->localPosition();
    OnReset();
}

void Collections::Update() {
    tickEnabled(false);
    if (updatePos || !poss) return;
    const Vector3 p = poss->position();
    transform()->position(p);
    originPosition = p;
    upPosition = Vector3(p.x, p.y + kFollowLift, p.z);
    followed_ = p;
}

void Collections::Check(bool& sameColor, int& totalItem, bool effect) {
    sameColor = stackColorIds.IsSameColor();
    totalItem = stackColorIds.Count();
    if (stackColorIds.IsComplete()) {
        cork->SetActive(true);
        if (effect) TryCompleteEffect();
        done_ = true;
    } else {
        done_ = false;
        cork->SetActive(false);
    }
}

void Collections::TryCompleteEffect() {
    if (done_) return;
    done_ = true;
    completedEffect->Play();
    // The chime ignores the sound switch, unlike the pouring sound.
    completedAudio->Play();
}

void Collections::InitColor(int colorId) {
    if (!CheckInStack()) return;
    LiquidLayer& layer = liquidRenderer->layer(StackCount());
    layer.color = setting->GetColor(colorId);
    layer.symbol = setting->GetSymbol(colorId);
    layer.amount = setting->liquidAmount;
    liquidRenderer->foamThickness(setting->foamThickness);
    liquidRenderer->ApplyLayers();
    stackColorIds.Push(colorId);
    ResizeBoxCollider(0.0f, StackCount());
}

void Collections::ResizeBoxCollider(float time, int currentid) {
    auto& tweens = TweenEngine::Instance();
    BoxCollider* box = boxCollider.Get();
    const float height = setting->col_size.at(currentid);
    const float y = setting->col_y.at(currentid);
    const Vector3 size = box->size();
    tweens.To(
        box, [box] { return box->size(); }, [box](Vector3 s) { box->size(s); },
        Vector3(size.x, height, size.z), time);
    tweens.LocalMoveY(box->transform(), y, time);
}

void Collections::Init(Transform* pos) {
    tickEnabled(true);  // the lift of the next tick replaces the first one
    poss = pos;
    const Vector3 p = pos->position();
    transform()->position(p);
    originPosition = p;
    upPosition = Vector3(p.x, p.y + kInitLift, p.z);
    liquidRenderer->ApplyLayers();
    ShowSymbols(SymbolsOn());
    bool sameColor = false;
    int totalItem = 0;
    Check(sameColor, totalItem, false);
}

void Collections::ShowSymbols(bool on) {
    liquidRenderer->showSymbols(on);
}

void Collections::Refesh() {
    for (int i = 0; i < liquidRenderer->layerCount(); ++i) {
        LiquidLayer& layer = liquidRenderer->layer(i);
        layer.amount = 0.0f;
        layer.murkiness = setting->murkiness;
    }
    liquidRenderer->foamThickness(0.0f);
    liquidRenderer->ApplyLayers();
}

void Collections::OnReset() {
    stackColorIds = Rules::Tube();
    incoming_ = 0;
    incomingColor_ = Rules::kNoColor;
    outgoing_ = 0;
    Refesh();
    waterDrop->Stop();
    glass->sortingOrder(4);
    liquid->sortingOrder(2);
    done_ = false;
    ResizeBoxCollider(0.0f, 0);
    bool sameColor = false;
    int totalItem = 0;
    Check(sameColor, totalItem, false);
}

void Collections::Deactive() {
    ObjectPool::Set(std::type_index(typeid(Collections)), Ref<Object>(this));
    gameObject()->SetActive(false);
    stackColorIds = Rules::Tube();
}

void Collections::Halt() {
    auto& tweens = TweenEngine::Instance();
    tweens.KillTweensOf(gameObject());
    if (Transform* tilt = TiltPart()) {
        tweens.KillTweensOf(tilt->gameObject());
        tilt->localEulerAngles(Vector3::zero());
        tilt->localPosition(bodyRest_);
    }
    for (Component* part :
         {static_cast<Component*>(boxCollider.Get()), static_cast<Component*>(staticCollider.Get()),
          static_cast<Component*>(audio.Get())}) {
        if (part) tweens.KillTweensOf(part->gameObject());
    }
    if (liquidRenderer) tweens.KillTweensOf(liquidRenderer->gameObject());
    SetCollider(false);
    audio->Stop();
    waterDrop->Stop();
    busy_ = false;
    updatePos = false;
    tickEnabled(true);  // a move cut short leaves the tube off its slot
    filling_ = 0;
    incoming_ = 0;
    incomingColor_ = Rules::kNoColor;
    outgoing_ = 0;
    heading_ = 0;
    pouring_ = false;
}

// ---- timed operations ----

Transform* Collections::TiltPart() const {
    return transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
}

void Collections::SetCollider(bool turn) {
    boxCollider->isTrigger(turn);
    staticCollider->isTrigger(turn);
}

void Collections::Select() {
    busy_ = true;
    updatePos = true;
    TweenEngine::Instance().Move(transform(), upPosition, kLiftTime);
}

void Collections::Deselect() {
    if (VibrateOn()) IHaptics::Peek();
    TweenEngine::Instance().Move(transform(), originPosition, kLiftTime).OnComplete([this] {
        busy_ = false;
        updatePos = false;
    });
}

bool Collections::GoTo(Collections* to, MoveCallback callback) {
    int c = Rules::kNoColor;
    int run = 0;
    PeekStack(c, run);
    SetCollider(true);
    if (PourCountInto(to) > 0) {
        const Vector3 up = to->upPosition;
        const Ref<Collections> target(to);
        pouring_ = true;
        ++to->heading_;
        const Transform* board = transform()->parent();
        pourSide_ = PourSide(up.x, board ? board->position().x : 0.0f);
        if (Transform* lip = waterDrop ? waterDrop->transform() : nullptr) {
            const Vector3 at = lip->localPosition();
            lip->localPosition(Vector3(-pourSide_ * std::abs(at.x), at.y, at.z));
        }
        TweenEngine::Instance()
            .Move(transform(), Vector3(up.x + pourSide_ * setting->xAdjusted, up.y, up.z), kApproachTime)
            .OnComplete([this, target, c, callback] {
                SetCollider(false);
                Collections* dest = target.Get();
                if (!dest) {  // the target went away during the approach
                    Return();
                    return;
                }
                if (dest->heading_ > 0) --dest->heading_;
                // Judged again: pours that arrived first may have taken the room or given the
                // target another colour. Nothing else can have changed either stack, since
                // neither tube can be lifted meanwhile and this one takes no pour. The fill
                // and drain tasks claim the layers when they start.
                callback(this, dest, c, PourCountInto(dest));
            });
        return true;
    }
    SetCollider(false);
    Deselect();
    callback(this, to, Rules::kNoColor, -1);
    return false;
}

int Collections::PopStack() {
    if (stackColorIds.IsEmpty()) return Rules::kNoColor;
    const int k = StackCount() - 1;
    const float f = setting->timeFill;
    auto& tweens = TweenEngine::Instance();
    LiquidRenderer* lr = liquidRenderer.Get();
    tweens.To(
        this, [lr, k] { return lr->layer(k).amount; },
        [lr, k](float a) {
            lr->layer(k).amount = a;
            lr->ApplyLayers();
        },
        0.0f, f);
    const int degrees = static_cast<int>(setting->popDegrees.size()) - 1 - k;
    if (Transform* tilt = TiltPart())
        tweens.LocalRotate(tilt, Vector3(0, 0, -pourSide_ * setting->popDegrees.at(degrees)), f);
    const int top = stackColorIds.TopColor();
    waterDrop->main().startColor = setting->GetColor(top);
    waterDrop->main().startSymbol = liquidRenderer->showSymbols() ? setting->GetSymbol(top) : -1;
    ResizeBoxCollider(f, k);
    waterDrop->Play();
    stackColorIds.Pop(1);
    return top;
}

bool Collections::PushStack(int colorid) {
    if (!CheckInStack()) return false;
    const int k = StackCount();
    LiquidRenderer* lr = liquidRenderer.Get();
    lr->layer(k).color = setting->GetColor(colorid);
    lr->layer(k).symbol = setting->GetSymbol(colorid);
    TweenEngine::Instance().To(
        this, [lr, k] { return lr->layer(k).amount; },
        [lr, k](float a) {
            lr->layer(k).amount = a;
            lr->ApplyLayers();
        },
        setting->liquidAmount, setting->timeFill);
    // The model changes as the layer starts to flow, not when it has arrived.
    stackColorIds.Push(colorid);
    ResizeBoxCollider(setting->timeFill, StackCount());
    return true;
}

FrameTask Collections::Push(int colorid, int colorCount, Action<> callback) {
    const Ref<Collections> self(this);
    ++filling_;
    if (colorCount > 0) {
        incoming_ += colorCount;
        incomingColor_ = colorid;
    }
    for (int i = 0; i < colorCount; ++i) {
        liquidRenderer->foamThickness(setting->foamThickness);
        if (incoming_ > 0) --incoming_;
        if (PushStack(colorid)) {
            co_await WaitForSeconds{setting->timeFill};
            if (!self) co_return;
        }
    }
    --filling_;
    callback();
}

FrameTask Collections::Pop(int colorCount, Action<> callback) {
    const Ref<Collections> self(this);
    WaterSoundOn();
    SetCollider(true);
    outgoing_ = colorCount;
    for (int i = 0; i < colorCount; ++i) {
        if (outgoing_ > 0) --outgoing_;
        if (PopStack() == Rules::kNoColor) continue;
        co_await WaitForSeconds{setting->timeFill};
        if (!self) co_return;
        if (stackColorIds.IsEmpty()) liquidRenderer->foamThickness(0.0f);
    }
    WaterSoundOff();
    waterDrop->Stop();
    co_await WaitForSeconds{kAfterPourWait};
    if (!self) co_return;
    if (Transform* tilt = TiltPart()) {
        TweenEngine::Instance()
            .LocalRotate(tilt, Vector3::zero(), kTiltBackTime)
            .OnComplete([this] { SetCollider(false); });
    } else {
        SetCollider(false);
    }
    callback();
}

void Collections::WaterSoundOn() {
    if (!SoundOn()) return;
    audio->Play();
    audio->volume(1.0f);
}

void Collections::WaterSoundOff() {
    if (!SoundOn()) return;
    AudioSource* source = audio.Get();
    TweenEngine::Instance()
        .To(
            source, [source] { return source->volume(); }, [source](float v) { source->volume(v); },
            0.0f, kSoundFadeTime)
        .OnComplete([source] { source->Stop(); });
}

void Collections::Return() {
    TweenEngine::Instance().Move(transform(), upPosition, kReturnUpTime).OnComplete([this] {
        TweenEngine::Instance()
            .Move(transform(), originPosition, kReturnDownTime)
            .OnComplete([this] {
                // The win check still sees this tube as busy.
                Gameplay::Instance()->CheckWin();
                busy_ = false;
                updatePos = false;
                pouring_ = false;
            });
    });
}

}  // namespace Colvane::Gameplay::Water
