// CharacterFixture: a small complete character of the actor framework (every ability component,
// the state machine, and an animation component over a two-bone skeleton) for tests and demos.
#pragma once

#include <string>

class Transform;

namespace Game::Combat {

class Actor;

class CharacterFixture {
  public:
    // Bones "body" and, under it, "arm"; animations "Idle" (1 s), "Run" (0.5 s, events "step"
    // at 0 and 0.25), "Atk" (0.4 s, event "hit" at 0.2) and "Die" (0.6 s).
    static const std::string& SkeletonJson();

    // Builds the character as one set-up, so every component is in place before the actor wakes
    // them: health 10 of 10, animation names Idle, Run, Atk and Die (the others stay empty),
    // the attack event "hit", and bone objects "body" and "arm" under the character, each drawn
    // as a sprite.
    static Actor* Create(const std::string& name = "Character", Transform* parent = nullptr);
};

}  // namespace Game::Combat
