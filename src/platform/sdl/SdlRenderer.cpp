// Texture cache and geometry submission of the SDL renderer.
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/engine/base/Debug.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/sdl/TextLayout.h"

namespace Brimly::Sdl {

// Has the SceneDrawer turn a draw list into one vertex and index batch, then walks the batch's
// runs and hands each to SDL. Texture() resolves a run's key on the way, and PictureTexture or
// GlyphTexture creates or refreshes the cached SDL texture at that moment, so uploads happen
// between draw calls. The drawer's Build has to come first, since the clear colour, the runs and
// the picture list are read after it. Vertices go to SDL by pointer cast without conversion, which
// is what these asserts protect.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex), "Vertex must have SDL_Vertex's layout");
static_assert(offsetof(Vertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord));

namespace {

std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(v <= 0.0f ? 0 : v >= 1.0f ? 255 : v * 255.0f + 0.5f);
}

SDL_Texture* MakeTexture(SDL_Renderer* r, int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) {
        Debug::LogError(std::string("render: cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

// A 64-bit running hash, fed a word at a time.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h = (h ^ v) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

using Area = SdlRenderer::Area;

bool Overlap(const Area& a, const Area& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

Area Union(const Area& a, const Area& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Few rectangles: each costs a pass over the list. Rectangles that overlap, or whose union
// wastes little, become one; past `most`, the pair whose union wastes least.
void Coalesce(std::vector<Area>& areas, std::size_t most) {
    constexpr long long kSlack = 48 * 48;
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < areas.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < areas.size() && !merged; ++j) {
                const Area u = Union(areas[i], areas[j]);
                if (Overlap(areas[i], areas[j]) ||
                    u.pixels() <= areas[i].pixels() + areas[j].pixels() + kSlack) {
                    areas[i] = u;
                    areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
            }
    }
    while (areas.size() > most) {
        std::size_t bi = 0, bj = 1;
        long long best = -1;
        for (std::size_t i = 0; i < areas.size(); ++i)
            for (std::size_t j = i + 1; j < areas.size(); ++j) {
                const long long waste =
                    Union(areas[i], areas[j]).pixels() - areas[i].pixels() - areas[j].pixels();
                if (best < 0 || waste < best) {
                    best = waste;
                    bi = i;
                    bj = j;
                }
            }
        areas[bi] = Union(areas[bi], areas[bj]);
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(bj));
    }
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, FontLibrary* fonts)
    : renderer_(renderer), fonts_(fonts), drawer_(fonts) {
    // The software renderer draws into a surface that keeps its pixels between frames; an
    // accelerated one keeps the picture in a target texture (its back buffer does not last).
    SDL_RendererInfo info{};
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
        kind_.name = info.name ? info.name : "";
        kind_.software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        kind_.targets = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
        drawer_.softwareRaster(kind_.software);
        if (kind_.software)
            keep_ = Keep::Output;
        else if (kind_.targets)
            keep_ = Keep::Target;
    }
}

SdlRenderer::~SdlRenderer() {
    for (auto& [key, c] : pictures_)
        if (c.texture) SDL_DestroyTexture(c.texture);
    for (auto& [key, c] : glyphs_)
        if (c.texture) SDL_DestroyTexture(c.texture);
    if (target_) SDL_DestroyTexture(target_);
    if (atlasTexture_) SDL_DestroyTexture(atlasTexture_);
    for (auto& [key, e] : scaled_) SDL_DestroyTexture(e.texture);
    for (auto& [key, e] : keptAreas_)
        if (e.texture) SDL_DestroyTexture(e.texture);
}

int SdlRenderer::DrawFrame() {
    DrawList::Build(list_);
    return Draw(list_);
}

int SdlRenderer::Draw(const DrawList& list) {
    drawer_.Build(list, batch_);
    Describe(now_, std::max(list.screenWidth, 0), std::max(list.screenHeight, 0));
    FindPlainPictures(nullptr);
    GatherAtlas(nullptr);
    drawCalls_ = 0;
    DrawWhole();
    // What the kept picture holds is no longer known.
    whole_ = true;
    return drawCalls_;
}

void SdlRenderer::DrawWhole() {
    const Color bg = drawer_.clearColor();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
    SDL_RenderClear(renderer_);
    Submit(nullptr);
}

bool SdlRenderer::Update() {
    DrawList::Build(list_);
    return Update(list_);
}

bool SdlRenderer::Update(const DrawList& list) {
    drawer_.Build(list, batch_);
    const Color bg = drawer_.clearColor();
    const int w = std::max(list.screenWidth, 0), h = std::max(list.screenHeight, 0);
    Describe(now_, w, h);
    bool whole = whole_ || w != width_ || h != height_ || !(bg == background_);
    if (keep_ == Keep::Target && (!target_ || whole)) {
        whole = true;
        if (!KeepTarget(w, h)) keep_ = Keep::Nothing;
    }
    redrawn_.clear();
    drawCalls_ = 0;
    if (!whole) {
        Changes(redrawn_);
        if (redrawn_.empty()) {
            std::swap(last_, now_);
            return false;
        }
        Coalesce(redrawn_, 3);
        long long pixels = 0;
        for (const Area& a : redrawn_) pixels += a.pixels();
        // Without a kept picture, or when most of it changed, the whole frame is cheaper.
        whole = keep_ == Keep::Nothing || 2 * pixels >= static_cast<long long>(w) * h;
    }
    if (whole) redrawn_.assign(1, Area{0, 0, w, h});
    FindPlainPictures(whole ? nullptr : &redrawn_);
    GatherAtlas(whole ? nullptr : &redrawn_);
    if (keep_ == Keep::Target) SDL_SetRenderTarget(renderer_, target_);
    if (whole) {
        DrawWhole();
    } else {
        for (const Area& a : redrawn_) {
            const std::uint64_t key = keep_ == Keep::Output ? AreaKey(a) : 0;
            if (key && DrawKept(a, key)) continue;
            DrawClipped(a);
            if (key) KeepArea(a, key);
        }
    }
    if (keep_ == Keep::Target) SDL_SetRenderTarget(renderer_, nullptr);
    width_ = w;
    height_ = h;
    background_ = bg;
    whole_ = false;
    std::swap(last_, now_);
    return true;
}

void SdlRenderer::KeepOutput() {
    if (target_) SDL_DestroyTexture(target_);
    target_ = nullptr;
    keep_ = Keep::Output;
    whole_ = true;
}

void SdlRenderer::TargetsLost() {
    for (auto& [key, e] : scaled_) SDL_DestroyTexture(e.texture);
    scaled_.clear();
    for (auto& [key, e] : keptAreas_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    keptAreas_.clear();
    keptPixels_ = 0;
    whole_ = true;
}

void SdlRenderer::Show() {
    if (keep_ != Keep::Target || !target_) return;
    SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
    ++drawCalls_;
}

bool SdlRenderer::KeepTarget(int w, int h) {
    if (target_) {
        int tw = 0, th = 0;
        SDL_QueryTexture(target_, nullptr, nullptr, &tw, &th);
        if (tw == w && th == h) return true;
        SDL_DestroyTexture(target_);
        target_ = nullptr;
    }
    if (w <= 0 || h <= 0) return false;
    target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target_) {
        Debug::LogError(std::string("render: no target texture (") + SDL_GetError() +
                        "); every changed frame is drawn whole");
        return false;
    }
    SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(target_, SDL_ScaleModeNearest);
    return true;
}

// A picture by identity and version, a glyph page by number and version.
std::uint64_t SdlRenderer::TextureId(const TextureKey& key) {
    switch (key.kind) {
        case TextureKey::Kind::None:
        case TextureKey::Kind::Atlas:  // only after the things are described
            return 0;
        case TextureKey::Kind::Glyphs: {
            const std::uint64_t version = fonts_ && key.page >= 0 && key.page < fonts_->PageCount()
                                              ? fonts_->Page(key.page).version
                                              : 0;
            return Mix(static_cast<std::uint64_t>(key.page) + 1, version);
        }
        case TextureKey::Kind::Picture:
            for (const auto& p : drawer_.pictures()) {
                if (p.get() != key.picture) continue;
                Identity& id = identities_[p.get()];
                if (id.source.expired() || id.source.lock() != p) {
                    id.source = p;
                    id.serial = ++serials_;
                }
                return Mix(id.serial, p->version());
            }
            return 0;
    }
    return 0;
}

void SdlRenderer::Describe(std::vector<Drawn>& out, int width, int height) {
    out.clear();
    screenPixels_ = static_cast<float>(width) * static_cast<float>(height);
    screenWidth_ = static_cast<float>(width);
    screenHeight_ = static_cast<float>(height);
    if (identities_.size() > 256)
        std::erase_if(identities_, [](const auto& e) { return e.second.source.expired(); });
    const auto& vertices = batch_.vertices();
    const auto& indices = batch_.indices();
    const auto& runs = batch_.runs();
    std::vector<ItemStart> starts = batch_.items();
    if (starts.empty() || starts.front().firstIndex > 0 || starts.front().firstVertex > 0)
        starts.insert(starts.begin(), ItemStart{});
    std::size_t run = 0;
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const int fi = starts[k].firstIndex;
        const int fe =
            k + 1 < starts.size() ? starts[k + 1].firstIndex : static_cast<int>(indices.size());
        const int fv = starts[k].firstVertex;
        const int ve =
            k + 1 < starts.size() ? starts[k + 1].firstVertex : static_cast<int>(vertices.size());
        if (fe <= fi || ve <= fv) continue;
        ItemMemo* memo = starts[k].memo;
        std::uint64_t h = 0x243F6A8885A308D3ull;
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        if (memo && memo->known) {
            h = memo->shape;
            x0 = memo->x0, y0 = memo->y0, x1 = memo->x1, y1 = memo->y1;
        }
        for (int i = fv; i < ve && !(memo && memo->known); ++i) {
            const Vertex& v = vertices[static_cast<std::size_t>(i)];
            std::uint32_t word[5];
            static_assert(sizeof(Vertex) == sizeof(word));
            std::memcpy(word, &v, sizeof(word));
            h = Mix(h, word[0] | static_cast<std::uint64_t>(word[1]) << 32);
            h = Mix(h, word[2] | static_cast<std::uint64_t>(word[3]) << 32);
            h = Mix(h, word[4]);
            x0 = std::min(x0, v.x);
            y0 = std::min(y0, v.y);
            x1 = std::max(x1, v.x);
            y1 = std::max(y1, v.y);
        }
        if (!(memo && memo->known)) {
            for (int i = fi; i < fe; ++i)
                h = Mix(h, static_cast<std::uint64_t>(indices[static_cast<std::size_t>(i)] - fv));
            if (memo) *memo = {true, h, x0, y0, x1, y1};
        }
        while (run < runs.size() && runs[run].firstIndex + runs[run].indexCount <= fi) ++run;
        for (std::size_t r = run; r < runs.size() && runs[r].firstIndex < fe; ++r) {
            if (runs[r].indexCount == 0) continue;
            h = Mix(h, static_cast<std::uint64_t>(std::max(runs[r].firstIndex, fi) - fi));
            h = Mix(h, static_cast<std::uint64_t>(runs[r].texture.kind));
            h = Mix(h, TextureId(runs[r].texture));
        }
        // A pixel round the vertices for the rasteriser's rounding.
        Area box;
        box.x = std::max(0, static_cast<int>(std::floor(x0)) - 1);
        box.y = std::max(0, static_cast<int>(std::floor(y0)) - 1);
        const int right = std::min(width, static_cast<int>(std::ceil(x1)) + 1);
        const int bottom = std::min(height, static_cast<int>(std::ceil(y1)) + 1);
        box.w = right - box.x;
        box.h = bottom - box.y;
        if (box.w <= 0 || box.h <= 0) continue;  // off the target: nothing to draw
        out.push_back({h, box, fi, fe});
    }
}

// The rectangles to redraw: things new or changed (where they are now), gone or changed (where
// they were), and those drawn in another order than before relative to the things that stay.
void SdlRenderer::Changes(std::vector<Area>& out) {
    sorted_.clear();
    for (std::size_t i = 0; i < last_.size(); ++i)
        sorted_.emplace_back(last_[i].hash, static_cast<int>(i));
    std::sort(sorted_.begin(), sorted_.end());
    matched_.assign(last_.size(), 0);
    int latest = -1;
    for (const Drawn& d : now_) {
        auto at = std::lower_bound(sorted_.begin(), sorted_.end(), std::make_pair(d.hash, -1));
        int pick = -1;
        for (auto it = at; it != sorted_.end() && it->first == d.hash; ++it) {
            if (matched_[static_cast<std::size_t>(it->second)]) continue;
            if (pick < 0) pick = it->second;
            if (it->second > latest) {
                pick = it->second;
                break;
            }
        }
        if (pick < 0) {
            out.push_back(d.box);
            continue;
        }
        matched_[static_cast<std::size_t>(pick)] = 1;
        if (pick < latest)
            out.push_back(d.box);
        else
            latest = pick;
    }
    for (std::size_t i = 0; i < last_.size(); ++i)
        if (!matched_[i]) out.push_back(last_[i].box);
}

// Whether the first thing drawn into `area` is an opaque plain picture over all of it (the
// backdrop): the background under it would be overwritten, pixel for pixel.
bool SdlRenderer::Covered(const Area& area) const {
    for (const Drawn& d : now_) {
        if (!Overlap(d.box, area)) continue;
        for (const Plain& p : plains_)
            if (p.from == d.firstIndex && p.to == d.endIndex)
                return p.dst.x <= area.x && p.dst.y <= area.y &&
                       p.dst.x + p.dst.w >= area.x + area.w && p.dst.y + p.dst.h >= area.y + area.h;
        return false;
    }
    return false;
}

// The whole list cut to `area`: the background, then every thing that reaches into it, in
// order, one call per run of one texture.
void SdlRenderer::DrawClipped(const Area& area) {
    const SDL_Rect clip{area.x, area.y, area.w, area.h};
    SDL_RenderSetClipRect(renderer_, &clip);
    if (!Covered(area)) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        const Color bg = drawer_.clearColor();
        SDL_SetRenderDrawColor(renderer_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
        SDL_RenderFillRect(renderer_, &clip);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    Submit(&area);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// What `area` shows, as a hash of everything drawn into it: each thing's own hash and box, or
// for a thing that is one scaled copy, the copy (its corners' fractions do not reach the
// pixels). 0 when it cannot be kept.
std::uint64_t SdlRenderer::AreaKey(const Area& area) const {
    if (!kind_.software || !kind_.targets) return 0;
    const Color bg = drawer_.clearColor();
    std::uint64_t h = Mix(0x6b657074ull, static_cast<std::uint64_t>(area.x) << 32 |
                                             static_cast<std::uint32_t>(area.y));
    h = Mix(h, static_cast<std::uint64_t>(area.w) << 32 | static_cast<std::uint32_t>(area.h));
    h = Mix(h, static_cast<std::uint64_t>(Byte(bg.r)) << 16 | Byte(bg.g) << 8 | Byte(bg.b));
    h = Mix(h, static_cast<std::uint64_t>(screenPixels_));
    std::size_t copy = 0;
    for (const Drawn& d : now_) {
        if (!Overlap(d.box, area)) continue;
        while (copy < copies_.size() && copies_[copy].from < d.firstIndex) ++copy;
        if (copy < copies_.size() && copies_[copy].from == d.firstIndex &&
            d.endIndex - d.firstIndex == copies_[copy].count) {
            const Copy& c = copies_[copy];
            h = Mix(h, c.picture);
            h = Mix(
                h, static_cast<std::uint64_t>(c.dst.x) << 32 | static_cast<std::uint32_t>(c.dst.y));
            std::uint32_t tint = 0;
            std::memcpy(&tint, c.tint, sizeof(tint));
            h = Mix(h, tint);
            continue;
        }
        h = Mix(h, d.hash);
        h = Mix(h, static_cast<std::uint64_t>(d.box.x) << 32 | static_cast<std::uint32_t>(d.box.y));
        h = Mix(h, static_cast<std::uint64_t>(d.box.w) << 32 | static_cast<std::uint32_t>(d.box.h));
    }
    return h | 1;
}

bool SdlRenderer::DrawKept(const Area& area, std::uint64_t key) {
    auto found = keptAreas_.find(key);
    if (found == keptAreas_.end() || !found->second.texture) return false;
    found->second.used = frame_;
    const SDL_Rect dst{area.x, area.y, area.w, area.h};
    SDL_RenderCopy(renderer_, found->second.texture, nullptr, &dst);
    ++drawCalls_;
    return true;
}

// The first time a picture is seen only its key is noted: most frames (a pour) never come back.
void SdlRenderer::KeepArea(const Area& area, std::uint64_t key) {
    constexpr long long kMostPixels = 8ll << 20;
    constexpr std::uint64_t kUnused = 600;  // frames
    if (keptAreas_.size() >= 4096 || keptPixels_ + area.pixels() > kMostPixels)
        std::erase_if(keptAreas_, [&](auto& e) {
            if (frame_ - e.second.used < kUnused) return false;
            if (e.second.texture) SDL_DestroyTexture(e.second.texture);
            keptPixels_ -= e.second.pixels;
            return true;
        });
    auto [at, added] = keptAreas_.try_emplace(key);
    at->second.used = frame_;
    if (added || at->second.texture || keptPixels_ + area.pixels() > kMostPixels) return;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(area.pixels()) * 4);
    const SDL_Rect rect{area.x, area.y, area.w, area.h};
    if (SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             area.w * 4) != 0)
        return;
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STATIC, area.w, area.h);
    if (!t) return;
    SDL_UpdateTexture(t, nullptr, pixels.data(), area.w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    at->second.texture = t;
    at->second.pixels = area.pixels();
    keptPixels_ += area.pixels();
}

// The drawn things in order (only those reaching into `area` when given, and of those only the
// triangles that do: the software rasteriser sets each one up, and blends it through a surface
// of its own, before it clips), one call per run of one texture; a plain picture rectangle is
// a copy of its picture scaled once to its size.
void SdlRenderer::Submit(const Area* area) {
    clippedIndices_.clear();
    ops_.clear();
    const auto& indices = batch_.indices();
    const auto& runs = batch_.runs();
    const auto& vertices = batch_.vertices();
    float left = -1e30f, top = -1e30f, right = 1e30f, bottom = 1e30f;
    if (area) {
        left = static_cast<float>(area->x) - 1.0f;
        top = static_cast<float>(area->y) - 1.0f;
        right = static_cast<float>(area->x + area->w) + 1.0f;
        bottom = static_cast<float>(area->y + area->h) + 1.0f;
    }
    std::size_t run = 0, plain = 0, copy = 0;
    for (const Drawn& d : now_) {
        if (area && !Overlap(d.box, *area)) continue;
        while (run < runs.size() && runs[run].firstIndex + runs[run].indexCount <= d.firstIndex)
            ++run;
        for (std::size_t r = run; r < runs.size() && runs[r].firstIndex < d.endIndex; ++r) {
            const int from = std::max(runs[r].firstIndex, d.firstIndex);
            const int to = std::min(runs[r].firstIndex + runs[r].indexCount, d.endIndex);
            if (to <= from) continue;
            while (plain < plains_.size() && plains_[plain].from < from) ++plain;
            if (plain < plains_.size() && plains_[plain].from == from && plains_[plain].to == to) {
                Op op;
                op.copy = plains_[plain].texture;
                op.dst = plains_[plain].dst;
                ops_.push_back(op);
                continue;
            }
            for (int i = from; i + 2 < to; i += 3) {
                while (copy < copies_.size() && copies_[copy].from < i) ++copy;
                if (copy < copies_.size() && copies_[copy].from == i &&
                    i + copies_[copy].count <= to) {
                    const Copy& c = copies_[copy];
                    if (!area || Overlap(c.dst, *area)) {
                        Op op;
                        op.copy = c.texture;
                        op.dst = c.dst;
                        std::copy(std::begin(c.tint), std::end(c.tint), op.tint);
                        ops_.push_back(op);
                    }
                    i += c.count - 3;
                    continue;
                }
                const Vertex& a =
                    vertices[static_cast<std::size_t>(indices[static_cast<std::size_t>(i)])];
                const Vertex& b =
                    vertices[static_cast<std::size_t>(indices[static_cast<std::size_t>(i) + 1])];
                const Vertex& c =
                    vertices[static_cast<std::size_t>(indices[static_cast<std::size_t>(i) + 2])];
                if (area &&
                    (std::max({a.x, b.x, c.x}) < left || std::min({a.x, b.x, c.x}) > right ||
                     std::max({a.y, b.y, c.y}) < top || std::min({a.y, b.y, c.y}) > bottom))
                    continue;
                if (ops_.empty() || ops_.back().copy || !(ops_.back().key == runs[r].texture)) {
                    Op op;
                    op.key = runs[r].texture;
                    op.first = static_cast<int>(clippedIndices_.size());
                    ops_.push_back(op);
                }
                clippedIndices_.insert(clippedIndices_.end(), indices.begin() + i,
                                       indices.begin() + i + 3);
                ops_.back().count += 3;
            }
        }
    }
    const auto* sdlVertices = reinterpret_cast<const SDL_Vertex*>(vertices.data());
    const int vertexCount = static_cast<int>(vertices.size());
    for (const Op& op : ops_) {
        if (op.copy) {
            const SDL_Rect dst{op.dst.x, op.dst.y, op.dst.w, op.dst.h};
            SDL_SetTextureColorMod(op.copy, op.tint[0], op.tint[1], op.tint[2]);
            SDL_SetTextureAlphaMod(op.copy, op.tint[3]);
            SDL_RenderCopy(renderer_, op.copy, nullptr, &dst);
            ++drawCalls_;
            continue;
        }
        if (op.count == 0) continue;
        SDL_Texture* texture = Texture(op.key);
        if (op.key.kind != TextureKey::Kind::None && !texture) continue;
        SDL_RenderGeometry(renderer_, texture, sdlVertices, vertexCount,
                           clippedIndices_.data() + op.first, op.count);
        ++drawCalls_;
    }
}

// Finds the plain picture rectangles of the batch (an opaque picture on an axis-aligned
// rectangle of whole pixels, uncoloured, its picture coordinates following the rectangle) and
// gives each a copy of its picture scaled to its size, made once: a full-screen backdrop is
// then a plain copy of pixels, and a part of it the same pixels as the whole. Only the drawn
// things that reach into `areas` (all when none) are looked at: the rest is not drawn.
void SdlRenderer::FindPlainPictures(const std::vector<Area>* areas) {
    plains_.clear();
    copies_.clear();
    ++frame_;
    const auto& runs = batch_.runs();
    std::size_t run = 0;
    for (const Drawn& d : now_) {
        if (areas && std::none_of(areas->begin(), areas->end(),
                                  [&](const Area& a) { return Overlap(a, d.box); }))
            continue;
        while (run < runs.size() && runs[run].firstIndex + runs[run].indexCount <= d.firstIndex)
            ++run;
        for (std::size_t r = run; r < runs.size() && runs[r].firstIndex < d.endIndex; ++r) {
            if (runs[r].texture.kind != TextureKey::Kind::Picture) continue;
            const int from = std::max(runs[r].firstIndex, d.firstIndex);
            const int to = std::min(runs[r].firstIndex + runs[r].indexCount, d.endIndex);
            if (to - from < 6) continue;
            std::shared_ptr<const Texture2D> picture;
            for (const auto& p : drawer_.pictures())
                if (p.get() == runs[r].texture.picture) picture = p;
            if (!picture) continue;
            if (!PlainAt(from, to, picture, runs[r].texture) && kind_.software && kind_.targets)
                FindCopies(from, to, picture, runs[r].texture);
        }
    }
    // Copies not used for a while go.
    std::erase_if(scaled_, [&](auto& e) {
        if (frame_ - e.second.used < 600) return false;
        SDL_DestroyTexture(e.second.texture);
        return true;
    });
}

// Whether batch indices [from, to) of one picture are a plain picture rectangle; if so it is
// added to plains_.
bool SdlRenderer::PlainAt(int from, int to, const std::shared_ptr<const Texture2D>& picture,
                          const TextureKey& key) {
    const auto& indices = batch_.indices();
    const auto& vertices = batch_.vertices();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    bool white = true;
    for (int i = from; i < to; ++i) {
        const Vertex& v = vertices[static_cast<std::size_t>(indices[static_cast<std::size_t>(i)])];
        x0 = std::min(x0, v.x);
        y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x);
        y1 = std::max(y1, v.y);
        white = white && v.r == 255 && v.g == 255 && v.b == 255 && v.a == 255;
    }
    auto whole = [](float f) { return std::abs(f - std::round(f)) < 1e-3f; };
    if (!white || !whole(x0) || !whole(y0) || !whole(x1) || !whole(y1) || x1 - x0 < 64 ||
        y1 - y0 < 64)
        return false;
    // The picture coordinates as a straight function of the position, and triangles that
    // cover the rectangle exactly.
    const Vertex* lo = nullptr;
    const Vertex* hi = nullptr;
    double covered = 0.0;
    for (int i = from; i < to; ++i) {
        const Vertex& v = vertices[static_cast<std::size_t>(indices[static_cast<std::size_t>(i)])];
        if (v.x == x0 && v.y == y0) lo = &v;
        if (v.x == x1 && v.y == y1) hi = &v;
    }
    if (!lo || !hi) return false;
    const float su = (hi->u - lo->u) / (x1 - x0), sv = (hi->v - lo->v) / (y1 - y0);
    bool straight = su > 0.0f && sv > 0.0f;
    for (int i = from; i + 2 < to && straight; i += 3) {
        const Vertex* t[3];
        for (int k = 0; k < 3; ++k) {
            t[k] = &vertices[static_cast<std::size_t>(indices[static_cast<std::size_t>(i + k)])];
            straight = straight && std::abs(lo->u + (t[k]->x - x0) * su - t[k]->u) < 1e-4f &&
                       std::abs(lo->v + (t[k]->y - y0) * sv - t[k]->v) < 1e-4f;
        }
        covered += std::abs((t[1]->x - t[0]->x) * (t[2]->y - t[0]->y) -
                            (t[2]->x - t[0]->x) * (t[1]->y - t[0]->y)) *
                   0.5;
    }
    const double area = static_cast<double>(x1 - x0) * static_cast<double>(y1 - y0);
    if (!straight || std::abs(covered - area) > 1e-3 * area) return false;
    Plain p;
    p.from = from;
    p.to = to;
    p.dst = {static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
             static_cast<int>(std::lround(x1 - x0)), static_cast<int>(std::lround(y1 - y0))};
    p.texture = Scaled(picture, key, from, to, p.dst);
    if (!p.texture) return false;
    plains_.push_back(p);
    return true;
}

// The fans of four triangles in batch indices [from, to) of one picture that cover an
// axis-aligned rectangle in one colour, the picture's whole texels following it unturned and
// unmirrored: each becomes a copy of that part of the picture at the rectangle's size.
void SdlRenderer::FindCopies(int from, int to, const std::shared_ptr<const Texture2D>& picture,
                             const TextureKey& key) {
    const auto& indices = batch_.indices();
    const auto& vertices = batch_.vertices();
    const float tw = static_cast<float>(picture->width()),
                th = static_cast<float>(picture->height());
    auto near = [](float a, float b) { return std::abs(a - b) < 1e-3f; };
    auto whole = [&](float f) { return near(f, std::round(f)); };
    // The fan from index i as an upright rectangle in one colour whose picture coordinates
    // follow it: its top left and bottom right corners and its colour.
    // `cut`: the fan is a tile of a larger quad, whose picture coordinates were worked out on
    // its cuts (a rounding apart along an edge).
    const auto rect = [&](int i, const Vertex*& lo, const Vertex*& hi, const Vertex*& centre,
                          bool cut) {
        const int* k = &indices[static_cast<std::size_t>(i)];
        // centre, a, b | centre, b, c | centre, c, d | centre, d, a
        if (k[3] != k[0] || k[6] != k[0] || k[9] != k[0] || k[4] != k[2] || k[7] != k[5] ||
            k[10] != k[8] || k[11] != k[1])
            return false;
        const Vertex* c[4] = {
            &vertices[static_cast<std::size_t>(k[1])], &vertices[static_cast<std::size_t>(k[2])],
            &vertices[static_cast<std::size_t>(k[5])], &vertices[static_cast<std::size_t>(k[8])]};
        centre = &vertices[static_cast<std::size_t>(k[0])];
        lo = hi = c[0];
        for (const Vertex* v : c) {
            if (v->x + v->y < lo->x + lo->y) lo = v;
            if (v->x + v->y > hi->x + hi->y) hi = v;
        }
        bool ok = hi->u > lo->u && hi->v > lo->v;
        for (const Vertex* v : c) {
            const bool left = near(v->x, lo->x), top = near(v->y, lo->y);
            ok = ok && (left || near(v->x, hi->x)) && (top || near(v->y, hi->y)) &&
                 (cut ? std::abs(v->u - (left ? lo->u : hi->u)) * tw < 1e-2f
                      : v->u == (left ? lo->u : hi->u)) &&
                 (cut ? std::abs(v->v - (top ? lo->v : hi->v)) * th < 1e-2f
                      : v->v == (top ? lo->v : hi->v)) &&
                 v->r == centre->r && v->g == centre->g && v->b == centre->b && v->a == centre->a;
        }
        return ok;
    };
    // A large quad cut into tiles: one copy when the tiles make one such rectangle.
    const auto tiled = [&](const Vertex*& lo, const Vertex*& hi, const Vertex*& centre) {
        if (to - from <= kCopyIndices || (to - from) % kCopyIndices != 0) return false;
        struct Piece {
            const Vertex *lo, *hi;
        };
        std::vector<Piece> pieces;
        for (int i = from; i < to; i += kCopyIndices) {
            const Vertex *l = nullptr, *h = nullptr, *c = nullptr;
            if (!rect(i, l, h, c, true)) return false;
            if (!pieces.empty() &&
                (c->r != centre->r || c->g != centre->g || c->b != centre->b || c->a != centre->a))
                return false;
            if (pieces.empty()) centre = c;
            pieces.push_back({l, h});
            if (pieces.size() == 1 || l->x + l->y < lo->x + lo->y) lo = l;
            if (pieces.size() == 1 || h->x + h->y > hi->x + hi->y) hi = h;
        }
        const float su = (hi->u - lo->u) / (hi->x - lo->x), sv = (hi->v - lo->v) / (hi->y - lo->y);
        double covered = 0.0;
        for (const Piece& q : pieces) {
            if (q.lo->x < lo->x - 1e-3f || q.lo->y < lo->y - 1e-3f || q.hi->x > hi->x + 1e-3f ||
                q.hi->y > hi->y + 1e-3f)
                return false;
            for (const Vertex* v : {q.lo, q.hi})
                if (std::abs(lo->u + (v->x - lo->x) * su - v->u) * tw > 1e-2f ||
                    std::abs(lo->v + (v->y - lo->y) * sv - v->v) * th > 1e-2f)
                    return false;
            covered += static_cast<double>(q.hi->x - q.lo->x) * (q.hi->y - q.lo->y);
        }
        const double area = static_cast<double>(hi->x - lo->x) * (hi->y - lo->y);
        return std::abs(covered - area) <= 1e-3 * area;
    };
    for (int i = from; i + kCopyIndices <= to; i += 3) {
        const Vertex *lo = nullptr, *hi = nullptr, *centre = nullptr;
        int count = kCopyIndices;
        if (i == from && tiled(lo, hi, centre))
            count = to - from;
        else if (!rect(i, lo, hi, centre, false))
            continue;
        // Small ones (icons, the pieces of a panel) cost little either way, and each copy is a
        // call of its own.
        if ((hi->x - lo->x) * (hi->y - lo->y) < kCopyShare * screenPixels_) continue;
        // Corners in pixels and texels. A side cut by the screen's edge (the picture past it)
        // goes on to the picture's edge off the screen, where the copy is clipped.
        float x0 = lo->x, y0 = lo->y, x1 = hi->x, y1 = hi->y;
        float u0 = lo->u * tw, v0 = lo->v * th, u1 = hi->u * tw, v1 = hi->v * th;
        const float du = (u1 - u0) / (x1 - x0), dv = (v1 - v0) / (y1 - y0);
        if (!whole(u0) && near(x0, 0.0f)) x0 -= u0 / du, u0 = 0.0f;
        if (!whole(v0) && near(y0, 0.0f)) y0 -= v0 / dv, v0 = 0.0f;
        if (!whole(u1) && near(x1, screenWidth_)) x1 += (tw - u1) / du, u1 = tw;
        if (!whole(v1) && near(y1, screenHeight_)) y1 += (th - v1) / dv, v1 = th;
        if (!whole(u0) || !whole(v0) || !whole(u1) || !whole(v1)) continue;
        const int sx = static_cast<int>(std::lround(u0)), sy = static_cast<int>(std::lround(v0));
        const Area src{sx, sy, static_cast<int>(std::lround(u1)) - sx,
                       static_cast<int>(std::lround(v1)) - sy};
        // The pixels the triangles would fill: SDL's software renderer drops the fractions of
        // their corners, and so of the pieces round this one (a sliced card's sides), which
        // must end where the copy starts (rounded, one could stop a column short of it).
        const int x = static_cast<int>(std::floor(x0)), y = static_cast<int>(std::floor(y0));
        const Area dst{x, y, static_cast<int>(std::floor(x1)) - x,
                       static_cast<int>(std::floor(y1)) - y};
        if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
        Copy copy;
        copy.from = i;
        copy.count = count;
        copy.dst = dst;
        copy.texture = Part(picture, key, src, dst);
        copy.picture =
            Mix(Mix(Mix(TextureId(key), static_cast<std::uint64_t>(src.x) << 32 |
                                            static_cast<std::uint32_t>(src.y)),
                    static_cast<std::uint64_t>(src.w) << 32 | static_cast<std::uint32_t>(src.h)),
                static_cast<std::uint64_t>(dst.w) << 32 | static_cast<std::uint32_t>(dst.h));
        if (!copy.texture) continue;
        copy.tint[0] = centre->r;
        copy.tint[1] = centre->g;
        copy.tint[2] = centre->b;
        copy.tint[3] = centre->a;
        copies_.push_back(copy);
        i += count - 3;
    }
}

// The copy kept as `id`; when there is none, a target texture of w x h that `paint(t)` draws
// (the renderer drawing into it meanwhile), kept from now on and sampled texel for pixel.
template <class Paint>
SDL_Texture* SdlRenderer::KeptCopy(std::uint64_t id, int w, int h, Paint&& paint) {
    auto found = scaled_.find(id);
    if (found != scaled_.end()) {
        found->second.used = frame_;
        return found->second.texture;
    }
    if (!kind_.targets) return nullptr;
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) return nullptr;
    SDL_Texture* was = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, t);
    paint(t);
    SDL_SetRenderTarget(renderer_, was);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    scaled_[id] = {t, frame_};
    return t;
}

