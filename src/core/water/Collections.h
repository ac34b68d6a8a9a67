// One glass tube of the playfield: it shows its seat of the controller's board (its layers),
// with the instant operations that build, place, reset and recycle it, and the timed side
// (lift, pour, fill, return) that the gameplay controller drives.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/GameSetting.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/base/Action.h"
#include "platform/engine/base/Math.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/render/LineRenderer.h"
#include "platform/engine/render/LiquidRenderer.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/tasks/FrameTask.h"
#include "rules/Tube.h"

class Transform;

namespace Colvane::Gameplay {
class Gameplay;
}

namespace Colvane::Gameplay::Water {

class Collections : public Component {
  public:
    using Registries = ComponentRegistries<Collections>;
    using MoveCallback = Action<Collections*, Collections*, int, int>;

    // Wired by the tube template; every tube of a scene shares one setting.
    std::shared_ptr<GameSetting> setting;
    Ref<ParticleSystem> waterDrop;
    Ref<ParticleSystem> completedEffect;
    Ref<Renderer> glass;
    Ref<Renderer> liquid;
    Ref<BoxCollider> boxCollider;
    Ref<BoxCollider> staticCollider;
    Ref<GameObject> cork;
    Ref<AudioSource> audio;
    Ref<AudioSource> completedAudio;

    // ---- queries ----
    int StackCount() const { return stackColorIds().Count(); }
    bool CheckInStack() const;
    bool CheckOutStack() const { return !stackColorIds().IsEmpty(); }
    int GetRemainStackSlot() const;
    int PeekId() const { return stackColorIds().TopColor(); }
    void PeekStack(int& colorid, int& colorCount) const;
    bool IsSameTopColor(const Collections* to) const;
    bool IsSameColor() const { return stackColorIds().IsSameColor(); }
    std::vector<int> GetCurrentState() const { return stackColorIds().Layers(); }
    std::string GetStateString() const { return stackColorIds().StateString(); }
    std::string PopSimulator(int colorCount) const;
    std::string PushSimulator(int colorId, int colorCount) const;
    // The layers as the rules value, for stuck detection and the text driver.
    const Rules::Tube& RulesTube() const { return stackColorIds(); }

    bool done() const { return done_; }
    // Lifted, moving, pouring, being filled, or awaited by a pour on its way here (the board's
    // owner knows the pours). A tube a pour is heading for must not be lifted: it would fill
    // while in the air and pour on while still filling, splitting a run in a way no legal pour
    // can.
    bool busy() const;
    void busy(bool value) { busy_ = value; }
    // Part of a pour: sent off to pour until back on its slot, being filled, or awaited by a
    // pour on its way here. A lift or a put-down alone is not.
    bool inPour() const;

    // The tube's layers, bottom first: its share of the board it shows (Seat).
    const Rules::Tube& stackColorIds() const;
    // Shows tube `seat` of `owner`'s board from now on, whose layers are then this tube's; with
    // no owner, a board of its own, empty. The controller seats the tubes of a level once their
    // order is settled; a tube handed to the pool has none.
    void Seat(Gameplay* owner, int seat);
    // Which tube of its owner's board this one shows.
    int seat() const { return seat_; }

    // ---- instant operations ----
    void Check(bool& sameColor, int& totalItem, bool effect);
    // The cork and `done` alone, for callers that want no tallies.
    void Check(bool effect);
    void TryCompleteEffect();
    void InitColor(int colorId);
    void Init(Transform* pos);
    void OnReset();
    void Deactive();
    // Symbols on the layers and the drops (the player's switch; Init reads it).
    void ShowSymbols(bool on);

    // ---- timed operations ----
    void Select();
    void Deselect();
    bool GoTo(Collections* to, MoveCallback callback);
    FrameTask Pop(int colorCount, Action<> callback);
    FrameTask Push(int colorid, int colorCount, Action<> callback);
    int PopStack();
    bool PushStack(int colorid);
    // Brings the poured-from tube back to its slot; `landed` runs when it is there, before the
    // tube stops being busy (the controller's win check).
    void Return(Action<> landed);
    void SetCollider(bool turn);
    // The part of the tube that tilts while pouring and may be shaken; the tube's own
    // transform is moved by the lift and the pour.
    Transform* Body() const { return TiltPart(); }

