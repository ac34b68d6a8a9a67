// Debug: the log. Every line goes to stderr and to every live Debug::Capture, so tests can read
// what was reported. Safe to call from any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class Debug {
  public:
    enum class Level { Info, Warning, Error };

    struct Entry {
        Level level;
        std::string text;  // the message as given, newlines escaped
        bool operator==(const Entry&) const = default;
    };

    // One line each. Warnings are written as "warning: <msg>" and errors as "error: <msg>";
    // a newline inside a message is written as "\n" so that one call stays one line.
    static void Log(std::string_view msg);
    static void LogWarning(std::string_view msg);
    static void LogError(std::string_view msg);

    // Collects every line logged (from any thread) while it is alive. Captures nest: each live
    // one sees every line. Lines still go to stderr unless `quiet` is set on one of them.
    class Capture {
      public:
        explicit Capture(bool quiet = false);
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

        std::vector<Entry> entries() const;
        // Every line as written to stderr, prefix included.
        std::vector<std::string> lines() const;
        // Messages of one level, without prefix.
        std::vector<std::string> errors() const;
        std::vector<std::string> warnings() const;
        void clear();

      private:
        friend class Debug;
        std::vector<Entry> entries_;
        bool quiet_;
    };

    // The line written to stderr for an entry.
    static std::string Format(const Entry& e);

  private:
    static void Write(Level level, std::string_view msg);
};
