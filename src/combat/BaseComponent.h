// BaseComponent: the base of every ability component; it learns its actor when the actor wakes
// its components, and takes no engine life-cycle calls of its own.
#pragma once

#include "combat/IActor.h"
#include "combat/IAwake.h"
#include "combat/IBaseComponent.h"
#include "combat/InterfaceRef.h"
#include "platform/engine/scene/Component.h"

namespace Game::Combat {

class BaseComponent : public Component, public IBaseComponent, public IAwake {
  public:
    void _actor(IActor* value) override { m_actor = value; }
    IActor* _actor() const override { return m_actor.Get(); }
    void AwakeComponent(IActor* actor) override { m_actor = actor; }

  private:
    InterfaceRef<IActor> m_actor;
};

}  // namespace Game::Combat
