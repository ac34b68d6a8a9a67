// DataFolder: reads the environment each call, so tests can change it.
#include "platform/engine/storage/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Folds unset and empty into null, so callers need a single test.
const char* Env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

// Falls back from HOME to the user's password entry, then to the current folder.
std::filesystem::path Home() {
    if (const char* home = Env("HOME")) return home;
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* result = nullptr;
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result &&
        result->pw_dir && *result->pw_dir) {
        // pw_dir points into buf, so the path is built from it before buf goes away.
        return result->pw_dir;
    }
    return ".";
}

}  // namespace

std::filesystem::path DataFolder(const std::optional<std::filesystem::path>& cliDir) {
    if (cliDir && !cliDir->empty()) return *cliDir;
    if (const char* dir = Env("BRIMLY_DATA_DIR")) return dir;
    if (const char* xdg = Env("XDG_DATA_HOME")) {
        // "/data" gives "/data/brimly", while a relative "data" is skipped and the home folder is
        // used.
        const std::filesystem::path p(xdg);
        if (p.is_absolute()) return p / "brimly";
    }
    return Home() / ".local" / "share" / "brimly";
}
