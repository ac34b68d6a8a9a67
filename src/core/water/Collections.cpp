// The liquid tube: stack queries and instant set-up on its seat of the board, and the timed pour
// (lift, approach, layer-by-layer drain and fill, return) with tweens and frame tasks.
#include "core/water/Collections.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <typeindex>

#include "common/ObjectPool.h"
#include "core/Gameplay.h"
#include "core/IHaptics.h"
#include "levels/DataManager.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/tasks/Time.h"
#include "platform/engine/tween/TweenEngine.h"

namespace Colvane::Gameplay::Water {

namespace {
DataManager& Data() {
    return DataManager::Required("Collections");
}
constexpr float kLiftTime = 0.15f;
constexpr float kApproachTime = 0.25f;
constexpr float kReturnUpTime = 0.25f;
constexpr float kReturnDownTime = 0.15f;
constexpr float kTiltBackTime = 0.25f;
constexpr float kAfterPourWait = 0.4f;
constexpr float kSoundFadeTime = 0.2f;
constexpr float kInitLift = 1.5f;
constexpr float kFollowLift = 1.0f;

// The stream, in world units and seconds: liquid leaves the lip at kStreamSpeed downwards and
// drifts kStreamDrift a second to the pouring side while it falls.
constexpr float kStreamGravity = 120.0f;
constexpr float kStreamSpeed = 2.0f;
constexpr float kStreamDrift = 1.5f;
constexpr float kStreamWidthAtLip = 0.16f;
constexpr float kStreamWidthBelow = 0.11f;
constexpr float kRimWall = 0.1f;  // from the liquid's lip out over the glass's rim
constexpr int kStreamPoints = 10;

// Seconds to fall `depth` below the lip.
float FallTime(float depth) {
    if (depth <= 0.0f) return 0.0f;
    const float v = kStreamSpeed, g = kStreamGravity;
    return (-v + std::sqrt(v * v + 2.0f * g * depth)) / g;
}
// How far below the lip liquid is `t` seconds after leaving it.
float FallDepth(float t) {
    return t <= 0.0f ? 0.0f : kStreamSpeed * t + 0.5f * kStreamGravity * t * t;
}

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

// ---- the board ----

const Rules::Tube& Collections::stackColorIds() const {
    if (const Gameplay* owner = owner_.Get()) return owner->board.At(seat_);
    return own_;
}

void Collections::stackColorIds(Rules::Tube layers) {
    if (Gameplay* owner = owner_.Get())
        owner->board.Replace(seat_, std::move(layers));
    else
        own_ = std::move(layers);
}

void Collections::Seat(Gameplay* owner, int seat) {
    owner_ = owner;
    seat_ = seat;
    own_ = Rules::Tube();
}

// ---- queries ----

bool Collections::CheckInStack() const {
    return stackColorIds().HasRoom(Capacity());
}

int Collections::GetRemainStackSlot() const {
    return stackColorIds().Room(Capacity());
}

void Collections::PeekStack(int& colorid, int& colorCount) const {
    colorid = stackColorIds().TopColor();
    colorCount = stackColorIds().TopRun();
}

bool Collections::IsSameTopColor(const Collections* to) const {
    return stackColorIds().IsSameTopColor(to->stackColorIds());
}

std::string Collections::PopSimulator(int colorCount) const {
    return stackColorIds().Popped(colorCount).StateString();
}

std::string Collections::PushSimulator(int colorId, int colorCount) const {
    return stackColorIds().Pushed(colorId, colorCount, Capacity()).StateString();
}

int Collections::PourCountInto(const Collections* to) const {
    if (const Gameplay* owner = owner_.Get()) return owner->PourCountInto(this, to);
    return Rules::PourCount(stackColorIds(), to->stackColorIds(), Capacity());
}

int Collections::IncomingCount() const {
    const Gameplay* owner = owner_.Get();
    return owner ? owner->IncomingCount(this) : 0;
}

bool Collections::busy() const {
    if (busy_) return true;
    const Gameplay* owner = owner_.Get();
    return owner && owner->Awaits(this);
}

bool Collections::inPour() const {
    const Gameplay* owner = owner_.Get();
    return owner && owner->InPour(this);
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

// While updatePos is set the tube is off its slot on purpose, so a moving slot must not pull it
// back. followed_ keeps its old value meanwhile, so the difference still shows once the tube has
// landed, and it catches up then.
bool Collections::SlotMoved() const {
    return !updatePos && poss && poss->position() != followed_;
}

void Collections::Awake() {
    Engine::Current().GetSubsystem<SlotWatch>();
    liquidRenderer = gameObject()->GetComponentInChildren<LiquidRenderer>(true);
    pourStream_ = gameObject()->GetComponentInChildren<LineRenderer>(true);
    if (Transform* body = TiltPart()) bodyRest_ = body->localPosition();
    OnReset();
}

void Collections::Update() {
    tickEnabled(Drawing());
    if (updatePos || !poss) return;
    const Vector3 p = poss->position();
    transform()->position(p);
    originPosition = p;
    upPosition = Vector3(p.x, p.y + kFollowLift, p.z);
    followed_ = p;
}

void Collections::Check(bool& sameColor, int& totalItem, bool effect) {
    sameColor = stackColorIds().IsSameColor();
    totalItem = stackColorIds().Count();
    Check(effect);
}

void Collections::Check(bool effect) {
    if (stackColorIds().IsComplete()) {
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

template <class Fill>
bool Collections::AddLayer(int colorId, float time, Fill fill) {
    if (!CheckInStack()) return false;
    const int k = StackCount();
    LiquidLayer& layer = liquidRenderer->layer(k);
    layer.color = setting->GetColor(colorId);
    layer.symbol = setting->GetSymbol(colorId);
    fill(k);
    // The model takes the layer as it starts to flow, not when its liquid has arrived.
    Rules::Tube layers = stackColorIds();
    layers.Push(colorId);
    stackColorIds(std::move(layers));
    ResizeBoxCollider(time, StackCount());
    return true;
}

void Collections::InitColor(int colorId) {
    AddLayer(colorId, 0.0f, [this](int k) {
        liquidRenderer->layer(k).amount = setting->liquidAmount;
        liquidRenderer->foamThickness(setting->foamThickness);
        liquidRenderer->ApplyLayers();
    });
}

// currentid is a number of layers, not a layer index, so both setting tables need an entry for 0
// as well as for a full tube; at() throws on a missing one. The instant operations pass a time of
// 0.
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
    Check(false);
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
    stackColorIds(Rules::Tube());
    ResetPourView();
    Refesh();
    waterDrop->Stop();
    glass->sortingOrder(4);
    liquid->sortingOrder(2);
    done_ = false;
    ResizeBoxCollider(0.0f, 0);
    Check(false);
}

void Collections::Deactive() {
    ObjectPool::Set(std::type_index(typeid(Collections)), Ref<Object>(this));
    gameObject()->SetActive(false);
    Seat(nullptr, 0);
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
    DrawInFront(false);
    ResetPourView();
}

void Collections::DrawInFront(bool front) {
    // Layers above the front one order the tubes on the move among themselves; the count
    // starts again once none is.
    static int lastFront = kFrontSortingLayer - 1;
    int layer = 0;
    if (front) {
        bool anyFront = false;
        ComponentRegistry<Collections>::Of(Engine::Current()).ForEach([&](Collections* tube) {
            if (tube != this && tube->drawLayer_ > 0) anyFront = true;
        });
        if (!anyFront) lastFront = kFrontSortingLayer - 1;
        layer = ++lastFront;
    }
    drawLayer_ = layer;
    // The stream stays behind: it falls inside the target's glass, in front of its liquid.
    for (Renderer* r : gameObject()->GetComponentsInChildren<Renderer>(true))
        if (r != pourStream_.Get()) r->sortingLayerID(layer);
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
    DrawInFront(true);
    TweenEngine::Instance().Move(transform(), upPosition, kLiftTime);
}

void Collections::Deselect() {
    if (VibrateOn()) IHaptics::Peek();
    TweenEngine::Instance().Move(transform(), originPosition, kLiftTime).OnComplete([this] {
        busy_ = false;
        updatePos = false;
        DrawInFront(false);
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
        const Transform* board = transform()->parent();
        pourSide_ = PourSide(up.x, board ? board->position().x : 0.0f);
        if (Transform* lip = waterDrop ? waterDrop->transform() : nullptr) {
            const Vector3 at = lip->localPosition();
            lip->localPosition(Vector3(-pourSide_ * std::abs(at.x), at.y, at.z));
        }
        // On the way the glass leans, towards the side it pours to, until its liquid reaches
        // the lip, so the pour flows as it arrives.
        if (Transform* tilt = TiltPart())
            TweenEngine::Instance().LocalRotate(
                tilt,
                Vector3(0, 0,
                        -pourSide_ * liquidRenderer->shape().TiltHolding(liquidRenderer->level())),
                kApproachTime);
        TweenEngine::Instance()
            .Move(transform(), Vector3(up.x + pourSide_ * setting->xAdjusted, up.y, up.z),
                  kApproachTime)
            .OnComplete([this, target, c, callback] {
                SetCollider(false);
                Collections* dest = target.Get();
                if (!dest) {  // the target went away during the approach
                    if (Transform* tilt = TiltPart())
                        TweenEngine::Instance().LocalRotate(tilt, Vector3::zero(), kTiltBackTime);
                    callback(this, nullptr, c, 0);
                    return;
                }
                // Judged again: pours that arrived first may have taken the room or given the
                // target another colour. Nothing else can have changed either stack, since
                // neither tube can be lifted meanwhile and this one takes no pour. The layers
                // count as poured from the moment the controller hears of the arrival.
                const int count = PourCountInto(dest);
                if (count > 0) {
                    ResetPourView();
                    streamTo_ = Ref<Collections>(dest);
                    ++dest->streamsIn_;
                    tickEnabled(true);
                }
                callback(this, dest, c, count);
            });
        return true;
    }
    SetCollider(false);
    Deselect();
    callback(this, to, Rules::kNoColor, -1);
    return false;
}

int Collections::PopStack() {
    if (stackColorIds().IsEmpty()) return Rules::kNoColor;
    const int k = StackCount() - 1;
    const float f = setting->timeFill;
    auto& tweens = TweenEngine::Instance();
    const int degrees = static_cast<int>(setting->popDegrees.size()) - 1 - k;
    if (Transform* tilt = TiltPart())
        tweens.LocalRotate(tilt, Vector3(0, 0, -pourSide_ * setting->popDegrees.at(degrees)), f);
    // The layer's amount follows the tilt (Drain, after the tweens of each frame): it runs out
    // as the surface reaches the lip, and the angles are those at which the glass holds just
    // the layers below.
    FinishDrain();
    drainLayer_ = k;
    tickEnabled(true);
    const int top = stackColorIds().TopColor();
    streamColor_ = setting->GetColor(top);
    streamSymbol_ = liquidRenderer->showSymbols() ? setting->GetSymbol(top) : -1;
    waterDrop->main().startColor = setting->GetColor(top);
    waterDrop->main().startSymbol = liquidRenderer->showSymbols() ? setting->GetSymbol(top) : -1;
    ResizeBoxCollider(f, k);
    waterDrop->Play();
    stackColorIds(stackColorIds().Popped(1));
    return top;
}

bool Collections::PushStack(int colorid) {
    return AddLayer(colorid, setting->timeFill, [this](int k) {
        if (streamsIn_ > 0) {
            // Filled by what lands from the stream (ReceiveLiquid); some may be waiting already.
            ReceiveLiquid(0.0f);
            return;
        }
        LiquidRenderer* lr = liquidRenderer.Get();
        TweenEngine::Instance().To(
            this, [lr, k] { return lr->layer(k).amount; },
            [lr, k](float a) {
                lr->layer(k).amount = a;
                lr->ApplyLayers();
            },
            setting->liquidAmount, setting->timeFill);
    });
}

FrameTask Collections::Push(int colorid, int colorCount, Action<> callback) {
    const Ref<Collections> self(this);
    for (int i = 0; i < colorCount; ++i) {
        liquidRenderer->foamThickness(setting->foamThickness);
        if (PushStack(colorid)) {
            co_await WaitForSeconds{setting->timeFill};
            if (!self) co_return;
        }
    }
    callback();
}

FrameTask Collections::Pop(int colorCount, Action<> callback) {
    const Ref<Collections> self(this);
    WaterSoundOn();
    SetCollider(true);
    for (int i = 0; i < colorCount; ++i) {
        if (PopStack() == Rules::kNoColor) continue;
        co_await WaitForSeconds{setting->timeFill};
        if (!self) co_return;
        if (stackColorIds().IsEmpty()) liquidRenderer->foamThickness(0.0f);
    }
    FinishDrain();
    if (streamTo_) streamEnd_ = Time::time();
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

// ---- the pour as drawn ----

void Collections::LateUpdate() {
    if (drainLayer_ >= 0) Drain();
    if (streamTo_) FlowStream();
}

void Collections::Drain() {
    LiquidRenderer* lr = liquidRenderer.Get();
    if (!lr || drainLayer_ >= lr->layerCount()) return;
    float below = 0.0f;
    for (int i = 0; i < drainLayer_; ++i) below += lr->layer(i).amount;
    LiquidLayer& layer = lr->layer(drainLayer_);
    const float keep = std::clamp(lr->Holds() - below, 0.0f, layer.amount);
    if (keep >= layer.amount) return;
    spilled_ += layer.amount - keep;
    layer.amount = keep;
    lr->ApplyLayers();
}

void Collections::FinishDrain() {
    if (drainLayer_ < 0) return;
    LiquidRenderer* lr = liquidRenderer.Get();
    if (lr && drainLayer_ < lr->layerCount()) {
        LiquidLayer& layer = lr->layer(drainLayer_);
        spilled_ += layer.amount;
        layer.amount = 0.0f;
        lr->ApplyLayers();
    }
    drainLayer_ = -1;
}

void Collections::FlowStream() {
    Collections* target = streamTo_.Get();
    LineRenderer* line = pourStream_.Get();
    const LiquidRenderer* into = target ? target->liquidRenderer.Get() : nullptr;
    if (!into || !line) {
        EndStream();
        return;
    }
    const float now = Time::time();
    if (spilled_ > 0.0f && streamStart_ < 0.0f) streamStart_ = now;
    outflow_.emplace_back(now, spilled_);
    while (outflow_.size() > 2 && outflow_[1].first < now - 1.0f) outflow_.pop_front();

    // Where the liquid leaves: the lip of the glass's inside, out over the rim.
    const LiquidShape shape = liquidRenderer->shape();
    const Vector2 n = liquidRenderer->PlaneNormal();
    const Vector2 lip = shape.Lip(n);
    const float out = lip.x > 0.0f ? kRimWall : -kRimWall;
    const Transform* from = liquidRenderer->transform();
    const Vector3 start = from->TransformPoint(Vector3(lip.x + out, lip.y, 0.0f));
    const float side = start.x >= from->position().x ? 1.0f : -1.0f;

    // Where it lands: the target's surface, or its round bottom, where the stream comes down
    // (found from the fall straight down, then once more from where the drift takes it).
    const Transform* to = into->transform();
    const LiquidShape dest = into->shape();
    const float r = dest.size.x * 0.5f;
    const auto dropAt = [&](float worldX) {
        const float x = std::clamp(to->InverseTransformPoint(Vector3(worldX, start.y, start.z)).x,
                                   -r * 0.95f, r * 0.95f);
        const float bottom = -dest.size.y * 0.5f + r - std::sqrt(std::max(0.0f, r * r - x * x));
        const float level = -dest.size.y * 0.5f + into->level() * dest.size.y;
        return std::max(0.0f,
                        start.y - to->TransformPoint(Vector3(x, std::max(level, bottom), 0.0f)).y);
    };
    const float drop = dropAt(start.x + side * kStreamDrift * FallTime(dropAt(start.x)));

    // What has landed left the lip one fall earlier.
    const float left = now - FallTime(drop);
    float landed = 0.0f;
    for (std::size_t i = 0; i < outflow_.size(); ++i) {
        if (outflow_[i].first > left) {
            if (i > 0) {
                const auto [t0, s0] = outflow_[i - 1];
                const auto [t1, s1] = outflow_[i];
                landed = s0 + (s1 - s0) * (left - t0) / std::max(t1 - t0, 1e-6f);
            }
            break;
        }
        landed = outflow_[i].second;
    }
    if (landed > delivered_) {
        target->ReceiveLiquid(landed - delivered_);
        delivered_ = landed;
    }

    const float tail = streamEnd_ >= 0.0f ? FallDepth(now - streamEnd_) : 0.0f;
    const float head = streamStart_ >= 0.0f ? std::min(drop, FallDepth(now - streamStart_)) : 0.0f;
    if (streamEnd_ >= 0.0f && (spilled_ <= 0.0f || tail >= drop)) {
        if (spilled_ > delivered_) target->ReceiveLiquid(spilled_ - delivered_);
        delivered_ = spilled_;
        EndStream();
        return;
    }
    std::vector<LineRenderer::Point> points;
    if (head - tail > 1e-3f) {
        for (int i = 0; i <= kStreamPoints; ++i) {
            const float depth = tail + (head - tail) * static_cast<float>(i) / kStreamPoints;
            const float along = drop > 1e-3f ? depth / drop : 0.0f;
            points.push_back(
                {Vector3(start.x + side * kStreamDrift * FallTime(depth), start.y - depth, start.z),
                 kStreamWidthAtLip + (kStreamWidthBelow - kStreamWidthAtLip) * along});
        }
    }
    line->points(std::move(points));
    line->color(streamColor_);
    line->symbol(streamSymbol_);
}

void Collections::EndStream() {
    if (LineRenderer* line = pourStream_.Get()) line->Clear();
    if (Collections* target = streamTo_.Get()) target->StreamLanded();
    streamTo_ = Ref<Collections>();
    outflow_.clear();
    streamStart_ = streamEnd_ = -1.0f;
}

void Collections::ReceiveLiquid(float amount) {
    LiquidRenderer* lr = liquidRenderer.Get();
    if (!lr) return;
    amount += unplaced_;
    unplaced_ = 0.0f;
    const int count = std::min(StackCount(), lr->layerCount());
    for (int i = 0; i < count && amount > 0.0f; ++i) {
        LiquidLayer& layer = lr->layer(i);
        const float take = std::min(amount, std::max(0.0f, setting->liquidAmount - layer.amount));
        layer.amount += take;
        amount -= take;
    }
    if (amount > 1e-6f) unplaced_ = amount;
    lr->ApplyLayers();
}

void Collections::StreamLanded() {
    if (streamsIn_ > 0) --streamsIn_;
    if (streamsIn_ > 0) return;
    // Every stream is in: the picture is the stack, whatever rounding left.
    unplaced_ = 0.0f;
    LiquidRenderer* lr = liquidRenderer.Get();
    if (!lr) return;
    for (int i = 0; i < std::min(StackCount(), lr->layerCount()); ++i)
        lr->layer(i).amount = setting->liquidAmount;
    lr->ApplyLayers();
}

void Collections::ResetPourView() {
    if (LineRenderer* line = pourStream_.Get()) line->Clear();
    drainLayer_ = -1;
    streamTo_ = Ref<Collections>();
    spilled_ = delivered_ = 0.0f;
    streamStart_ = streamEnd_ = -1.0f;
    outflow_.clear();
    streamsIn_ = 0;
    unplaced_ = 0.0f;
}

void Collections::WaterSoundOn() {
    if (!SoundOn()) return;
    audio->Play();
    // An earlier fade leaves the volume at 0, so each pour sets it back to full.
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

void Collections::Return(Action<> landed) {
    TweenEngine::Instance().Move(transform(), upPosition, kReturnUpTime).OnComplete([this, landed] {
        TweenEngine::Instance()
            .Move(transform(), originPosition, kReturnDownTime)
            .OnComplete([this, landed] {
                // The win check still sees this tube as busy.
                landed();
                busy_ = false;
                updatePos = false;
                DrawInFront(false);
            });
    });
}

}  // namespace Colvane::Gameplay::Water
