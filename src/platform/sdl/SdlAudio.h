// SdlAudio: the game's sound output. Opens an SDL audio device and runs the Mixer in SDL's audio
// callback; the frame thread hands over the playing voices once per frame. Without a device (a
// server, CI, SDL_AUDIODRIVER=dummy failing to open) it stays silent after one log line and
// every call still works, so the game runs the same.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sdl/Mixer.h"

class Engine;

namespace Brimly::Sdl {

class SdlAudio {
  public:
    // Initialises SDL's audio subsystem and opens the default device (stereo float, 48 kHz
    // asked, whatever rate the device gives is used; about 10 ms buffers). Never throws for a
    // missing device: open() then reads false and Debug::Log has said why in one line. The
    // dummy driver opens (and mixes into nothing) after one line saying so; a real device
    // opens silently.
    SdlAudio();
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool open() const { return device_ != 0; }
    int frequency() const;

    // Frame thread, once per frame after the engine's step: collects the engine's playing
    // sources and hands them to the mixer. The device is locked only for the swap; the old list
    // is freed here, not on the audio thread.
    void Update(Engine& engine);
    // The same with a ready list (tests, tools).
    void Submit(std::vector<Voice> voices);

    // Frames the audio thread has mixed so far (0 while silent without a device).
    std::uint64_t mixedFrames() const;

  private:
    static void Callback(void* self, std::uint8_t* stream, int length);
    std::uint32_t device_ = 0;
    bool subsystem_ = false;
    std::unique_ptr<Mixer> mixer_;
    struct Counters;
    std::unique_ptr<Counters> counters_;
};

}  // namespace Brimly::Sdl
