// PaintCache: each procedural picture and sound is painted once (each is made once a run) and
// kept across runs as a file under `paint-cache/` in a folder (the data folder of the desktop
// game and of `brimly shot`), keyed by the painter's version (a hash of the
// painters' sources, made by the build). A file that is short, of another version or size, or
// whose checksum does not match is painted again and replaced, never used.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Brimly::Content::PaintCache {

// Where the files go; an empty path (the default) keeps nothing (the browser: its data folder
// is localStorage; `brimly sim`, which never draws, paints no picture anyway).
void UseFolder(const std::filesystem::path& folder);
std::filesystem::path Folder();
// A folder whose `paint-cache/` the build filled (`brimly paint`, beside the program): read
// when the data folder holds no good file, checked as strictly, never written. Empty: none.
void UseShipped(const std::filesystem::path& folder);

// The bytes of the picture `name` (width x height x 4, RGBA rows from the bottom): from the
// cache, or the shipped files, or from `paint`, then written to the cache.
std::vector<std::uint8_t> Picture(const std::string& name, int width, int height,
                                  const std::function<std::vector<std::uint8_t>()>& paint);
// The `samples` 16-bit samples of the sound `name`: from the cache, or from `paint`, then
// written to it.
std::vector<std::int16_t> Sound(const std::string& name, std::size_t samples,
                                const std::function<std::vector<std::int16_t>()>& paint);

// Files that could not be written so far (each costs a repaint at a later start).
std::size_t WriteFailures();

// The painter's version the files are keyed by.
const char* PainterVersion();

}  // namespace Brimly::Content::PaintCache
