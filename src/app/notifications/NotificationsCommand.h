// `brimly notifications [--data-dir DIR]`: lists the reminders the game has scheduled in the
// data folder, each with its next fire time in local time.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace Brimly::Notifications {

inline constexpr const char* kUsage = "brimly notifications [--data-dir DIR]";

// Exit codes: 0 listed (possibly nothing), 1 the file could not be read, 2 bad arguments.
int Run(const std::vector<std::string>& args, std::ostream& out);

}  // namespace Brimly::Notifications
