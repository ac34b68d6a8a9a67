// The SDL library the program runs with, for its start-up line (a web build links its own
// SDL, so which one matters).
#pragma once

#include <string>

namespace Brimly::Sdl {

// "SDL 2.26.5", the linked library's version rather than the headers'.
std::string LinkedVersion();

}  // namespace Brimly::Sdl
