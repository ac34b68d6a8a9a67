// The win effects, particle systems in the world above the tubes: confetti falling from the
// top, sparkles bursting from the middle of the board, bubbles rising from below. The win
// sequence starts them one after another.
#pragma once

#include <vector>

#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/scene/Ref.h"

namespace Brimly::Content {

class WinEffects {
  public:
    // Drawn above the tubes.
    static constexpr int kSortingOrder = 40;

    // Makes the three effects (stopped) and answers them in the order they play.
    static std::vector<Ref<ParticleSystem>> Build(float boardY);
};

}  // namespace Brimly::Content
