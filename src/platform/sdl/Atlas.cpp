// Shelf packing, picture copies with their edges repeated, and the rewrite of a frame's runs.
#include "platform/sdl/Atlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/render/Texture2D.h"
#include "platform/sdl/TextLayout.h"

namespace Brimly::Sdl {

namespace {

// Texels repeated round a picture, so filtering at its edge reads the edge, as a texture of
// its own clamps.
constexpr int kPad = 2;
// The white block in the corner.
constexpr int kWhite = 8;

// A texel coordinate close to a whole one is taken as whole, so SDL's software renderer, which
// truncates them, lands on the texel the picture meant.
float Snap(float t) {
    const float r = std::round(t);
    return std::abs(t - r) < 1e-3f ? r : t;
}

// The size the run draws its picture at: by its largest scale (pixels per texel) over its
// triangles, so nothing drawn is blurred; the picture's own size unless that is well below it.
void DrawnSize(const Batch& batch, const Run& run, const Texture2D& picture, int& w, int& h) {
    const auto& v = batch.vertices();
    const auto& idx = batch.indices();
    w = picture.width();
    h = picture.height();
    const float texels = static_cast<float>(w) * static_cast<float>(h);
    float most = 0.0f;
    for (int i = run.firstIndex; i + 2 < run.firstIndex + run.indexCount; i += 3) {
        const Vertex& a = v[static_cast<std::size_t>(idx[static_cast<std::size_t>(i)])];
        const Vertex& b = v[static_cast<std::size_t>(idx[static_cast<std::size_t>(i) + 1])];
        const Vertex& c = v[static_cast<std::size_t>(idx[static_cast<std::size_t>(i) + 2])];
        const float pixels = std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
        const float uv = std::abs((b.u - a.u) * (c.v - a.v) - (c.u - a.u) * (b.v - a.v)) * texels;
        if (uv > 1e-3f) most = std::max(most, pixels / uv);
    }
    const float scale = std::sqrt(most);
    if (scale <= 0.0f || scale >= Atlas::kShrinkBelow) return;
    w = std::max(2, static_cast<int>(std::ceil(static_cast<float>(w) * scale)));
    h = std::max(2, static_cast<int>(std::ceil(static_cast<float>(h) * scale)));
}

}  // namespace

Atlas::Atlas() {
    Reset();
}

void Atlas::Reset() {
    pictures_.clear();
    pages_.clear();
    if (height_ == 0) {
        height_ = 256;
        rgba_.assign(static_cast<std::size_t>(kWidth) * static_cast<std::size_t>(height_) * 4, 0);
    }
    for (int y = 0; y < kWhite; ++y) {
        std::uint8_t* row = &rgba_[static_cast<std::size_t>(y) * kWidth * 4];
        std::memset(row, 255, kWhite * 4);
    }
    penX_ = kWhite;
    penY_ = 0;
    shelf_ = kWhite;
    written_ = std::max(written_, kWhite);
    Changed(0, 0, kWidth, written_);
}

void Atlas::Changed(int left, int from, int right, int to) {
    if (changedFrom_ >= changedTo_) {
        changedLeft_ = left;
        changedFrom_ = from;
        changedRight_ = right;
        changedTo_ = to;
        return;
    }
    changedLeft_ = std::min(changedLeft_, left);
    changedFrom_ = std::min(changedFrom_, from);
    changedRight_ = std::max(changedRight_, right);
    changedTo_ = std::max(changedTo_, to);
}

bool Atlas::TakeChanged(int& left, int& from, int& right, int& to) {
    if (changedFrom_ >= changedTo_) return false;
    left = changedLeft_;
    from = changedFrom_;
    right = changedRight_;
    to = changedTo_;
    changedFrom_ = changedTo_ = changedLeft_ = changedRight_ = 0;
    return true;
}

// Grown by rows written, not by rows reserved: a glyph page holds a whole page's place from
// its first glyphs, and the texture (made, cleared and uploaded whole when the atlas grows)
// then carries only the rows in use. Heights stay powers of two, so a texel's coordinate
// divides and multiplies back exactly whatever the height.
void Atlas::Grow(int rows) {
    written_ = std::max(written_, std::min(rows, kMaxHeight));
    int h = height_;
    while (h < rows) h *= 2;
    if (h == height_) return;
    rgba_.resize(static_cast<std::size_t>(kWidth) * static_cast<std::size_t>(h) * 4, 0);
    height_ = h;
    Changed(0, 0, kWidth, written_);
}

bool Atlas::Reserve(int w, int h, int& x, int& y) {
    if (w > kWidth || h > kMaxHeight) return false;
    if (penX_ + w > kWidth) {
        penY_ += shelf_;
        penX_ = 0;
        shelf_ = 0;
    }
    if (penY_ + h > kMaxHeight) return false;
    x = penX_;
    y = penY_;
    penX_ += w;
    shelf_ = std::max(shelf_, h);
    return true;
}

namespace {

// The picture's pixels at w x h, top row first: each texel the mean of the source texels its
// area covers (in part at its edges), weighted by alpha so that a clear texel lends no colour.
std::vector<std::uint8_t> Shrunk(const Texture2D& picture, int w, int h) {
    const int pw = picture.width(), ph = picture.height();
    const float fx = static_cast<float>(pw) / static_cast<float>(w),
                fy = static_cast<float>(ph) / static_cast<float>(h);
    const auto& px = picture.rgba();
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        const float y0 = static_cast<float>(y) * fy, y1 = y0 + fy;
        for (int x = 0; x < w; ++x) {
            const float x0 = static_cast<float>(x) * fx, x1 = x0 + fx;
            float r = 0, g = 0, b = 0, a = 0, n = 0;
            for (int sy = static_cast<int>(y0); sy < std::min(ph, static_cast<int>(std::ceil(y1)));
                 ++sy) {
                const float wy =
                    std::min(y1, static_cast<float>(sy + 1)) - std::max(y0, static_cast<float>(sy));
                for (int sx = static_cast<int>(x0);
                     sx < std::min(pw, static_cast<int>(std::ceil(x1))); ++sx) {
                    const float wx = std::min(x1, static_cast<float>(sx + 1)) -
                                     std::max(x0, static_cast<float>(sx));
                    // Rows go up in a Texture2D.
                    const std::uint8_t* p =
                        &px[(static_cast<std::size_t>(ph - 1 - sy) * pw + sx) * 4];
                    const float k = wx * wy, pa = p[3] * k;
                    r += p[0] * pa, g += p[1] * pa, b += p[2] * pa, a += pa, n += k;
                }
            }
            std::uint8_t* o = &out[(static_cast<std::size_t>(y) * w + x) * 4];
            if (a > 0) {
                o[0] = static_cast<std::uint8_t>(std::lround(std::min(255.0f, r / a)));
                o[1] = static_cast<std::uint8_t>(std::lround(std::min(255.0f, g / a)));
                o[2] = static_cast<std::uint8_t>(std::lround(std::min(255.0f, b / a)));
            }
            o[3] = static_cast<std::uint8_t>(std::lround(std::min(255.0f, n > 0 ? a / n : 0.0f)));
        }
    }
    return out;
}

}  // namespace

