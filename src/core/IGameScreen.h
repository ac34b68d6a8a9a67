// IGameScreen: what the controller asks of the game screen above it (the win sequence, a fresh
// level, the extra-tube hint, an answer to a tap) and the screen's tutorial. The screen registers
// itself when it comes to life, so the controller reaches it without knowing the layer it lives in.
#pragma once

#include "platform/engine/base/Action.h"

class Object;
class Transform;

namespace Colvane::Gameplay {

class ITutorial;

class IGameScreen {
  public:
    virtual ~IGameScreen() = default;

    // Plays the win sequence and shows the win screen `time` seconds after the last effect
    // starts; `callback` (may be empty) runs when the win screen shows.
    virtual void ShowWin(float time, Action<> callback) = 0;
    // Rebuilds the current level from scratch and shows the playing screen.
    virtual void OnResetLevel() = 0;
    // Starts (true) or stops (false) the pulse on the extra-tube button's hint.
    virtual void TurnAddCollectionTut(bool turn) = 0;
    // What a tap did to a tube, for the screen to answer with a sound (and a shake when it was
    // refused): lifted, put down, or refused (a pour the rule forbids, a tube still moving).
    enum class TubeTap { Lifted, PutDown, Refused };
    // `body` is the part of the tube that may be shaken: the glass and its liquid, not the
    // tube's own transform, whose position the lift and the pour move.
    virtual void OnTubeTap(TubeTap tap, Transform& body) = 0;
    // The screen's tutorial; null when it has none.
    virtual ITutorial* tutorial() const = 0;

    // The registered screen while the object that registered it lives; null otherwise.
    static IGameScreen* Registered();
    // `owner` is the scene object that is this screen; a later registration replaces it.
    static void Register(const Object& owner, IGameScreen& screen);
    // Only the registered screen leaves; a replaced screen's late call changes nothing.
    static void Unregister(const IGameScreen& screen);
};

}  // namespace Colvane::Gameplay
