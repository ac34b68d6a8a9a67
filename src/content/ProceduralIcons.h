// The buttons' and popups' icons, made in code: white shapes on a transparent ground that the
// UI tints. Each is made once, at 128 x 128 pixels, and shared.
#pragma once

#include <memory>

#include "platform/engine/render/Sprite.h"

namespace Brimly::Content {

class ProceduralIcons {
  public:
    static std::shared_ptr<Sprite> Plus();
    static std::shared_ptr<Sprite> Undo();   // a hooked arrow back
    static std::shared_ptr<Sprite> Reset();  // a circular arrow
    static std::shared_ptr<Sprite> Gear();
    static std::shared_ptr<Sprite> Skip();   // two heads and a bar: on to the next
    static std::shared_ptr<Sprite> Video();  // a film camera: this needs a video
    static std::shared_ptr<Sprite> Close();  // a cross
    static std::shared_ptr<Sprite> Star();
    static std::shared_ptr<Sprite> Bulb();        // a light bulb with rays: a hint
    static std::shared_ptr<Sprite> SoundOn();     // a speaker with waves
    static std::shared_ptr<Sprite> SoundOff();    // the speaker crossed out
    static std::shared_ptr<Sprite> VibrateOn();   // a phone with shake marks
    static std::shared_ptr<Sprite> VibrateOff();  // the phone struck through
    static std::shared_ptr<Sprite> SymbolsOn();   // a circle, a triangle and a square
    static std::shared_ptr<Sprite> SymbolsOff();  // the three struck through
};

}  // namespace Brimly::Content
