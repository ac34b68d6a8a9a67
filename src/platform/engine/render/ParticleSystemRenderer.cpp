// The particle renderer's link to its system.
#include "platform/engine/render/ParticleSystemRenderer.h"

#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/scene/GameObject.h"

ParticleSystem* ParticleSystemRenderer::system() const {
    return gameObject()->GetComponent<ParticleSystem>();
}
