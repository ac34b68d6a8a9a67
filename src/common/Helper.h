// Helper: free-standing helpers any component may use (weighted choice, percentage rolls,
// shuffling, clock texts, shared waits, a typewriter text effect, date arithmetic).
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/base/Math.h"
#include "platform/engine/base/Random.h"
#include "platform/engine/tasks/FrameTask.h"
#include "platform/engine/tween/Tween.h"

class Text;

class Helper {
  public:
    using DateTime = std::chrono::system_clock::time_point;
    using TimeSpan = std::chrono::seconds;

    // Weighted choice: element 0 of each array is an outcome, element 1 its weight. The weights
    // are turned into running sums in place, so a second call on the same list sums again.
    // An empty list or an array shorter than two throws std::out_of_range; an outcome that does
    // not fit an int throws std::invalid_argument.
    static int RandomSystem(std::vector<std::vector<float>>& lstRate);

    // "mm:ss", or "hh:mm:ss" from an hour on; each part at least two digits, negatives signed.
    static std::string FormatTimer(int secs);

    // True when `rate` is at least a draw from 0 to 99.
    static bool RandomResult_100Percent(int rate);

    // Fisher-Yates from the back, drawing from the helper's own generator `rng`.
    template <class T>
    static void Shuffle(T& list);

    // The one wait of `time` seconds every caller shares (scaled game time, or real time that
    // the time scale does not slow); made on first request and kept for the process. Durations
    // are told apart exactly, with 0 and -0 as one and every NaN as one.
    static const WaitForSeconds& Wait(float time);
    static const WaitForSecondsRealtime& WaitRealTime(float time);

    // A point in the square of half side `radius` around `pos` (x drawn first, then y).
    static Vector2 GetRandomPos(Vector2 pos, float radius);

    // Keeps ASCII letters, digits and '-'; every other character becomes one '-'. A character
    // that needs a surrogate pair in UTF-16 counts as two, so lengths agree with UTF-16 text.
    static std::string RemoveSpecialCharacter(const std::string& myString);

    // Typewriter effect: empties `label`, then shows `context` one character more at a time
    // over length x `speed` seconds (the TweenEngine's default ease; real time when
    // `ignoreTimeScale`). Characters are UTF-8 code points, never cut in half. Returns the
    // running tween, or an inert one (and changes nothing) without a label or text. The tween
    // belongs to the label and ends with it.
    static Tween DoText(Text* label, const std::string& context, float speed, bool ignoreTimeScale);

    // Whole seconds from `preTime` to `curTime`, the fraction dropped; negative when earlier.
    static int GetSecondFromTime(DateTime preTime, DateTime curTime);
    static TimeSpan GetTimeSpanFromSecond(int second);

    // Weekday (0 to 6) of day 1 of a run whose day `currentDay` falls on `currentDayInWeek`.
    static int GetStartDayInWeek(int currentDay, int currentDayInWeek);

    // The generator only Shuffle draws from; seeded with the platform's default seed.
    static RandomGenerator& rng();
};

template <class T>
void Helper::Shuffle(T& list) {
    int n = static_cast<int>(list.size());
    while (n > 1) {
        int k = rng().Range(0, n);
        --n;
        using std::swap;
        swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
    }
}
