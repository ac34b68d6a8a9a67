// The particle renderer's link to its system.
#include "platform/engine/ParticleSystemRenderer.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"

ParticleSystem* ParticleSystemRenderer::system() const {
    return gameObject()->GetComponent<ParticleSystem>();
}