// The texels `src` of a picture scaled (by SDL's linear stretch, once, unclipped) to the size
// of `dst`, kept like the scaled backdrops.
SDL_Texture* SdlRenderer::Part(const std::shared_ptr<const Texture2D>& picture,
                               const TextureKey& key, const Area& src, const Area& dst) {
    SDL_Texture* source = PictureTexture(picture);
    if (!source) return nullptr;
    std::uint64_t id =
        Mix(Mix(TextureId(key), 0x70617274ull),
            static_cast<std::uint64_t>(src.x) << 32 | static_cast<std::uint32_t>(src.y));
    id = Mix(id, static_cast<std::uint64_t>(src.w) << 32 | static_cast<std::uint32_t>(src.h));
    id = Mix(id, static_cast<std::uint64_t>(dst.w) << 32 | static_cast<std::uint32_t>(dst.h));
    return KeptCopy(id, dst.w, dst.h, [&](SDL_Texture* t) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        SDL_GetTextureBlendMode(source, &mode);
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(source, 255, 255, 255);
        SDL_SetTextureAlphaMod(source, 255);
        const SDL_Rect from{src.x, src.y, src.w, src.h};
        SDL_RenderCopy(renderer_, source, &from, nullptr);
        SDL_SetTextureBlendMode(source, mode);
        SDL_SetTextureBlendMode(t, mode);
    });
}

