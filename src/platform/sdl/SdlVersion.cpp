// The linked SDL's version.
#include "platform/sdl/SdlVersion.h"

#include <SDL.h>

namespace Brimly::Sdl {

std::string LinkedVersion() {
    SDL_version v;
    SDL_GetVersion(&v);
    return "SDL " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
           std::to_string(v.patch);
}

}  // namespace Brimly::Sdl
