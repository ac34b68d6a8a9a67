// Font loading, glyph atlases and line layout over stb_truetype.
#include "platform/sdl/TextLayout.h"

#include <stdexcept>

namespace Sdl {

struct FontLibrary::Impl {};

FontLibrary::FontLibrary() : impl_(std::make_unique<Impl>()) {}
FontLibrary::~FontLibrary() = default;

}  // namespace Sdl
