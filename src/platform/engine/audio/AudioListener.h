// AudioListener: the current engine's master volume and pause switch over every source (there
// is no listener component; the backend mixes for one listener).
#pragma once

class AudioListener {
  public:
    // 0..1, default 1; values outside are clamped.
    static float volume();
    static void volume(float value);
    // While paused every source keeps its place and the backend mixes silence.
    static bool pause();
    static void pause(bool value);
};
