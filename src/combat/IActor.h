// IActor: a character as its components and decisions see it: its transform, whether it is dead,
// and its ability components (each may be missing).
#pragma once

class Transform;

namespace Game::Combat {

class IMovementComponent;
class IInputComponent;
class IBrainComponent;
class IStateComponent;
class IStatsComponent;
class IStatusComponent;
class IHealthComponent;
class IAnimComponent;
class ISkillComponent;
class IFinderComponent;

class IActor {
  public:
    virtual ~IActor() = default;
    virtual Transform* transform() const = 0;
    virtual bool IsDie() const = 0;
    virtual void IsDie(bool value) = 0;
    virtual IMovementComponent* MovementComponent() const = 0;
    virtual IInputComponent* InputComponent() const = 0;
    virtual Combat::IBrainComponent* IBrainComponent() const = 0;
    virtual IStateComponent* StateComponent() const = 0;
    virtual IStatsComponent* StatsComponent() const = 0;
    virtual IStatusComponent* StatusComponent() const = 0;
    virtual IHealthComponent* HealthComponent() const = 0;
    virtual IAnimComponent* AnimComponent() const = 0;
    virtual ISkillComponent* SkillComponent() const = 0;
    virtual IFinderComponent* FinderComponent() const = 0;
};

}  // namespace Game::Combat
