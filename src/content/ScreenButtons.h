// What the game screen's buttons do: each press calls one operation of the game screen
// (GameplayUI), which refuses what cannot be done now; every press also ticks.
#pragma once

class AudioSource;

namespace Brimly::Content {

struct PopupParts;
struct ScreenObjects;

class ScreenButtons {
  public:
    static void Bind(const ScreenObjects& screen, const PopupParts& popups, AudioSource* click);
};

}  // namespace Brimly::Content
