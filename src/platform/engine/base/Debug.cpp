// Debug: one mutex guards the list of captures and keeps stderr lines whole across threads.
#include "platform/engine/base/Debug.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace {

// Log, LogWarning and LogError all go through Write, which escapes the text, stores it in each
// registered Capture and prints it to stderr unless one of them is quiet. A Capture is registered
// from construction to destruction, and its readers work on copies of its entries. The mutex and
// the list are function-local statics, built on first use, so logging also works while other
// files' statics are being initialized.
std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}

std::vector<Debug::Capture*>& Captures() {
    static std::vector<Debug::Capture*> c;
    return c;
}

// Turns each line break into two visible characters, so one message stays one line of output.
std::string Escape(std::string_view msg) {
    std::string out;
    out.reserve(msg.size());
    for (char ch : msg) {
        if (ch == '\n') {
            out += "\\n";
        } else if (ch == '\r') {
            out += "\\r";
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace

void Debug::Log(std::string_view msg) {
    Write(Level::Info, msg);
}
void Debug::LogWarning(std::string_view msg) {
    Write(Level::Warning, msg);
}
void Debug::LogError(std::string_view msg) {
    Write(Level::Error, msg);
}

std::string Debug::Format(const Entry& e) {
    switch (e.level) {
        case Level::Warning:
            return "warning: " + e.text;
        case Level::Error:
            return "error: " + e.text;
        case Level::Info:
            break;
    }
    return e.text;
}

void Debug::Write(Level level, std::string_view msg) {
    // Escaping and formatting need no shared state, so they are done before the lock is taken.
    Entry entry{level, Escape(msg)};
    const std::string line = Format(entry) + "\n";
    std::lock_guard lock(LogMutex());
    bool quiet = false;
    for (Capture* c : Captures()) {
        c->entries_.push_back(entry);
        // One quiet capture silences stderr for the whole process, yet the loop goes on so that
        // the other captures still get the entry.
        quiet = quiet || c->quiet_;
    }
    if (!quiet) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
    }
}

Debug::Capture::Capture(bool quiet) : quiet_(quiet) {
    std::lock_guard lock(LogMutex());
    Captures().push_back(this);
}

Debug::Capture::~Capture() {
    // The list holds plain pointers, so this one must be gone before the object is, and the lock
    // keeps a Write on another thread from using it meanwhile.
    std::lock_guard lock(LogMutex());
    auto& all = Captures();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

std::vector<Debug::Entry> Debug::Capture::entries() const {
    std::lock_guard lock(LogMutex());
    return entries_;
}

std::vector<std::string> Debug::Capture::lines() const {
    std::vector<std::string> out;
    // entries() takes the lock itself and returns a copy. Holding the lock here as well would
    // deadlock, as std::mutex is not recursive.
    for (const Entry& e : entries()) out.push_back(Format(e));
    return out;
}

std::vector<std::string> Debug::Capture::errors() const {
    std::vector<std::string> out;
    for (const Entry& e : entries()) {
        // Collects the text without the "error: " prefix that lines() gives.
        if (e.level == Level::Error) out.push_back(e.text);
    }
    return out;
}

std::vector<std::string> Debug::Capture::warnings() const {
    std::vector<std::string> out;
    for (const Entry& e : entries()) {
        if (e.level == Level::Warning) out.push_back(e.text);
    }
    return out;
}

void Debug::Capture::clear() {
    std::lock_guard lock(LogMutex());
    entries_.clear();
}
