// Helper: the free-standing helpers; the generator, waits and tables live for the whole process.
#include "common/Helper.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <unordered_map>

#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Text.h"

namespace {

// Two digits at least, sign in front: -5 gives "-05", as a "00" format does.
std::string TwoDigits(long long v) {
    std::string digits = std::to_string(v < 0 ? -v : v);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return v < 0 ? "-" + digits : digits;
}

bool KeepsCharacter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

// Bytes in the UTF-8 sequence that starts with `lead`, or 0 when `lead` cannot start one.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The key of a duration in the wait tables: equal durations share one key, as float equality
// would say, except that every NaN shares one too (so NaN asks do not pile up entries).
// (memcpy rather than std::bit_cast, which the web build's libc++ lacks.)
std::uint32_t FloatBits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::uint32_t WaitKey(float time) {
    if (time == 0.0f) return 0;
    if (std::isnan(time)) return FloatBits(std::numeric_limits<float>::quiet_NaN());
    return FloatBits(time);
}

template <class W>
const W& SharedWait(std::unordered_map<std::uint32_t, W>& table, float time) {
    return table.try_emplace(WaitKey(time), W{time}).first->second;
}

// Byte offsets where each UTF-8 character starts, plus the end: a prefix of n characters is
// text[0, starts[n]).
std::vector<std::size_t> CharacterStarts(const std::string& text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    }
    starts.push_back(text.size());
    return starts;
}

}  // namespace

Tween Helper::DoText(Text* label, const std::string& context, float speed, bool ignoreTimeScale) {
    if (!label || context.empty()) return Tween();
    label->text("");
    // Each effect counts on its own, so a second effect started on the same frame as another
    // advances cannot pick up the other's progress as its start.
    auto counter = std::make_shared<int>(0);
    auto starts = std::make_shared<const std::vector<std::size_t>>(CharacterStarts(context));
    const int length = static_cast<int>(starts->size()) - 1;
    Ref<Text> target = label;
    Tween tween = TweenEngine::Instance().To(
        label, [counter] { return *counter; },
        [counter, starts, context, target](int x) {
            *counter = x;
            const int n = x < 0 ? 0
                                : (x >= static_cast<int>(starts->size())
                                       ? static_cast<int>(starts->size()) - 1
                                       : x);
            if (Text* t = target.Get())
                t->text(context.substr(0, (*starts)[static_cast<std::size_t>(n)]));
        },
        length, static_cast<float>(length) * speed);
    if (ignoreTimeScale) tween.SetUpdate(true);
    return tween;
}

const WaitForSeconds& Helper::Wait(float time) {
    static std::unordered_map<std::uint32_t, WaitForSeconds> dicWait;
    return SharedWait(dicWait, time);
}

const WaitForSecondsRealtime& Helper::WaitRealTime(float time) {
    static std::unordered_map<std::uint32_t, WaitForSecondsRealtime> dicWaitRealTime;
    return SharedWait(dicWaitRealTime, time);
}

int Helper::RandomSystem(std::vector<std::vector<float>>& lstRate) {
    if (lstRate.empty()) throw std::out_of_range("Helper::RandomSystem: empty list");
    for (std::size_t i = 1; i < lstRate.size(); ++i) {
        lstRate[i].at(1) = lstRate[i].at(1) + lstRate[i - 1].at(1);
    }
    const float r = Random::Range(0.0f, lstRate.back().at(1));
    const std::vector<float>* chosen = &lstRate.front();
    for (const auto& entry : lstRate) {
        if (entry.at(1) > r) {
            chosen = &entry;
            break;
        }
    }
    const float outcome = chosen->at(0);
    // Truncation of a float outside int's range is undefined in C++; refuse it loudly instead.
    if (!(outcome > -2147483649.0f && outcome < 2147483648.0f)) {
        throw std::invalid_argument("Helper::RandomSystem: outcome does not fit an int");
    }
    return static_cast<int>(outcome);
}

std::string Helper::FormatTimer(int secs) {
    const long long s = secs;
    if (s / 3600 != 0) {
        return TwoDigits(s / 3600) + ":" + TwoDigits((s % 3600) / 60) + ":" +
               TwoDigits((s % 3600) % 60);
    }
    return TwoDigits(s / 60) + ":" + TwoDigits(s % 60);
}

bool Helper::RandomResult_100Percent(int rate) {
    return rate >= Random::Range(0, 100);
}

Vector2 Helper::GetRandomPos(Vector2 pos, float radius) {
    const float x = Random::Range(-radius, radius);
    const float y = Random::Range(-radius, radius);
    return {pos.x + x, pos.y + y};
}

std::string Helper::RemoveSpecialCharacter(const std::string& myString) {
    std::string out;
    out.reserve(myString.size());
    std::size_t i = 0;
    while (i < myString.size()) {
        const auto lead = static_cast<unsigned char>(myString[i]);
        if (KeepsCharacter(lead)) {
            out.push_back(static_cast<char>(lead));
            ++i;
            continue;
        }
        std::size_t len = SequenceLength(lead);
        bool whole = len > 0 && i + len <= myString.size();
        for (std::size_t k = 1; whole && k < len; ++k) {
            whole = (static_cast<unsigned char>(myString[i + k]) & 0xC0) == 0x80;
        }
        if (!whole) len = 1;  // a stray byte stands for one character of its own
        out.append(whole && len == 4 ? 2 : 1, '-');
        i += len;
    }
    return out;
}

int Helper::GetSecondFromTime(DateTime preTime, DateTime curTime) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::seconds>(curTime - preTime).count());
}

Helper::TimeSpan Helper::GetTimeSpanFromSecond(int second) {
    const long long s = second;
    const long long days = s / 86400;
    const long long hours = (s % 86400) / 3600;
    const long long minutes = (s % 86400 % 3600) / 60;
    const long long seconds = (s % 86400 % 3600) % 60;
    return TimeSpan(days * 86400 + hours * 3600 + minutes * 60 + seconds);
}

int Helper::GetStartDayInWeek(int currentDay, int currentDayInWeek) {
    int day = currentDayInWeek;
    for (int i = 1; i < currentDay; ++i) {
        --day;
        if (day == -1) day = 6;
    }
    return day;
}

RandomGenerator& Helper::rng() {
    static RandomGenerator generator;
    return generator;
}
