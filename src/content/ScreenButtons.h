// ScreenButtons: what the game scene's buttons do until the full game screen comes: undo (while
// free steps remain), add a tube, play the level again, and the win screen's next level. The
// desktop program has no ad network, so the extra tube is given without a video.
#pragma once

#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"

class Button;

namespace Content {

class ScreenButtons : public Component {
  public:
    Ref<Button> undo;
    Ref<Button> addTube;
    Ref<Button> reset;
    Ref<Button> next;

  protected:
    void Start() override;
};

}  // namespace Content
