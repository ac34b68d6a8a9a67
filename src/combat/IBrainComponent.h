// IBrainComponent: the slot for a component that would evaluate an actor's behaviour rules; the
// framework itself has none.
#pragma once

namespace Game::Combat {

class IBrainComponent {
  public:
    virtual ~IBrainComponent() = default;
};

}  // namespace Game::Combat
