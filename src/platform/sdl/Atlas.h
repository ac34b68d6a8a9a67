// Atlas: one RGBA page that a frame's small pictures (icons, panels, the hand), the glyph pages
// and a block of white share, so that the UI, the glass and the liquid all sample one texture
// and a frame batches into a few draws. Pure C++: the renderer uploads the rows it changed.
//
// Pictures keep being painted (and cached) as before; the atlas copies their pixels when it
// first meets them or their version moves, so nothing of it outlives the run.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/sdl/Batch.h"

class Texture2D;

namespace Brimly::Sdl {

class FontLibrary;

class Atlas {
  public:
    static constexpr int kWidth = 2048;
    static constexpr int kMaxHeight = 2048;
    // A picture wider or taller than this keeps a texture of its own (the backdrops).
    static constexpr int kLargest = 1024;
    // A picture drawn at less than this part of its size samples a copy made at the size it is
    // drawn (each texel the mean of what it covers), so an icon on a small screen is as smooth
    // as its glyphs rather than every other texel of the large one.
    static constexpr float kShrinkBelow = 0.75f;

    Atlas();

    // Moves the runs of `batch` that sample nothing, a picture of `pictures` or a glyph page of
    // `fonts` onto the atlas: their texture coordinates are rewritten into it and their key
    // becomes Kind::Atlas. A run whose texture finds no room keeps its own. `skip[r]` true
    // leaves run r alone.
    void Gather(Batch& batch, const std::vector<std::shared_ptr<const Texture2D>>& pictures,
                const FontLibrary* fonts, const std::vector<char>& skip);

    int width() const { return kWidth; }
    int height() const { return height_; }
    // Rows from the top that hold something; those below are blank and never sampled.
    int rowsWritten() const { return written_; }
    // Top row first, width x height x 4.
    const std::vector<std::uint8_t>& rgba() const { return rgba_; }
    // The texels written since the last call: columns [left, right) of rows [from, to); false
    // when none.
    bool TakeChanged(int& left, int& from, int& right, int& to);
    // Texture coordinates of the white that untextured shapes sample: one texel, so that SDL's
    // software renderer, which copies a picture's upright rectangle, fills a plain one as before.
    float whiteU() const { return 4.0f / static_cast<float>(kWidth); }
    float whiteV() const { return 4.0f / static_cast<float>(height_); }

  private:
    struct Entry {
        int x = 0, y = 0, w = 0, h = 0;  // the picture's own texels, padding outside
        std::uint64_t version = 0;
        std::weak_ptr<const Texture2D> source;
        int rowsFinal = 0;  // a glyph page's rows above this are copied and no longer change
    };
    // The picture at `w` x `h` texels (its own size, or smaller).
    const Entry* PictureEntry(const std::shared_ptr<const Texture2D>& picture, int w, int h);
    const Entry* PageEntry(const FontLibrary& fonts, int page);
    bool Reserve(int w, int h, int& x, int& y);
    void Reset();
    void Grow(int rows);
    void Changed(int left, int from, int right, int to);

    int height_ = 0;
    int written_ = 0;
    std::vector<std::uint8_t> rgba_;
    int penX_ = 0, penY_ = 0, shelf_ = 0;
    std::map<std::tuple<const Texture2D*, int, int>, Entry> pictures_;
    std::unordered_map<int, Entry> pages_;
    int changedFrom_ = 0, changedTo_ = 0, changedLeft_ = 0, changedRight_ = 0;
};

}  // namespace Brimly::Sdl
