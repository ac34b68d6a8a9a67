// The liquid tube: stack queries and instant set-up on the rules value, and the timed pour
// (lift, approach, layer-by-layer drain and fill, return) with tweens and frame tasks.
#include "core/water/Collections.h"

#include <algorithm>
#include <typeindex>

#include "common/ObjectPool.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TweenEngine.h"

namespace Colvane::Gameplay::Water {

namespace {
constexpr float kInitLift = 1.5f;
constexpr float kFollowLift = 1.0f;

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

// ---- instant operations ----

void Collections::Awake() {
    liquidRenderer = gameObject()->GetComponentInChildren<LiquidRenderer>(true);
    OnReset();
}

void Collections::Update() {
    if (updatePos || !poss) return;
    const Vector3 p = poss->position();
    transform()->position(p);
    originPosition = p;
    upPosition = Vector3(p.x, p.y + kFollowLift, p.z);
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
    poss = pos;
    const Vector3 p = pos->position();
    transform()->position(p);
    originPosition = p;
    upPosition = Vector3(p.x, p.y + kInitLift, p.z);
    liquidRenderer->ApplyLayers();
    bool sameColor = false;
    int totalItem = 0;
    Check(sameColor, totalItem, false);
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
    filling_ = 0;
    incoming_ = 0;
}

Transform* Collections::TiltPart() const {
    return transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
}

void Collections::SetCollider(bool turn) {
    boxCollider->isTrigger(turn);
    staticCollider->isTrigger(turn);
}

}  // namespace Colvane::Gameplay::Water
