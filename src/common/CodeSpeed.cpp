// CodeSpeed: a steady clock behind a start / stop pair.
#include "common/CodeSpeed.h"

#include <chrono>

namespace Game::Common {

namespace {
struct Stopwatch {
    std::chrono::steady_clock::time_point started{};
    std::chrono::steady_clock::duration elapsed{};
    bool running = false;
};

Stopwatch& stopwatch() {
    static Stopwatch watch;
    return watch;
}

// Stops the watch and returns what it measured.
std::chrono::steady_clock::duration Stop() {
    Stopwatch& w = stopwatch();
    if (w.running) {
        w.elapsed += std::chrono::steady_clock::now() - w.started;
        w.running = false;
    }
    return w.elapsed;
}
}  // namespace

void CodeSpeed::StartCode() {
    Stopwatch& w = stopwatch();
    w.elapsed = {};
    w.started = std::chrono::steady_clock::now();
    w.running = true;
}

void CodeSpeed::EndCode() {
    [[maybe_unused]] const auto ticks = Stop().count();
}

void CodeSpeed::EndCodeToMilisecond() {
    [[maybe_unused]] const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(Stop()).count();
}

}  // namespace Game::Common
