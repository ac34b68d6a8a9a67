// navigator.vibrate behind the Haptics interface.
#include "platform/web/WebHaptics.h"

#include <emscripten.h>

#include <algorithm>
#include <limits>

#include "platform/engine/base/Debug.h"

namespace {

// A browser that forbids vibrating (no user gesture yet, an iframe) answers false; that is
// not worth a line per pulse.
// The EM_JS blocks are JavaScript, which the C++ layout would break.
// clang-format off
EM_JS(int, brimly_vibrate, (const double* lengths, int count), {
    if (typeof navigator === "undefined" || !navigator.vibrate) return 0;
    const pattern = [];
    for (let i = 0; i < count; ++i) pattern.push(HEAPF64[(lengths >> 3) + i]);
    try {
        return navigator.vibrate(count == 1 ? pattern[0] : pattern) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(int, brimly_can_vibrate, (), {
    return typeof navigator !== "undefined" && typeof navigator.vibrate === "function" ? 1 : 0;
});
// clang-format on

double Clamped(std::int64_t ms) {
    // The browser takes unsigned long milliseconds; a negative length is no vibration.
    return static_cast<double>(
        std::clamp<std::int64_t>(ms, 0, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace

void WebHaptics::Prepare() {
    if (prepared_) return;
    prepared_ = true;
    if (!brimly_can_vibrate())
        Debug::Log("haptics: this browser has no vibrator (navigator.vibrate)");
}

void WebHaptics::Vibrate(std::int64_t milliseconds) {
    const double length = Clamped(milliseconds);
    brimly_vibrate(&length, 1);
}

void WebHaptics::Vibrate(const std::vector<std::int64_t>& pattern, int /*repeat*/) {
    // Ours starts with a pause, the browser's with a vibration: a zero-length one goes first.
    std::vector<double> lengths{0.0};
    for (std::int64_t ms : pattern) lengths.push_back(Clamped(ms));
    brimly_vibrate(lengths.data(), static_cast<int>(lengths.size()));
}

void WebHaptics::Cancel() {
    const double none = 0.0;
    brimly_vibrate(&none, 1);
}
