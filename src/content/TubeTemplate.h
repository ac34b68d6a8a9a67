// The glass tube as the game scene authors it: the shared tuning record (palette, tilt angles,
// level collider table) and the template every tube of the playfield is made from.
#pragma once

#include <memory>

#include "core/GameSetting.h"
#include "platform/engine/scene/Resources.h"

class GameObject;
class Transform;

namespace Brimly::Content {

class TubeTemplate {
  public:
    static constexpr const char* kPath = "Prefabs/Collection";
    static constexpr const char* kTag = "Collection";
    // The layer that taps ray-cast against; the level collider sits on "Ignore Raycast" (2)
    // so a tap always reports the tube's own object.
    static constexpr int kLayer = 6;
    static constexpr const char* kLayerName = "Collection";

    // Tube geometry in local units: the glass, and the liquid column inside it.
    static constexpr float kGlassWidth = 1.0f;
    static constexpr float kGlassHeight = 3.2f;
    static constexpr float kLiquidWidth = 0.8f;
    static constexpr float kLiquidHeight = 2.8f;
    static constexpr float kLiquidBottom = -1.5f;
    // From the column's top to the glass's mouth, just under the rim: room a tilted glass's
    // liquid runs into before it pours.
    static constexpr float kLiquidHeadroom = 0.28f;

    // The setting the scene's tubes share; a new record on every call.
    static std::shared_ptr<Colvane::Gameplay::GameSetting> MakeSetting();
    // A template of tubes sharing `setting`; also registered under kPath by Register.
    static ObjectTemplate Make(std::shared_ptr<Colvane::Gameplay::GameSetting> setting);
    // Makes one tube under `parent`.
    static GameObject* Build(const std::shared_ptr<Colvane::Gameplay::GameSetting>& setting,
                             Transform* parent);
    // Names the tube layer and registers the template (with a fresh setting) under kPath.
    static void Register();
};

}  // namespace Brimly::Content
