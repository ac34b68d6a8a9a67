// Reading a level table (or any other input file the tools take) from a file named on a command
// line, within a size limit, so that a wrong name (a directory, a device, a huge file) gets one
// clear line instead of a crash or a machine out of memory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class LevelFile {
  public:
    // Far above any real table (the shipped thousand levels take under 200 kB).
    static constexpr std::size_t kMaxBytes = std::size_t{64} << 20;

    // The file's bytes, or nothing and the reason in `error` (without the file's name): it
    // cannot be opened or read, it is a directory, or it holds more than kMaxBytes. `what` names
    // what the file should have been ("a level table", "a deal").
    static std::optional<std::string> Read(const std::filesystem::path& path, std::string& error,
                                           std::string_view what = "a level table");
    // The same for a descriptor already open (standard input), read to its end; not closed.
    static std::optional<std::string> ReadOpen(int fd, std::string& error, std::string_view what);
};
