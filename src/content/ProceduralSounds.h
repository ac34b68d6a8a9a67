// The game's sounds, made in code: a looping pour, the cork pop and chime of a completed tube, a
// button click, a tube's lift, landing and refusal, and two win jingles. Every one-shot rises from
// silence and fades back to it, and the pour's end runs into its start, so nothing clicks.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/audio/AudioClip.h"

namespace Brimly::Content {

class ProceduralSounds {
  public:
    static constexpr int kFrequency = 22050;

    // Shared clips, made on first use, the same samples every run.
    static std::shared_ptr<AudioClip> Pour();  // looped while liquid flows
    static std::shared_ptr<AudioClip> CorkPop();
    static std::shared_ptr<AudioClip> Chime();
    static std::shared_ptr<AudioClip> Completed();  // the pop, then the chime: a tube is done
    static std::shared_ptr<AudioClip> Click();
    // A tube in the hand: a glass lifted off its slot, set down on it, and a pour (or a tap)
    // the tube refuses.
    static std::shared_ptr<AudioClip> Lift();
    static std::shared_ptr<AudioClip> PutDown();
    static std::shared_ptr<AudioClip> Refuse();
    // The win sounds, one of which is drawn per win.
    static std::vector<std::shared_ptr<AudioClip>> WinJingles();
    // Every clip the game plays, their samples still to be made (AudioClip::FillLater).
    static void CreateAll();
};

}  // namespace Brimly::Content
