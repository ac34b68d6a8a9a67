// AtomicFile: replacing a small file so that a crash or a power cut leaves the old content or
// the new one, never a mix. The preferences and the notification records are written this way.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace AtomicFile {

// Temporary files are named "<file>" + kTemporarySuffix + six characters, beside the file.
inline constexpr const char* kTemporarySuffix = ".tmp-";

// Writes `data` to a temporary file in the same folder, flushes it to disk, renames it over
// `path` and flushes the folder. On failure nothing is left behind, `path` is as it was, and
// `error` says which step failed and why ("write temporary file: No space left on device").
bool Replace(const std::filesystem::path& path, std::string_view data, std::string& error);

// Makes a rename inside `folder` durable; failures are ignored (the rename itself stands).
void FlushFolder(const std::filesystem::path& folder);

}  // namespace AtomicFile
