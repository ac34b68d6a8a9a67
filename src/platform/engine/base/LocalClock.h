// LocalClock: the wall clock, read in the player's time zone where a date or an hour is asked
// (daily reminders, record times). Tests set a fake time, so days and hours are theirs.
#pragma once

#include <cstdint>
#include <string>

class LocalClock {
  public:
    struct DateTime {
        int year = 1970;
        int month = 1;  // 1 to 12
        int day = 1;    // of the month, 1 to 31
        int hour = 0;   // 0 to 23
        int minute = 0;
        int second = 0;
        bool operator==(const DateTime&) const = default;
    };

    // Since the Unix epoch; the fake's time while one is alive. Safe from any thread.
    static std::int64_t NowMilliseconds();
    static std::int64_t Now();

    static DateTime Local(std::int64_t unixSeconds);
    static DateTime Utc(std::int64_t unixSeconds);
    static DateTime LocalNow() { return Local(Now()); }
    // A local date and time as Unix seconds; an hour a clock change repeats gives its first
    // pass, one it skips is read as after the change.
    static std::int64_t FromLocal(const DateTime& local);
    // "2026-12-24T10:00:30".
    static std::string Text(const DateTime& t);
    // "2026-12-24T10:00:30.250Z".
    static std::string UtcText(std::int64_t unixMilliseconds);

    // While alive, Now() answers this time instead of the system's. One at a time.
    class Fake {
      public:
        explicit Fake(std::int64_t unixSeconds);
        ~Fake();
        Fake(const Fake&) = delete;
        Fake& operator=(const Fake&) = delete;
        void Set(std::int64_t unixSeconds);
        void Advance(std::int64_t seconds);
    };
};
