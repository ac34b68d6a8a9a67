// WebHaptics: the haptic pulse in a browser, through navigator.vibrate. Browsers without it
// (desktop Safari, Firefox on a computer) feel nothing; the game goes on the same.
#pragma once

#include "platform/sdk/Haptics.h"

class WebHaptics : public Haptics {
  public:
    void Prepare() override;
    void Vibrate(std::int64_t milliseconds) override;
    // The browser plays a pattern once: it has no way to loop one, so `repeat` is not kept.
    void Vibrate(const std::vector<std::int64_t>& pattern, int repeat) override;
    void Cancel() override;

    bool prepared() const { return prepared_; }

  private:
    bool prepared_ = false;
};
