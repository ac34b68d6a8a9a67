// DataFolder: where the program keeps the player's files.
#pragma once

#include <filesystem>
#include <optional>

// In order: the --data-dir value when given, $BRIMLY_DATA_DIR, $XDG_DATA_HOME/brimly (only an
// absolute $XDG_DATA_HOME counts, as the XDG rules say), ~/.local/share/brimly. Empty values
// count as unset. The folder is not created here.
std::filesystem::path DataFolder(const std::optional<std::filesystem::path>& cliDir = std::nullopt);
