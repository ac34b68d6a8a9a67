// SpineAnimComponent: the actor's animation facade over its SkeletonAnimator. The animation
// names are the character's settings; the component itself does not check them.
#pragma once

#include <string>
#include <utility>

#include "combat/BaseComponent.h"
#include "combat/IAnimComponent.h"
#include "combat/IDestroy.h"
#include "combat/IStart.h"

namespace Game::Combat {

// Holds one animator reference, the handler for each of three playback moments and a list of
// animation and event names, so that other code can reach an actor's animations through
// IAnimComponent. The inline members only store or return these values: setting a name plays
// nothing, and playing goes through SetAnimation, which takes any name passed to it. The names
// come in a plain set and a Sword_ set, and no member here picks between the two; that choice is
// the caller's.
class SpineAnimComponent : public BaseComponent,
                           public IAnimComponent,
                           public IStart,
                           public IDestroy {
  public:
    // Stops listening if the component goes while its animator stays, so the animator never
    // calls a component that is gone.
    ~SpineAnimComponent() override;

    Ref<SkeletonAnimator> Anim() const override { return _anim; }
    // Only swaps the reference: no handler is taken off the previous animator or put on the new
    // one by this call.
    void Anim(Ref<SkeletonAnimator> value) override { _anim = value; }
    // Plays on track 0, replacing what it played, then tells OnStart (the entry is nullptr when
    // the animator has no such animation). Without an animator: std::logic_error.
    Entry SetAnimation(const std::string& animationName, bool isLoop) override;
    // Returned by value, so changing the result leaves the stored handler as it was; a caller that
    // wants to alter it has to set it again.
    StartHandler OnStart() const override { return onStart; }
    // One slot, not a list: a new handler replaces the stored one, and a caller that wants both
    // must combine them before setting. The same holds for OnEvent and OnComplete.
    void OnStart(StartHandler handler) override { onStart = std::move(handler); }
    EventHandler OnEvent() const override { return onEvent; }
    void OnEvent(EventHandler handler) override { onEvent = std::move(handler); }
    CompleteHandler OnComplete() const override { return onComplete; }
    void OnComplete(CompleteHandler handler) override { onComplete = std::move(handler); }
    void ListenAnim() override;
    void RemoveAnim() override;
    // Stored as given, even when empty. The argument is taken by value and moved in, so a
    // temporary string is not copied; the other name setters do the same.
    void Die(std::string value) override { die = std::move(value); }
    // Refers to the member itself, so it shows later changes and must not be used after the
    // component is gone. Copy the string to keep it.
    const std::string& Die() const override { return die; }
    void Die2(std::string value) override { die2 = std::move(value); }
    const std::string& Die2() const override { return die2; }
    void Win(std::string value) override { win = std::move(value); }
    const std::string& Win() const override { return win; }
    void Win2(std::string value) override { win2 = std::move(value); }
    const std::string& Win2() const override { return win2; }
    void Idle(std::string value) override { idle = std::move(value); }
    const std::string& Idle() const override { return idle; }
    void Run(std::string value) override { run = std::move(value); }
    const std::string& Run() const override { return run; }
    void Open(std::string value) override { open = std::move(value); }
    const std::string& Open() const override { return open; }
    void Fall(std::string value) override { fall = std::move(value); }
    const std::string& Fall() const override { return fall; }
    void Atk(std::string value) override { atk = std::move(value); }
    const std::string& Atk() const override { return atk; }
    // Independent of the plain name: after Die("a"), Sword_Die() still returns what it held
    // before. There is no fallback, so an unset Sword_ name reads as an empty string and not as
    // its plain counterpart.
    void Sword_Die(std::string value) override { sword_die = std::move(value); }
    const std::string& Sword_Die() const override { return sword_die; }
    void Sword_Die2(std::string value) override { sword_die2 = std::move(value); }
    const std::string& Sword_Die2() const override { return sword_die2; }
    void Sword_Win(std::string value) override { sword_win = std::move(value); }
    const std::string& Sword_Win() const override { return sword_win; }
    void Sword_Win2(std::string value) override { sword_win2 = std::move(value); }
    const std::string& Sword_Win2() const override { return sword_win2; }
    void Sword_Idle(std::string value) override { sword_idle = std::move(value); }
    const std::string& Sword_Idle() const override { return sword_idle; }
    void Sword_Run(std::string value) override { sword_run = std::move(value); }
    const std::string& Sword_Run() const override { return sword_run; }
    void Sword_Open(std::string value) override { sword_open = std::move(value); }
    const std::string& Sword_Open() const override { return sword_open; }
    void Sword_Fall(std::string value) override { sword_fall = std::move(value); }
    const std::string& Sword_Fall() const override { return sword_fall; }
    void Sword_Atk(std::string value) override { sword_atk = std::move(value); }
    const std::string& Sword_Atk() const override { return sword_atk; }
    // A negative direction makes the horizontal scale positive, a positive one negative.
    void FlipX(float directionX) override;
    void EventAtk(std::string value) override { eventAtk = std::move(value); }
    const std::string& EventAtk() const override { return eventAtk; }

    void StartComponent(IActor* actor) override;
    void DestroyComponent(IActor* actor) override;

  private:
    void HandleComplete(Entry entry);
    void HandleEvent(Entry entry, const SkeletonEvent& e);

    Ref<SkeletonAnimator> _anim;
    StartHandler onStart;
    EventHandler onEvent;
    CompleteHandler onComplete;
    // This name and the ones below start empty and stay so until their setter is called.
    std::string die;
    std::string die2;
    std::string win;
    std::string win2;
    std::string idle;
    std::string run;
    std::string open;
    std::string fall;
    std::string atk;
    std::string sword_die;
    std::string sword_die2;
    std::string sword_win;
    std::string sword_win2;
    std::string sword_idle;
    std::string sword_run;
    std::string sword_open;
    std::string sword_fall;
    std::string sword_atk;
    std::string eventAtk;  // the event that marks an attack's hit, for listeners
};

}  // namespace Game::Combat
