// The tubes' sounds, made in code: a looping pour (filtered noise with a gurgle) and a short
// completion chime.
#pragma once

#include <memory>

#include "platform/engine/audio/AudioClip.h"

namespace Content {

class ProceduralSounds {
  public:
    static constexpr int kFrequency = 22050;

    // Shared clips, made on first use.
    static std::shared_ptr<AudioClip> Pour();
    static std::shared_ptr<AudioClip> Chime();
};

}  // namespace Content
