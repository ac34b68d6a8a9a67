// The pictures the build paints once and ships beside the program (`brimly paint`), so that a
// first start, whose data folder holds no paint cache yet, draws without painting.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/render/Sprite.h"

namespace Brimly::Content::ShippedPictures {

// Every procedural picture of the game: the backdrops, the UI's pictures and the icons.
std::vector<std::shared_ptr<Sprite>> All();

// Paints them all into `folder`'s paint-cache/ (a good file already there is kept). False, with
// one line in `error`, when a file cannot be written there.
bool PaintInto(const std::filesystem::path& folder, std::string& error);

}  // namespace Brimly::Content::ShippedPictures
