// Decision: a yes-or-no question about an actor, authored as shared data.
#pragma once

namespace Game::Combat {

class IActor;

class Decision {
  public:
    virtual ~Decision() = default;
    virtual bool Decide(IActor* context) const = 0;

  protected:
    Decision() = default;
};

}  // namespace Game::Combat
