// The tube's tuning values and its object template: root with the tube, its fixed collider and
// two sound sources; a tilting body holding glass, liquid, cork and drops; the level collider
// and the completion effect on children of their own.
#include "content/TubeTemplate.h"

#include "content/ProceduralSounds.h"
#include "core/water/Collections.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/LayerMask.h"
#include "platform/engine/render/LineRenderer.h"
#include "platform/engine/render/LiquidRenderer.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/ParticleSystemRenderer.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"

namespace Brimly::Content {

using Colvane::Gameplay::GameSetting;
using Colvane::Gameplay::Water::Collections;

namespace {

Color Hex(unsigned rgb) {
    return Color(static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
                 static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f);
}

std::shared_ptr<Material> Flat(const char* name, Color c) {
    auto m = std::make_shared<Material>(name);
    m->color(c);
    return m;
}

GameObject* Child(const char* name, Transform* parent, Vector3 local) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->localPosition(local);
    return go;
}

}  // namespace

std::shared_ptr<GameSetting> TubeTemplate::MakeSetting() {
    auto s = std::make_shared<GameSetting>();
    // Twenty colours: the level table's ids index this list, and its levels use the first
    // dozen. Those twelve stay at least Delta E 23 apart for normal sight and as deuteranopia,
    // protanopia and tritanopia see them (`brimly-levels palette --search` chose them, each id
    // near its earlier colour); the last eight are spares, kept clear of them.
    for (unsigned rgb :
         {0xBB2255u, 0x66FF88u, 0xAAAA00u, 0x5555CCu, 0xDD8877u, 0x8833FFu, 0x00AAEEu,
          0xBB3399u, 0xCCEE22u, 0x885511u, 0xFFCCFFu, 0xAAEECCu, 0xFF8800u, 0xFFFAC8u,
          0x800000u, 0x44DDDDu, 0x336600u, 0x00FF7Fu, 0xA9A9A9u, 0x000075u})
        s->colors.push_back(Hex(rgb));
    // Clockwise tilts (the target stands to the right of the pouring tube), steeper as the
    // tube empties: each is the angle at which the glass holds just the layers below the one
    // pouring, so a layer has run out over the lip when its tilt is reached; the last entry
    // pours the bottom layer.
    const LiquidShape inside{{kLiquidWidth, kLiquidHeight}, kLiquidHeadroom};
    for (int left = 3; left >= 0; --left)
        s->popDegrees.push_back(inside.TiltHolding(static_cast<float>(left) / 4.0f));
    // The level collider covers the liquid: one layer is a quarter of the column.
    const float layer = kLiquidHeight / 4.0f;
    for (int n = 0; n <= 4; ++n) {
        const float height = layer * static_cast<float>(n);
        s->col_size.push_back(height);
        s->col_y.push_back(kLiquidBottom + height / 2.0f);
    }
    return s;
}