const Atlas::Entry* Atlas::PictureEntry(const std::shared_ptr<const Texture2D>& picture, int w,
                                        int h) {
    if (picture->width() > kLargest || picture->height() > kLargest) return nullptr;
    const auto key = std::make_tuple(picture.get(), w, h);
    auto found = pictures_.find(key);
    if (found != pictures_.end()) {
        Entry& e = found->second;
        if (!e.source.expired() && e.source.lock() == picture && e.version == picture->version())
            return &e;
        if (e.source.expired() || e.source.lock() != picture) {
            pictures_.erase(found);  // another picture at a freed one's address: a place of its own
            found = pictures_.end();
        }
    }
    std::vector<std::uint8_t> shrunk;
    const std::uint8_t* top = nullptr;  // rows top first, or null: the picture's own, bottom first
    if (w != picture->width() || h != picture->height()) {
        shrunk = Shrunk(*picture, w, h);
        top = shrunk.data();
    }
    Entry* e = nullptr;
    if (found != pictures_.end()) {
        e = &found->second;
    } else {
        int x = 0, y = 0;
        if (!Reserve(w + 2 * kPad, h + 2 * kPad, x, y)) return nullptr;
        e = &pictures_[key];
        e->x = x + kPad;
        e->y = y + kPad;
        e->w = w;
        e->h = h;
        e->source = picture;
    }
    Grow(e->y + h + kPad);
    // The edges are repeated outward.
    const auto& px = picture->rgba();
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    for (int r = -kPad; r < h + kPad; ++r) {
        const int at = std::clamp(r, 0, h - 1);
        std::uint8_t* out =
            &rgba_[(static_cast<std::size_t>(e->y + r) * kWidth + static_cast<std::size_t>(e->x)) *
                   4];
        const std::uint8_t* in = top ? top + static_cast<std::size_t>(at) * row
                                     : &px[static_cast<std::size_t>(h - 1 - at) * row];
        std::memcpy(out, in, row);
        for (int k = 1; k <= kPad; ++k) {
            std::memcpy(out - k * 4, in, 4);
            std::memcpy(out + row + static_cast<std::size_t>(k - 1) * 4, in + row - 4, 4);
        }
    }
    e->version = picture->version();
    Changed(e->x - kPad, e->y - kPad, e->x + w + kPad, e->y + h + kPad);
    return e;
}

