// LogHaptics: "haptics: ..." lines instead of a motor.
#include "platform/sdk/LogHaptics.h"

#include <string>

#include "platform/engine/base/Debug.h"

// Turns haptics requests into Debug::Log lines. The only state is a flag that lets the notice in
// Prepare out once; the other calls neither set it nor need it.
void LogHaptics::Prepare() {
    if (prepared_) return;
    prepared_ = true;
    Debug::Log("haptics: no vibrator on this device; vibrations are logged");
}

void LogHaptics::Vibrate(std::int64_t milliseconds) {
    Debug::Log("haptics: vibrate " + std::to_string(milliseconds) + " ms");
}

void LogHaptics::Vibrate(const std::vector<std::int64_t>& pattern, int repeat) {
    std::string steps;
    // Appended piece by piece: GCC 12 warns (-Wrestrict, falsely) on a literal + a short string.
    for (const std::int64_t ms : pattern) {
        if (!steps.empty()) steps += ' ';
        steps += std::to_string(ms);
    }
    Debug::Log("haptics: vibrate pattern [" + steps + "] repeat " + std::to_string(repeat));
}

void LogHaptics::Cancel() {
    Debug::Log("haptics: cancel");
}
