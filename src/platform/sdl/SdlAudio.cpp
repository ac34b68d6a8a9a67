// The SDL audio device and the hand-over of voices from the frame thread to SDL's audio thread.
// The device lock is held only for a swap of two vectors, so the audio thread never waits long
// and never frees a clip.
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#include <atomic>
#include <string>
#include <utility>

#include "platform/engine/base/Debug.h"

namespace Brimly::Sdl {

struct SdlAudio::Counters {
    std::atomic<std::uint64_t> mixed{0};
};

namespace {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
extern "C" void IgnoreAlsa(const char*, int, const char*, int, const char*, ...) {}

// ALSA's library writes a dozen lines to stderr while it looks for a card that is not there,
// before SDL answers that there is no device; SDL's own error says the same in one line. SDL
// loads the library at run time, so the handler goes into the same copy, loaded here first and
// kept for the life of the process.
void QuietAlsa() {
    static const bool done = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!alsa) return false;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
        if (set) set(&IgnoreAlsa);
        return true;
    }();
    (void)done;
}
#else
void QuietAlsa() {}
#endif

}  // namespace

SdlAudio::SdlAudio() : counters_(std::make_unique<Counters>()) {
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::Log(std::string("audio: no sound (") + SDL_GetError() + ")");
        mixer_ = std::make_unique<Mixer>(48000);
        return;
    }
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = Mixer::kChannels;
    want.samples = 512;  // about 10 ms
    want.callback = &SdlAudio::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    mixer_ = std::make_unique<Mixer>(device_ != 0 ? have.freq : want.freq);
    if (device_ == 0) {
        Debug::Log(std::string("audio: no sound device (") + SDL_GetError() +
                   "), playing silently");
        return;
    }
    // A real device opens without a word; the dummy driver (servers, CI) is worth a line.
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver != nullptr && std::string(driver) == "dummy")
        Debug::Log("audio: dummy driver, no sound device; playing silently");
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudio::frequency() const {
    return mixer_->frequency();
}

void SdlAudio::Update(Engine& engine) {
    Submit(CollectVoices(engine));
}

void SdlAudio::Submit(std::vector<Voice> voices) {
    if (device_ != 0) SDL_LockAudioDevice(device_);
    mixer_->SetVoices(voices);
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
    // `voices` now holds the previous list; it is freed here, on the frame thread.
}

std::uint64_t SdlAudio::mixedFrames() const {
    return counters_->mixed.load(std::memory_order_relaxed);
}

void SdlAudio::Callback(void* self, std::uint8_t* stream, int length) {
    auto* audio = static_cast<SdlAudio*>(self);
    const int frames = length / static_cast<int>(sizeof(float) * Mixer::kChannels);
    audio->mixer_->Mix(reinterpret_cast<float*>(stream), frames);
    audio->counters_->mixed.fetch_add(static_cast<std::uint64_t>(frames),
                                      std::memory_order_relaxed);
}

}  // namespace Brimly::Sdl