const Atlas::Entry* Atlas::PageEntry(const FontLibrary& fonts, int page) {
    if (page < 0 || page >= fonts.PageCount()) return nullptr;
    const AtlasPage& p = fonts.Page(page);
    auto found = pages_.find(page);
    if (found != pages_.end() && found->second.version == p.version) return &found->second;
    Entry* e = nullptr;
    if (found != pages_.end()) {
        e = &found->second;
    } else {
        int x = 0, y = 0;
        if (!Reserve(p.width, p.height, x, y)) return nullptr;
        e = &pages_[page];
        e->x = x;
        e->y = y;
        e->w = p.width;
        e->h = p.height;
    }
    // Only the rows glyphs were added to since the last copy.
    int from = 0, to = 0;
    RowsToCopy(p, e->rowsFinal, from, to);
    if (to > from) Grow(e->y + to);
    for (int r = from; r < to; ++r)
        WhiteRow(
            p, r,
            &rgba_[(static_cast<std::size_t>(e->y + r) * kWidth + static_cast<std::size_t>(e->x)) *
                   4]);
    e->version = p.version;
    if (to > from) Changed(e->x, e->y + from, e->x + p.width, e->y + to);
    return e;
}

void Atlas::Gather(Batch& batch, const std::vector<std::shared_ptr<const Texture2D>>& pictures,
                   const FontLibrary* fonts, const std::vector<char>& skip) {
    auto& runs = batch.mutableRuns();
    std::vector<const Entry*> entries(runs.size(), nullptr);
    std::vector<char> take(runs.size(), 0);
    // Places for every texture of the frame; when the atlas is full, it starts again empty once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool full = false;
        for (std::size_t r = 0; r < runs.size(); ++r) {
            take[r] = 0;
            entries[r] = nullptr;
            if (r < skip.size() && skip[r]) continue;
            const TextureKey& key = runs[r].texture;
            switch (key.kind) {
                case TextureKey::Kind::None:
                    take[r] = 1;
                    break;
                case TextureKey::Kind::Picture:
                    for (const auto& p : pictures) {
                        if (p.get() != key.picture) continue;
                        if (p->width() > kLargest || p->height() > kLargest) break;
                        int w = 0, h = 0;
                        DrawnSize(batch, runs[r], *p, w, h);
                        entries[r] = PictureEntry(p, w, h);
                        full = full || !entries[r];
                        break;
                    }
                    break;
                case TextureKey::Kind::Glyphs:
                    if (fonts) {
                        entries[r] = PageEntry(*fonts, key.page);
                        full = full || !entries[r];
                    }
                    break;
                case TextureKey::Kind::Atlas:
                    break;
            }
            if (entries[r]) take[r] = 1;
        }
        if (!full || attempt == 1) break;
        Reset();
    }
    // Entries are settled now (a later place never moves an earlier one), so map the vertices.
    auto& vertices = batch.mutableVertices();
    const auto& indices = batch.indices();
    std::vector<char> mapped(vertices.size(), 0);
    const float W = static_cast<float>(kWidth), H = static_cast<float>(height_);
    for (std::size_t r = 0; r < runs.size(); ++r) {
        if (!take[r]) continue;
        const Entry* e = entries[r];
        for (int i = runs[r].firstIndex; i < runs[r].firstIndex + runs[r].indexCount; ++i) {
            const auto k = static_cast<std::size_t>(indices[static_cast<std::size_t>(i)]);
            if (mapped[k]) continue;
            mapped[k] = 1;
            Vertex& v = vertices[k];
            if (!e) {
                v.u = whiteU();
                v.v = whiteV();
                continue;
            }
            v.u = (static_cast<float>(e->x) + Snap(v.u * static_cast<float>(e->w))) / W;
            v.v = (static_cast<float>(e->y) + Snap(v.v * static_cast<float>(e->h))) / H;
        }
        runs[r].texture = {TextureKey::Kind::Atlas, nullptr, 0};
    }
}

}  // namespace Brimly::Sdl