// The rectangle's own triangles drawn once into a texture of its size: the same pixels as
// drawing them in place, kept.
SDL_Texture* SdlRenderer::Scaled(const std::shared_ptr<const Texture2D>& picture,
                                 const TextureKey& key, int from, int to, const Area& dst) {
    SDL_Texture* source = PictureTexture(picture);
    if (!source || !opaque_.contains(source)) return nullptr;
    const auto& indices = batch_.indices();
    const auto& vertices = batch_.vertices();
    scratch_.clear();
    std::uint64_t id = Mix(TextureId(key), static_cast<std::uint64_t>(dst.w) << 32 |
                                               static_cast<std::uint32_t>(dst.h));
    for (int i = from; i < to; ++i) {
        Vertex v = vertices[static_cast<std::size_t>(indices[static_cast<std::size_t>(i)])];
        v.x -= static_cast<float>(dst.x);
        v.y -= static_cast<float>(dst.y);
        std::uint32_t word[5];
        std::memcpy(word, &v, sizeof(word));
        id = Mix(id, word[0] | static_cast<std::uint64_t>(word[1]) << 32);
        id = Mix(id, word[3] | static_cast<std::uint64_t>(word[4]) << 32);
        scratch_.push_back(v);
    }
    return KeptCopy(id, dst.w, dst.h, [&](SDL_Texture* t) {
        const Color bg = drawer_.clearColor();
        SDL_SetRenderDrawColor(renderer_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
        SDL_RenderClear(renderer_);
        SDL_RenderGeometry(renderer_, source, reinterpret_cast<const SDL_Vertex*>(scratch_.data()),
                           static_cast<int>(scratch_.size()), nullptr, 0);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    });
}

// Onto the atlas goes everything but the plain picture rectangles, which are copies of their
// own. The frame is described first, by what it shows, so where the atlas put a picture does
// not count as a change.
void SdlRenderer::GatherAtlas(const std::vector<Area>* areas) {
    const auto& runs = batch_.runs();
    // On a partial redraw only the runs of the things that reach into it are drawn: the others
    // are left as they are (unmapped, and none of their pictures copied in).
    keepOwn_.assign(runs.size(), areas ? 1 : 0);
    if (areas) {
        std::size_t run = 0;
        for (const Drawn& d : now_) {
            if (std::none_of(areas->begin(), areas->end(),
                             [&](const Area& a) { return Overlap(a, d.box); }))
                continue;
            while (run < runs.size() && runs[run].firstIndex + runs[run].indexCount <= d.firstIndex)
                ++run;
            for (std::size_t k = run; k < runs.size() && runs[k].firstIndex < d.endIndex; ++k)
                keepOwn_[k] = 0;
        }
    }
    std::size_t r = 0;
    for (const Plain& p : plains_) {
        while (r < runs.size() && runs[r].firstIndex + runs[r].indexCount <= p.from) ++r;
        if (r < runs.size()) keepOwn_[r] = 1;
    }
    atlas_.Gather(batch_, drawer_.pictures(), fonts_, keepOwn_);
}

SDL_Texture* SdlRenderer::AtlasTexture() {
    if (atlasTexture_ && atlasHeight_ != atlas_.height()) {
        SDL_DestroyTexture(atlasTexture_);
        atlasTexture_ = nullptr;
    }
    int left = 0, from = 0, right = 0, to = 0;
    const bool changed = atlas_.TakeChanged(left, from, right, to);
    if (!atlasTexture_) {
        atlasTexture_ = MakeTexture(renderer_, atlas_.width(), atlas_.height());
        if (!atlasTexture_) return nullptr;
        atlasHeight_ = atlas_.height();
        // Only the rows in use: the blank ones below are never sampled.
        left = from = 0;
        right = atlas_.width();
        to = atlas_.rowsWritten();
    } else if (!changed) {
        return atlasTexture_;
    }
    // Only the texels written: a picture new to the atlas (the pulsing hand at a size not met
    // before) is a small upload, not the whole width of its rows.
    const SDL_Rect part{left, from, right - left, to - from};
    SDL_UpdateTexture(atlasTexture_, &part,
                      &atlas_.rgba()[(static_cast<std::size_t>(from) * atlas_.width() +
                                      static_cast<std::size_t>(left)) *
                                     4],
                      atlas_.width() * 4);
    ++uploads_;
    return atlasTexture_;
}

SDL_Texture* SdlRenderer::Texture(const TextureKey& key) {
    switch (key.kind) {
        case TextureKey::Kind::None:
            return nullptr;
        case TextureKey::Kind::Atlas:
            return AtlasTexture();
        case TextureKey::Kind::Glyphs:
            return GlyphTexture(key.page);
        case TextureKey::Kind::Picture:
            for (const auto& p : drawer_.pictures())
                if (p.get() == key.picture) return PictureTexture(p);
            return nullptr;
    }
    return nullptr;
}

// Rows go up in a Texture2D and down in SDL: flipped on upload, so v = 0 is the top row.
SDL_Texture* SdlRenderer::PictureTexture(const std::shared_ptr<const Texture2D>& picture) {
    Cached& c = pictures_[picture.get()];
    const bool same = !c.source.expired() && c.source.lock() == picture;
    if (same && c.version == picture->version() && c.texture) return c.texture;
    if (c.texture && !same) {
        opaque_.erase(c.texture);
        SDL_DestroyTexture(c.texture);
        c.texture = nullptr;
    }
    const int w = picture->width(), h = picture->height();
    if (!c.texture) c.texture = MakeTexture(renderer_, w, h);
    if (!c.texture) return nullptr;
    const auto& px = picture->rgba();
    std::vector<std::uint8_t> rgba(px.size());
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(&rgba[static_cast<std::size_t>(h - 1 - y) * row],
                    &px[static_cast<std::size_t>(y) * row], row);
    SDL_UpdateTexture(c.texture, nullptr, rgba.data(), w * 4);
    // An opaque picture (the backdrop) needs no blending, which the software renderer skips.
    bool opaque = true;
    for (std::size_t i = 3; i < rgba.size() && opaque; i += 4) opaque = rgba[i] == 255;
    SDL_SetTextureBlendMode(c.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (opaque)
        opaque_.insert(c.texture);
    else
        opaque_.erase(c.texture);
    c.source = picture;
    c.version = picture->version();
    ++uploads_;
    return c.texture;
}

SDL_Texture* SdlRenderer::GlyphTexture(int page) {
    if (!fonts_ || page < 0 || page >= fonts_->PageCount()) return nullptr;
    const AtlasPage& atlas = fonts_->Page(page);
    Cached& c = glyphs_[page];
    if (c.texture && c.version == atlas.version) return c.texture;
    if (!c.texture) {
        c.texture = MakeTexture(renderer_, atlas.width, atlas.height);
        c.rowsFinal = 0;
    }
    if (!c.texture) return nullptr;
    // Only the rows glyphs were added to since the last upload.
    int y0 = 0, y1 = 0;
    RowsToCopy(atlas, c.rowsFinal, y0, y1);
    if (y1 > y0) {
        const std::size_t row = static_cast<std::size_t>(atlas.width) * 4;
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(y1 - y0) * row);
        for (int r = y0; r < y1; ++r)
            WhiteRow(atlas, r, &rgba[static_cast<std::size_t>(r - y0) * row]);
        const SDL_Rect rows{0, y0, atlas.width, y1 - y0};
        SDL_UpdateTexture(c.texture, &rows, rgba.data(), atlas.width * 4);
    }
    c.version = atlas.version;
    ++uploads_;
    return c.texture;
}

}  // namespace Brimly::Sdl
