// PulseHandOff: while nothing moves but endless scale pulses of pictures, hands them to the
// platform's PulseOverlay (a page's element over its canvas) and holds their tweens, so the
// engine draws nothing and asks for no frames; the next frame that changes anything takes them
// back before it is drawn, the tweens caught up with the time that passed.
//
// A pulse is handed over only when the overlay can show it exactly as the drawing would, and
// where two attempts in a row (two resting turns) find it in the same place, since a layout
// that follows a new screen size may still move it in the frame after. Its
// target draws one simple picture (a UI image with a sprite, no preserved aspect), upright and
// unmirrored, and nothing drawn later (above it) meets any pixel it covers over its loop. A
// pulse on something that draws nothing is held as it is. Anything else keeps every pulse in
// the drawing.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/render/DrawList.h"
#include "platform/engine/render/PulseOverlay.h"
#include "platform/engine/tween/TweenEngine.h"

class Engine;
class Graphic;

namespace Brimly::Sdl {

class PulseHandOff {
  public:
    // Keyframes per loop of a pulse (a yoyo has twice as many, there and back).
    static constexpr int kSamples = 60;

    explicit PulseHandOff(PulseOverlay& overlay) : overlay_(overlay) {}

    // At rest but for endless pulses, with `list` the frame as it stands: hands them over and
    // answers true; the drawing must then leave out hidden(). False (and nothing changed) when
    // they cannot all go; why() says what stopped them.
    bool TryHandOff(Engine& engine, const DrawList& list);
    // Whether an endless pulse runs and nothing else does: without one there is nothing to hand
    // over, and no frame needs to be listed to find that out. After a refusal, false until a
    // busy turn (Forget): a resting screen stays as it was refused (a picture drawn over the
    // pulse), and trying again at every pulse frame would only list the frame for nothing.
    bool MayHandOff(Engine& engine);
    // A busy turn came between two resting ones: the place the last attempt found no longer
    // counts towards "the same place two resting turns in a row", and a refusal may not hold.
    void Forget() {
        last_.clear();
        refused_ = false;
    }
    // The overlay shows nothing and the pulses run in the engine again. Nothing when none is
    // handed over.
    void TakeBack(Engine& engine);
    bool handedOff() const { return handedOff_; }
    // The graphics the overlay shows while handed over.
    const std::vector<const Graphic*>& hidden() const { return hidden_; }
    const std::string& why() const { return why_; }

    // `list` without the hidden graphics.
    void LeaveOut(DrawList& list) const;

  private:
    bool Refuse(const std::string& why);
    bool Settled() const;

    PulseOverlay& overlay_;
    bool handedOff_ = false;
    bool refused_ = false;  // since the last busy turn
    std::vector<const Graphic*> hidden_;
    std::vector<TweenEngine::EndlessScale> endless_;
    std::vector<OverlayPulse> pulses_;
    std::vector<OverlayPulse> last_;  // what the attempt before found
    std::string why_;
};

}  // namespace Brimly::Sdl
