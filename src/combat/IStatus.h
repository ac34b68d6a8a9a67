// IStatus: what a timed status effect would offer; nothing implements it yet.
#pragma once

namespace Game::Combat {

class IStatus {
  public:
    virtual ~IStatus() = default;
    virtual void Begin() = 0;
    virtual void Cancel() = 0;
    virtual void Stop() = 0;
};

}  // namespace Game::Combat
