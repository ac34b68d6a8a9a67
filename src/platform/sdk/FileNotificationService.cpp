// FileNotificationService: the whole schedule is one small JSON document, rewritten through
// AtomicFile on every change.
#include "platform/sdk/FileNotificationService.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <system_error>

#include "platform/engine/base/Debug.h"
#include "platform/engine/base/Json.h"
#include "platform/engine/base/LocalClock.h"
#include "platform/engine/storage/AtomicFile.h"
#include "platform/engine/storage/SmallFile.h"

namespace {

// The keys have to match the ones ReadChannel asks for. If id, name, description or importance is
// renamed on one side only, every saved channel is refused at the next load; for the other members
// the mismatch goes unnoticed and the default stands.
Json ChannelJson(const NotificationChannel& c) {
    Json pattern = Json::Array();
    for (const auto ms : c.vibrationPattern) pattern.Push(ms);
    Json j = Json::Object();
    j.Set("id", c.id);
    j.Set("name", c.name);
    j.Set("description", c.description);
    j.Set("importance", c.importance);
    j.Set("canBypassDnd", c.canBypassDnd);
    j.Set("canShowBadge", c.canShowBadge);
    j.Set("enableLights", c.enableLights);
    j.Set("enableVibration", c.enableVibration);
    j.Set("vibrationPattern", pattern);
    j.Set("lockScreenVisibility", c.lockScreenVisibility);
    return j;
}

Json ScheduledJson(const FileNotificationService::Scheduled& s) {
    const Notification& n = s.notification;
    Json j = Json::Object();
    j.Set("id", s.id);
    j.Set("channel", s.channelId);
    j.Set("title", n.title);
    j.Set("text", n.text);
    j.Set("smallIcon", n.smallIcon);
    // Local time for a person reading the file. ReadScheduled takes the time from "fireTimeUnix"
    // alone, so editing this text moves no reminder.
    j.Set("fireTime", LocalClock::Text(LocalClock::Local(n.fireTime)));
    j.Set("fireTimeUnix", n.fireTime);
    j.Set("repeatInterval", n.repeatInterval);
    return j;
}

// The bounds of what a reminder can mean. Times are Unix seconds from 1970 to the end of 9999
// (what a local date prints as), a repeat is at most a year apart, and a vibration step at most
// a minute; anything else in the file is a fault of the file.
constexpr std::int64_t kLatestFireTime = 253402300799;  // 9999-12-31T23:59:59Z
// 31,622,400 seconds, so a repeat of one full leap year still passes.
constexpr std::int64_t kLongestRepeat = 366 * 86400;
constexpr std::int64_t kLongestVibration = 60000;
constexpr std::size_t kMostVibrationSteps = 64;
// Well below the largest 32-bit int, so ReadScheduled can narrow an id that passed this bound, and
// SendNotification can add one to it, without overflow.
constexpr std::int64_t kLargestId = 1'000'000'000;

// An integer that fits 64 bits, whatever the JSON library would hold it in.
std::optional<std::int64_t> Int64(const Json& j) {
    if (!j.IsInteger()) return std::nullopt;
    // The printed digits are parsed again so that the range is judged here: 9223372036854775807
    // passes, while 9223372036854775808 makes from_chars report a range error and gives nothing.
    const std::string text = j.Dump();
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The parse must also use up the whole text; digits followed by a fraction or an exponent
    // would stop early and are refused, not cut short.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// Each reader answers the first fault of a value in a few words, or nothing when it is sound.
struct Reader {
    // Held by reference, so a Reader must not outlive the value it reads. ReadChannel and
    // ReadScheduled keep theirs local to the call.
    const Json& j;
    std::string fault;

    // Returns false so that a check can fail and report in one return statement. A fault already
    // noted is kept, so the text names the first one.
    bool Fail(const std::string& key, const std::string& what) {
        if (fault.empty()) fault = "\"" + key + "\" " + what;
        return false;
    }
    bool String(const char* key, std::string& out) {
        const Json v = j.Get(key);
        if (!v.IsString()) return Fail(key, "must be a text");
        out = v.ToString();
        return true;
    }
    // Both bounds are allowed values, and `out` is written only on success. An importance of 6
    // gives: "importance" must be an integer from 0 to 5.
    bool Integer(const char* key, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
        const auto v = Int64(j.Get(key));
        if (!v || *v < lo || *v > hi)
            return Fail(
                key, "must be an integer from " + std::to_string(lo) + " to " + std::to_string(hi));
        out = *v;
        return true;
    }
    // Members the game leaves at their defaults may be absent; present, they must be right.
    bool OptionalBool(const char* key, bool& out) {
        if (!j.Contains(key)) return true;
        const Json v = j.Get(key);
        if (!v.IsBool()) return Fail(key, "must be true or false");
        out = v.ToBool();
        return true;
    }
    bool OptionalInteger(const char* key, std::int64_t lo, std::int64_t hi, int& out) {
        if (!j.Contains(key)) return true;
        std::int64_t v = 0;
        if (!Integer(key, lo, hi, v)) return false;
        // The cast loses nothing only while callers pass bounds that fit an int, as the -1 to 1 of
        // ReadChannel do.
        out = static_cast<int>(v);
        return true;
    }
};

// Answers an empty string for a sound channel. After a fault `c` may be partly filled, since the
// checks run in order and stop at the first failure, so the caller has to throw it away as Load
// does.
std::string ReadChannel(const Json& j, NotificationChannel& c) {
    if (!j.IsObject()) return "is not an object";
    Reader r{j, {}};
    std::int64_t importance = 0;
    // Importance runs from none (0) to urgent (5), visibility from secret (-1) to public (1).
    if (!(r.String("id", c.id) && r.String("name", c.name) &&
          r.String("description", c.description) && r.Integer("importance", 0, 5, importance) &&
          r.OptionalBool("canBypassDnd", c.canBypassDnd) &&
          r.OptionalBool("canShowBadge", c.canShowBadge) &&
          r.OptionalBool("enableLights", c.enableLights) &&
          r.OptionalBool("enableVibration", c.enableVibration) &&
          r.OptionalInteger("lockScreenVisibility", -1, 1, c.lockScreenVisibility)))
        return r.fault;
    c.importance = static_cast<int>(importance);
    if (!j.Contains("vibrationPattern")) return {};
    const Json pattern = j.Get("vibrationPattern");
    if (!pattern.IsArray() || pattern.Size() > kMostVibrationSteps)
        return "\"vibrationPattern\" must be a list of at most " +
               std::to_string(kMostVibrationSteps) + " durations";
    for (const auto& ms : pattern.Elements()) {
        const auto v = Int64(ms);
        // One bad step refuses the whole channel, not just the step: 60000 passes, 60001 does not.
        if (!v || *v < 0 || *v > kLongestVibration)
            return "\"vibrationPattern\" holds " + ms.Dump() + ", not a duration from 0 to " +
                   std::to_string(kLongestVibration) + " ms";
        c.vibrationPattern.push_back(*v);
    }
    return {};
}

// Unlike a channel, a reminder has no optional members: a one-off must still say "repeatInterval":
// 0. As in ReadChannel, an empty answer means sound and a fault leaves `s` unfit for use.
std::string ReadScheduled(const Json& j, FileNotificationService::Scheduled& s) {
    if (!j.IsObject()) return "is not an object";
    Reader r{j, {}};
    std::int64_t id = 0;
    Notification& n = s.notification;
    if (!(r.Integer("id", 1, kLargestId, id) && r.String("channel", s.channelId) &&
          r.String("title", n.title) && r.String("text", n.text) &&
          r.String("smallIcon", n.smallIcon) &&
          r.Integer("fireTimeUnix", 0, kLatestFireTime, n.fireTime) &&
          r.Integer("repeatInterval", 0, kLongestRepeat, n.repeatInterval)))
        return r.fault;
    s.id = static_cast<int>(id);
    return {};
}

// A short form of a record for the log line, so that a huge text does not flood it.
std::string Shown(const Json& j) {
    std::string text = j.Dump();
    if (text.size() > 200) text = text.substr(0, 200) + "...";
    return text;
}

}  // namespace

FileNotificationService::FileNotificationService(std::filesystem::path folder,
                                                 std::shared_ptr<DataFolderLock> lock)
    : folder_(std::move(folder)), lock_(std::move(lock)) {
    // path_ stays empty here, and that is what Write tests to keep the service in memory only.
    if (folder_.empty()) return;
    path_ = folder_ / kFileName;
    Load();
}

void FileNotificationService::Load() {
    // Used for faults of the file as a whole. It leaves both lists empty and the reason in
    // loadError_; faults of single entries go through `drop` and do not set loadError_.
    const auto refuse = [&](const std::string& why) {
        loadError_ = why;
        Debug::LogError("notifications: " + path_.string() + " " + why +
                        "; nothing counts as scheduled");
        channels_.clear();
        scheduled_.clear();
    };
    std::string text;
    std::string why;
    switch (SmallFile::Read(path_, text, why)) {
        // No file is the normal first run: nothing is logged and loadError_ stays empty.
        case SmallFile::Result::Missing:
            return;
        case SmallFile::Result::Refused:
            return refuse(why);
        case SmallFile::Result::Read:
            break;
    }
    Json doc;
    std::string error;
    if (!Json::Parse(text, doc, error)) return refuse("is not valid JSON (" + error + ")");
    if (!doc.IsObject() || !doc.Get("channels").IsArray() || !doc.Get("notifications").IsArray())
        return refuse("does not hold \"channels\" and \"notifications\" lists");
    // One bad entry costs that entry and a line, never the rest of the schedule.
    const auto drop = [&](const char* what, const Json& j, const std::string& fault) {
        Debug::LogError("notifications: " + path_.string() + ": dropped " + what + " " + Shown(j) +
                        ": " + fault);
    };
    for (const auto& j : doc.Get("channels").Elements()) {
        NotificationChannel c;
        if (const std::string fault = ReadChannel(j, c); !fault.empty()) {
            drop("a channel", j, fault);
            continue;
        }
        channels_.push_back(std::move(c));
    }
    for (const auto& j : doc.Get("notifications").Elements()) {
        Scheduled s;
        std::string fault = ReadScheduled(j, s);
        // Compares with the reminders accepted so far, so of two with id 4 the first stays and the
        // second is dropped. A fault found by ReadScheduled is not overwritten.
        for (const auto& other : scheduled_)
            if (fault.empty() && other.id == s.id)
                fault = "its \"id\" is taken by an earlier reminder";
        if (!fault.empty()) {
            drop("a reminder", j, fault);
            continue;
        }
        scheduled_.push_back(std::move(s));
    }
}

void FileNotificationService::Write() {
    // Returning here leaves the change in the lists, so the game still sees it in this run
    // although the file keeps its old content.
    if (path_.empty() || (lock_ && !lock_->MayWrite())) return;
    // The document is built anew from the two lists, so entries dropped by Load and members the
    // readers do not know vanish from the file with the first write.
    Json channels = Json::Array();
    for (const auto& c : channels_) channels.Push(ChannelJson(c));
    Json notifications = Json::Array();
    for (const auto& s : scheduled_) notifications.Push(ScheduledJson(s));
    Json doc = Json::Object();
    doc.Set("channels", channels);
    doc.Set("notifications", notifications);
    std::error_code ec;
    // The error_code form does not throw when the folder cannot be made; whether the save worked
    // is judged by Replace alone.
    if (!lock_) std::filesystem::create_directories(folder_, ec);
    std::string error;
    if (AtomicFile::Replace(path_, doc.DumpPretty(2) + "\n", error)) {
        // Cleared on success so that the next failure is logged again. Of three failures in a row
        // only the first gives a line.
        failing_ = false;
        return;
    }
    if (!failing_) {
        Debug::LogError("notifications: cannot write " + path_.string() + " (" + error +
                        "); the change is kept for this run only");
    }
    failing_ = true;
}

void FileNotificationService::RegisterNotificationChannel(const NotificationChannel& channel) {
    bool replaced = false;
    // The loop does not stop at a match: Load accepts channels with repeated ids, and all of them
    // must get the new settings.
    for (auto& c : channels_) {
        if (c.id != channel.id) continue;
        c = channel;
        replaced = true;
    }
    if (!replaced) channels_.push_back(channel);
    Write();
}

int FileNotificationService::SendNotification(const Notification& notification,
                                              const std::string& channelId) {
    int id = 1;
    // One more than the largest id in use: 3 and 7 give 8, an empty schedule gives 1. Ids
    // therefore start at 1 again after CancelAllNotifications.
    for (const auto& s : scheduled_) id = std::max(id, s.id + 1);
    scheduled_.push_back({id, channelId, notification});
    Write();
    return id;
}

void FileNotificationService::CancelAllNotifications() {
    // Only the reminders go; the channels stay registered and are written out again.
    scheduled_.clear();
    Write();
}

std::optional<std::int64_t> FileNotificationService::NextFireTime(const Notification& n,
                                                                  std::int64_t now) {
    if (n.fireTime >= now) return n.fireTime;
    // Also keeps a zero out of the remainder below, which would divide by it.
    if (n.repeatInterval <= 0) return std::nullopt;
    // now > fireTime, so the gap fits an unsigned 64-bit value whatever the two are; the next
    // fire is now plus what is left of the current period, and one beyond the 64-bit range
    // never comes.
    const std::uint64_t gap =
        static_cast<std::uint64_t>(now) - static_cast<std::uint64_t>(n.fireTime);
    const auto repeat = static_cast<std::uint64_t>(n.repeatInterval);
    // With fireTime 100, repeat 60 and now 250 the gap is 150, 30 into the period, so 30 are left
    // and the next fire is 280, which is 100 + 3 * 60. At now 220 the gap is an exact multiple,
    // nothing is left and the fire is now.
    const std::uint64_t left = gap % repeat == 0 ? 0 : repeat - gap % repeat;
    std::int64_t next = 0;
    // `left` is smaller than the repeat, which came from a positive signed value, so this cast is
    // exact and only the sum can overflow.
    if (__builtin_add_overflow(now, static_cast<std::int64_t>(left), &next)) return std::nullopt;
    return next;
}
