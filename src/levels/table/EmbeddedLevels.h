// The shipped level table, built into the program from assets/levels.json, so that the game has
// a table to fall back on when the one it was given cannot be read.
#pragma once

#include <string_view>

std::string_view EmbeddedLevelsJson();