    // Layers that pours which have reached this tube still have to pour into it (the board's
    // owner's answer; 0 for a tube alone).
    int IncomingCount() const;
    // Layers a pour from this tube into `to` would move now, as the board's owner judges it
    // (Gameplay::PourCountInto); the rule on the two stacks for tubes alone.
    int PourCountInto(const Collections* to) const;
    // The side a pouring tube stands on, seen from its target: +1 to the right of a target left
    // of the board's middle `middleX`, otherwise -1 (the left). Its glass leans away from the
    // target, so a tilted tube lies over the board rather than past its edge.
    // The slot the tube stands on (set by Init).
    Transform* slot() const { return poss.Get(); }
    static float PourSide(float targetX, float middleX) {
        return targetX < middleX - 1e-4f ? 1.0f : -1.0f;
    }
    // Ends every animation of this tube without its callbacks and leaves it at rest: not busy,
    // upright, colliders solid, silent. Used when the level is replaced mid-move.
    void Halt();

    // Sorting layer of a tube off its slot (lifted, moving, pouring, coming back): above every
    // tube at rest, its cork and the effects, so a moving tube passes in front of them instead
    // of between their glass and their liquid. The tube moved last is drawn in front of any
    // other on the move.
    static constexpr int kFrontSortingLayer = 1;
    // The sorting layer this tube's renderers draw in now.
    int DrawLayer() const { return drawLayer_; }

    // ---- the pour as drawn ----
    // A tube pouring lets its liquid run out over the lip only as the tilt raises the surface
    // to it; the stream falls from the lip to the target's surface, and the target rises by
    // what has landed. None of it changes a stack or a flag: the model moves as the pour
    // starts each layer, the picture follows the liquid.
    //
    // The stream as drawn (no points while nothing flows).
    const LineRenderer* Stream() const { return pourStream_.Get(); }
    // Liquid (in layer amounts) that has left this tube's lip in its pour so far, and of it
    // what has reached the target.
    float Spilled() const { return spilled_; }
    float Delivered() const { return delivered_; }

  protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

  private:
    friend struct SlotWatch;
    // Writes the tube's share of its board (a layer moved, the tube emptied).
    void stackColorIds(Rules::Tube layers);
    bool SlotMoved() const;
    void ResizeBoxCollider(float time, int currentid);
    // Puts a layer of `colorId` on top, as a level is built and as a pour fills: the renderer
    // layer takes its colour, `fill(index)` gives it its liquid, then the model takes the layer
    // and the level collider follows over `time` seconds. False when the tube is full.
    template <class Fill>
    bool AddLayer(int colorId, float time, Fill fill);
    void Refesh();
    void WaterSoundOn();
    void WaterSoundOff();
    Transform* TiltPart() const;
    int Capacity() const { return setting->maxStackCount; }
    void DrawInFront(bool front);
    bool Drawing() const { return drainLayer_ >= 0 || streamTo_; }
    void Drain();
    void FinishDrain();
    void FlowStream();
    void EndStream();
    void ReceiveLiquid(float amount);
    void StreamLanded();
    void ResetPourView();

    Ref<LiquidRenderer> liquidRenderer;
    Vector3 bodyRest_;  // the body's local position, which a shake cut short must get back
    // The layers live on the board this tube shows, at its seat; a tube no controller has
    // seated keeps them here.
    Ref<Gameplay> owner_;
    int seat_ = 0;
    Rules::Tube own_;
    Vector3 originPosition;
    Vector3 upPosition;
    bool done_ = false;
    bool busy_ = false;
    bool updatePos = false;
    Ref<Transform> poss;
    Vector3 followed_;        // the slot's position when the tube last followed it
    float pourSide_ = -1.0f;  // PourSide of the pour under way
    int drawLayer_ = 0;

    Ref<LineRenderer> pourStream_;
    int drainLayer_ = -1;        // renderer index of the layer running out, -1 for none
    Ref<Collections> streamTo_;  // the tube this one's stream falls into
    Color streamColor_;
    int streamSymbol_ = -1;
    float spilled_ = 0.0f;
    float delivered_ = 0.0f;
    float streamStart_ = -1.0f;                    // game time of the first liquid over the lip
    float streamEnd_ = -1.0f;                      // game time the drain ended
    std::deque<std::pair<float, float>> outflow_;  // (game time, spilled by then)
    int streamsIn_ = 0;                            // streams falling into this tube
    float unplaced_ = 0.0f;                        // landed here ahead of the layer it belongs to
};

}  // namespace Colvane::Gameplay::Water
