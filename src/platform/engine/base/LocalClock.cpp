// LocalClock: the C library's time-zone rules (localtime_r, mktime) under a settable clock.
#include "platform/engine/base/LocalClock.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <limits>
#include <stdexcept>

namespace {

// Marks that no fake is alive. It is the lowest 64-bit value, so 0 and times before 1970 remain
// usable as fake times.
constexpr std::int64_t kNoFake = std::numeric_limits<std::int64_t>::min();
// One value for the whole process: Fake writes it and every thread's NowMilliseconds reads it.
std::atomic<std::int64_t> fakeMilliseconds{kNoFake};

LocalClock::DateTime FromTm(const std::tm& tm) {
    // The C library counts years from 1900 and months from 0, so 126 and 11 become 2026 and 12.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// Rounds down where C++ division rounds toward zero: -1 / 1000 gives -1, not 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

}  // namespace

std::int64_t LocalClock::NowMilliseconds() {
    // Loaded once, so a Fake ending between the test and the return cannot leak the marker as a
    // time.
    const std::int64_t fake = fakeMilliseconds.load();
    if (fake != kNoFake) return fake;
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t LocalClock::Now() {
    return FloorDiv(NowMilliseconds(), 1000);
}

LocalClock::DateTime LocalClock::Local(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    return FromTm(tm);
}

LocalClock::DateTime LocalClock::Utc(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return FromTm(tm);
}

std::int64_t LocalClock::FromLocal(const DateTime& local) {
    std::tm tm{};
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    // Asks mktime to work out itself whether daylight saving applies.
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm));
}

std::string LocalClock::Text(const DateTime& t) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return buf;
}

std::string LocalClock::UtcText(std::int64_t unixMilliseconds) {
    const std::int64_t seconds = FloorDiv(unixMilliseconds, 1000);
    // Never negative thanks to the floor: -250 gives second -1 and 750, written
    // "1969-12-31T23:59:59.750Z".
    const int millis = static_cast<int>(unixMilliseconds - seconds * 1000);
    char buf[16];
    std::snprintf(buf, sizeof buf, ".%03dZ", millis);
    return Text(Utc(seconds)) + buf;
}

LocalClock::Fake::Fake(std::int64_t unixSeconds) {
    std::int64_t expected = kNoFake;
    // Succeeds only if no fake is set. A second Fake throws before it exists, so its destructor
    // does not run and the first one's time stays.
    if (!fakeMilliseconds.compare_exchange_strong(expected, unixSeconds * 1000))
        throw std::logic_error("LocalClock::Fake: another fake clock is alive");
}

LocalClock::Fake::~Fake() {
    fakeMilliseconds.store(kNoFake);
}

void LocalClock::Fake::Set(std::int64_t unixSeconds) {
    fakeMilliseconds.store(unixSeconds * 1000);
}

void LocalClock::Fake::Advance(std::int64_t seconds) {
    // A single atomic step, so advances from several threads all count.
    fakeMilliseconds.fetch_add(seconds * 1000);
}