GameObject* TubeTemplate::Build(const std::shared_ptr<GameSetting>& setting, Transform* parent) {
    GameObject* root = GameObject::Create("Collection", parent);
    root->tag(kTag);
    root->layer(kLayer);
    auto* tube = root->AddComponent<Collections>();
    tube->setting = setting;

    auto* fixed = root->AddComponent<BoxCollider>();
    fixed->size(Vector3(kGlassWidth, kGlassHeight, kGlassWidth));
    tube->staticCollider = fixed;

    auto* pour = root->AddComponent<AudioSource>();
    pour->clip(ProceduralSounds::Pour());
    pour->loop(true);
    pour->playOnAwake(false);
    tube->audio = pour;
    auto* chime = root->AddComponent<AudioSource>();
    chime->clip(ProceduralSounds::Completed());
    chime->playOnAwake(false);
    tube->completedAudio = chime;

    // The first child is what tilts while pouring. It turns about the glass's mouth, so a tilted
    // tube pours from above the target instead of swinging its mouth past it; its parts hang
    // below that pivot.
    constexpr float kPivotY = kGlassHeight / 2.0f;
    GameObject* body = Child("Body", root->transform(), Vector3(0, kPivotY, 0));
    GameObject* glassObject = Child("Glass", body->transform(), Vector3(0, -kPivotY, 0));
    auto* glass = glassObject->AddComponent<MeshRenderer>();
    glass->size(Vector2(kGlassWidth, kGlassHeight));
    glass->shape(MeshRenderer::Shape::Tube);
    glass->sharedMaterial(Flat("Glass", Color(0.85f, 0.93f, 1.0f, 0.35f)));
    tube->glass = glass;

    GameObject* liquidObject = Child("Liquid", body->transform(),
                                     Vector3(0, kLiquidBottom + kLiquidHeight / 2.0f - kPivotY, 0));
    auto* liquid = liquidObject->AddComponent<LiquidRenderer>();
    liquid->layerCount(LiquidRenderer::kDefaultLayerCount);
    liquid->size(Vector2(kLiquidWidth, kLiquidHeight));
    liquid->headroom(kLiquidHeadroom);
    tube->liquid = liquid;

    GameObject* cork = Child("Cork", body->transform(), Vector3(0, 0.1f, 0));
    auto* corkBody = cork->AddComponent<MeshRenderer>();
    corkBody->size(Vector2(kGlassWidth * 0.7f, 0.35f));
    corkBody->shape(MeshRenderer::Shape::RoundedBox);
    corkBody->sharedMaterial(Flat("Cork", Hex(0x8B5A2B)));
    corkBody->sortingOrder(5);
    cork->SetActive(false);
    tube->cork = cork;

    GameObject* drops = Child("WaterDrop", body->transform(), Vector3(kGlassWidth / 2.0f, 0, 0));
    auto* drop = drops->AddComponent<ParticleSystem>();
    drop->main().playOnAwake = false;
    drop->main().loop = true;
    drop->main().duration = 1.0f;
    drop->main().startLifetime = MinMaxCurve(0.4f, 0.7f);
    drop->main().startSpeed = MinMaxCurve(0.2f, 0.6f);
    drop->main().startSize = MinMaxCurve(0.06f, 0.12f);
    drop->main().gravityModifier = 1.2f;
    drop->emission().rateOverTime = 60.0f;
    drop->shape().angle = 10.0f;
    drop->shape().radius = 0.05f;
    drop->randomSeed(7);
    tube->waterDrop = drop;  // plays while liquid pours; the stream below is what is drawn

    // The poured stream, in world points from the lip to the target's surface: on the root, so
    // the tilt does not turn it. It stays among the tubes at rest, over their liquid and under
    // their glass, so it falls inside the target's glass.
    GameObject* stream = Child("Stream", root->transform(), Vector3::zero());
    stream->AddComponent<LineRenderer>()->sortingOrder(3);

    // Its own child, so that its height can follow the liquid; not hit by taps.
    GameObject* level = Child("LevelCollider", root->transform(), Vector3::zero());
    level->layer(2);
    auto* levelBox = level->AddComponent<BoxCollider>();
    levelBox->size(Vector3(kLiquidWidth, 0.0f, kLiquidWidth));
    tube->boxCollider = levelBox;

    GameObject* sparkle =
        Child("CompletedEffect", root->transform(), Vector3(0, kGlassHeight / 2.0f, 0));
    auto* done = sparkle->AddComponent<ParticleSystem>();
    done->main().playOnAwake = false;
    done->main().loop = false;
    done->main().duration = 1.0f;
    done->main().startLifetime = MinMaxCurve(0.5f, 0.9f);
    done->main().startSpeed = MinMaxCurve(1.5f, 3.0f);
    done->main().startSize = MinMaxCurve(0.08f, 0.16f);
    done->main().startColor = Hex(0xFFF3B0);
    done->emission().rateOverTime = 0.0f;
    done->emission().bursts = {{0.0f, 24}};
    done->shape().angle = 60.0f;
    done->randomSeed(11);
    sparkle->AddComponent<ParticleSystemRenderer>()->sortingOrder(7);
    tube->completedEffect = done;
    return root;
}

ObjectTemplate TubeTemplate::Make(std::shared_ptr<GameSetting> setting) {
    return ObjectTemplate([setting](Transform* parent) { return Build(setting, parent); },
                          "Collection");
}

void TubeTemplate::Register() {
    if (LayerMask::NameToLayer(kLayerName) != kLayer) LayerMask::SetLayerName(kLayer, kLayerName);
    Resources::Register(
        kPath, [setting = MakeSetting()](Transform* parent) { return Build(setting, parent); });
}

}  // namespace Brimly::Content
