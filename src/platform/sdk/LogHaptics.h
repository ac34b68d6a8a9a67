// LogHaptics: the desktop's stand-in for a vibrator. Each call is one line in the log, so a
// player or a test can see what a phone would have felt.
#pragma once

#include "platform/sdk/Haptics.h"

class LogHaptics : public Haptics {
  public:
    void Prepare() override;
    void Vibrate(std::int64_t milliseconds) override;
    void Vibrate(const std::vector<std::int64_t>& pattern, int repeat) override;
    void Cancel() override;

    bool prepared() const { return prepared_; }

  private:
    bool prepared_ = false;
};
