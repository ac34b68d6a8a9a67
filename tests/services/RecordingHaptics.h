// RecordingHaptics: haptics that keep what they were asked, for the services' tests.
#pragma once

#include <string>
#include <vector>

#include "platform/sdk/Haptics.h"

// Turns each vibration or cancel request into text in one list, so a test can compare values and
// order at once; Prepare is only counted.
class RecordingHaptics : public Haptics {
  public:
    void Prepare() override { ++prepares; }
    void Vibrate(std::int64_t milliseconds) override {
        calls.push_back(std::to_string(milliseconds));
    }
    // A pattern {0, 100} with repeat 2 is kept as "pattern 0 100 repeat 2".
    void Vibrate(const std::vector<std::int64_t>& pattern, int repeat) override {
        std::string text = "pattern";
        for (const auto ms : pattern) text += " " + std::to_string(ms);
        calls.push_back(text + " repeat " + std::to_string(repeat));
    }
    void Cancel() override { calls.push_back("cancel"); }

    int prepares = 0;
    std::vector<std::string> calls;
};
