// IAnimComponent: an actor's animation facade: starts named animations of its skeleton and
// relays the skeleton's notifications, with the actor, to one listener each.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/animation/SkeletonAnimator.h"
#include "platform/engine/base/Action.h"
#include "platform/engine/scene/Ref.h"

namespace Game::Combat {

// Lets callers play an animation by name and hear about its start, events and completion.
// SetAnimation returns the shared track entry, and the handlers receive an entry too, so a
// listener can tell which playback a call concerns. An animator has to be set before ListenAnim or
// SetAnimation, since both work on it. The string properties only carry names; playing one still
// means passing it to SetAnimation.
class IActor;

class IAnimComponent {
  public:
    using Entry = std::shared_ptr<TrackEntry>;
    using StartHandler = Action<IActor*, Entry>;
    using EventHandler = Action<IActor*, Entry, const SkeletonEvent&>;
    using CompleteHandler = Action<IActor*, Entry>;

    virtual ~IAnimComponent() = default;
    virtual Ref<SkeletonAnimator> Anim() const = 0;
    // RemoveAnim reaches only the animator held when it is called, so listeners left on a previous
    // one are out of its reach after a swap.
    virtual void Anim(Ref<SkeletonAnimator> value) = 0;
    // SpineAnimComponent raises OnStart inside this call, so the start listener runs before the
    // caller has the returned entry.
    virtual Entry SetAnimation(const std::string& animationName, bool isLoop) = 0;
    virtual StartHandler OnStart() const = 0;
    virtual void OnStart(StartHandler handler) = 0;
    virtual EventHandler OnEvent() const = 0;
    virtual void OnEvent(EventHandler handler) = 0;
    virtual CompleteHandler OnComplete() const = 0;
    virtual void OnComplete(CompleteHandler handler) = 0;
    // Completions and events reach the handlers only between this call and RemoveAnim;
    // SpineAnimComponent raises OnStart without it.
    virtual void ListenAnim() = 0;
    virtual void RemoveAnim() = 0;
    // Setters take the string by value, so a caller can move one in; getters return a reference,
    // so copy the name if it must outlive the component.
    virtual void Die(std::string value) = 0;
    virtual const std::string& Die() const = 0;
    virtual void Die2(std::string value) = 0;
    virtual const std::string& Die2() const = 0;
    virtual void Win(std::string value) = 0;
    virtual const std::string& Win() const = 0;
    virtual void Win2(std::string value) = 0;
    virtual const std::string& Win2() const = 0;
    virtual void Idle(std::string value) = 0;
    virtual const std::string& Idle() const = 0;
    virtual void Run(std::string value) = 0;
    virtual const std::string& Run() const = 0;
    virtual void Open(std::string value) = 0;
    virtual const std::string& Open() const = 0;
    virtual void Fall(std::string value) = 0;
    virtual const std::string& Fall() const = 0;
    virtual void Atk(std::string value) = 0;
    virtual const std::string& Atk() const = 0;
    virtual void Sword_Die(std::string value) = 0;
    virtual const std::string& Sword_Die() const = 0;
    virtual void Sword_Die2(std::string value) = 0;
    virtual const std::string& Sword_Die2() const = 0;
    virtual void Sword_Win(std::string value) = 0;
    virtual const std::string& Sword_Win() const = 0;
    virtual void Sword_Win2(std::string value) = 0;
    virtual const std::string& Sword_Win2() const = 0;
    virtual void Sword_Idle(std::string value) = 0;
    virtual const std::string& Sword_Idle() const = 0;
    virtual void Sword_Run(std::string value) = 0;
    virtual const std::string& Sword_Run() const = 0;
    virtual void Sword_Open(std::string value) = 0;
    virtual const std::string& Sword_Open() const = 0;
    virtual void Sword_Fall(std::string value) = 0;
    virtual const std::string& Sword_Fall() const = 0;
    virtual void Sword_Atk(std::string value) = 0;
    virtual const std::string& Sword_Atk() const = 0;
    // Only the sign of `directionX` counts: SpineAnimComponent treats -0.2 and -5 alike and keeps
    // the facing on 0.
    virtual void FlipX(float directionX) = 0;
    virtual void EventAtk(std::string value) = 0;
    virtual const std::string& EventAtk() const = 0;
};

}  // namespace Game::Combat
