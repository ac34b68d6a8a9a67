// IUpdate: the hook an actor calls on its components every frame, with the frame time.
#pragma once

namespace Game::Combat {

class IUpdate {
  public:
    virtual ~IUpdate() = default;
    virtual void UpdateComponent(float deltaTime) = 0;
};

}  // namespace Game::Combat
