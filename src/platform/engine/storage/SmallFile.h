// SmallFile: reading one of the data folder's own files (prefs.json, notifications.json,
// ads.json). Anyone can put anything at those names, so the reader takes only a regular file
// under a size cap and never blocks on a pipe or reads a device without end.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace SmallFile {

// Far above what the game writes into any of these files (a few kilobytes at most).
inline constexpr std::size_t kMaxBytes = std::size_t{1} << 20;

enum class Result { Read, Missing, Refused };

// Reads the whole of `path` into `text`. Missing: nothing at the path (a dangling link counts).
// Refused: `error` says why in a few words ("is a directory, not a regular file", "is larger
// than 1 MB", "cannot be read (Permission denied)"); `text` is then empty.
Result Read(const std::filesystem::path& path, std::string& text, std::string& error,
            std::size_t maxBytes = kMaxBytes);

}  // namespace SmallFile
