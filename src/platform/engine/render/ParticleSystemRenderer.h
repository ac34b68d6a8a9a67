// ParticleSystemRenderer: draws the particles of the ParticleSystem on its object as soft
// round dots of each particle's size and colour, at its sorting layer and order. A particle
// system without one simulates but is not drawn.
#pragma once

#include "platform/engine/render/Renderer.h"

class ParticleSystem;

class ParticleSystemRenderer : public Renderer {
  public:
    // The system on the same object, or nullptr.
    ParticleSystem* system() const;
};
