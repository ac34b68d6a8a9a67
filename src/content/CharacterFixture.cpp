// CharacterFixture: the character's skeleton and the order its components are set up in.
#include "content/CharacterFixture.h"

#include "combat/Actor.h"
#include "combat/FinderComponent.h"
#include "combat/HealthComponent.h"
#include "combat/InputComponent.h"
#include "combat/MovementComponent.h"
#include "combat/SkillComponent.h"
#include "combat/SpineAnimComponent.h"
#include "combat/StateComponent.h"
#include "combat/StatsComponent.h"
#include "combat/StatusComponent.h"
#include "platform/engine/animation/SkeletonAnimator.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"

namespace Game::Combat {

namespace {

// A plain block of colour, pivot at its base so a limb turns about its joint.
std::shared_ptr<Sprite> Block(int width, int height, Color c, const std::string& name) {
    auto texture = std::make_shared<Texture2D>(width, height, name);
    texture->Fill(c);
    return Sprite::Create(texture,
                          Rect(0, 0, static_cast<float>(width), static_cast<float>(height)),
                          {0.5f, 0.0f}, 32.0f, name);
}

}  // namespace

const std::string& CharacterFixture::SkeletonJson() {
    static const std::string json = R"({
  "bones": [
    {"name": "body", "x": 0, "y": 0},
    {"name": "arm", "x": 0.3, "y": 0.5}
  ],
  "animations": {
    "Idle": {"duration": 1,
             "bones": {"body": [{"time": 0, "y": 0}, {"time": 0.5, "y": 0.05}, {"time": 1, "y": 0}]}},
    "Run": {"duration": 0.5,
            "bones": {"body": [{"time": 0, "rotation": -5}, {"time": 0.25, "rotation": 5},
                               {"time": 0.5, "rotation": -5}],
                      "arm": [{"time": 0, "rotation": 30}, {"time": 0.25, "rotation": -30},
                              {"time": 0.5, "rotation": 30}]},
            "events": [{"name": "step", "time": 0}, {"name": "step", "time": 0.25}]},
    "Atk": {"duration": 0.4,
            "bones": {"arm": [{"time": 0, "rotation": 0}, {"time": 0.2, "rotation": 90},
                              {"time": 0.4, "rotation": 0}]},
            "events": [{"name": "hit", "time": 0.2}]},
    "Die": {"duration": 0.6,
            "bones": {"body": [{"time": 0, "y": 0, "rotation": 0},
                               {"time": 0.6, "y": -0.2, "rotation": 90}]}}
  }
})";
    return json;
}

Actor* CharacterFixture::Create(const std::string& name, Transform* parent) {
    // The scope lives until the function returns, so it covers every object and component made
    // below. It has to stay the first statement for that.
    Engine::BuildScope scope;
    GameObject* go = GameObject::Create(name, parent);
    // The arm is a child of the body, so whatever moves or turns the body carries the arm along.
    // Both objects bear the names of the bones in SkeletonJson.
    GameObject* body = GameObject::Create("body", go->transform());
    GameObject* arm = GameObject::Create("arm", body->transform());
    // Function statics: the two sprites are made on the first call and shared by every later
    // character, so changing one of them would show on all characters.
    static const auto bodySprite = Block(12, 24, Color(0.3f, 0.5f, 0.9f, 1.0f), "body");
    static const auto armSprite = Block(4, 14, Color(0.9f, 0.7f, 0.3f, 1.0f), "arm");
    body->AddComponent<SpriteRenderer>()->sprite(bodySprite);
    auto* armRenderer = arm->AddComponent<SpriteRenderer>();
    armRenderer->sprite(armSprite);
    // Draws the arm in front of the body, which keeps the default order.
    armRenderer->sortingOrder(1);

    // Kept in a local because the animation component further down is given this same animator.
    auto* animator = go->AddComponent<SkeletonAnimator>();
    animator->LoadSkeletonJson(SkeletonJson(), "CharacterFixture");

    auto* actor = go->AddComponent<Actor>();
    go->AddComponent<Combat::MovementComponent>();
    go->AddComponent<Combat::InputComponent>();
    go->AddComponent<Combat::SkillComponent>();
    go->AddComponent<Combat::StatsComponent>();
    go->AddComponent<Combat::StatusComponent>();
    auto* health = go->AddComponent<Combat::HealthComponent>();
    // The character starts at full health, 10 of 10.
    health->MaxHealth(10.0f);
    health->CurrentHealth(10.0f);
    go->AddComponent<Combat::FinderComponent>();

    // Listening before the state component enters its first state.
    auto* anim = go->AddComponent<SpineAnimComponent>();
    // Ties each action to an animation in SkeletonJson, and the attack to its "hit" event. These
    // strings must match the JSON exactly, and nothing here checks that they do.
    anim->Anim(animator);
    anim->Idle("Idle");
    anim->Run("Run");
    anim->Atk("Atk");
    anim->Die("Die");
    anim->EventAtk("hit");
    go->AddComponent<Combat::StateComponent>();
    return actor;
}

}  // namespace Game::Combat
