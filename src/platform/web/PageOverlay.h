// PageOverlay: the page's side of the PulseOverlay: each pulse is a small canvas of its picture
// laid over the game's canvas where the game would draw it, scaled by the browser's own
// animation (Web Animations on its transform, which the compositor plays without the page's
// main thread), and letting every touch through to the game's canvas.
#pragma once

#include "platform/engine/render/PulseOverlay.h"

class PageOverlay final : public PulseOverlay {
  public:
    void Show(const std::vector<OverlayPulse>& pulses) override;
    void Hide() override;
};
