// The shapes of the game's pictures: the glass, the liquid cut level by its surface, corks,
// particles and the UI graphics, built in local units and mapped to target pixels.
#include "platform/sdl/SceneDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/render/LineRenderer.h"
#include "platform/engine/render/LiquidRenderer.h"
#include "platform/engine/render/LiquidSymbols.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/ParticleSystemRenderer.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/RectTransform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/sdl/Raster.h"
#include "platform/sdl/TextLayout.h"

namespace Brimly::Sdl {

namespace {

constexpr float kPi = Mathf::PI;
// Pixels: the smallest drop that shows a symbol legibly.
constexpr float kSymbolDropRadius = 7.0f;
// World units: the same on a bigger picture, a third of the liquid's width.
constexpr float kSymbolDropUnits = 0.13f;

Color WithAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}

// The alpha passes through unchanged; factors above 1 brighten until a channel reaches 1.
Color Shade(Color c, float f) {
    return {std::clamp(c.r * f, 0.0f, 1.0f), std::clamp(c.g * f, 0.0f, 1.0f),
            std::clamp(c.b * f, 0.0f, 1.0f), c.a};
}

// Pixels per local unit of a mapping (its mean scale).
float Scale(const Affine2D& m) {
    // A mirrored mapping has a negative determinant, hence the abs. Scales of 4 and 9 along the
    // axes give 6.
    return std::sqrt(std::abs(m.Determinant()));
}

// A glass's outline, y up, counter-clockwise from the top left: straight walls and a round
// bottom, `inset` inside the outer edge.
std::vector<Vector2> TubeOutline(Vector2 size, float inset) {
    // The round bottom's centre sits half a width above the lowest point, and the inset comes off
    // the radius, so walls and bottom move in alike while the mouth stays at full height. For a
    // size of 1 by 4 and inset 0.05, the radius is 0.45, the centre is at y -1.5 and the lowest
    // point at -1.95.
    const float half = size.x * 0.5f;
    const float r = half - inset;
    const Vector2 centre(0.0f, -size.y * 0.5f + half);
    std::vector<Vector2> out{{-r, size.y * 0.5f}};
    Poly::Arc(out, centre, r, kPi, 2.0f * kPi, 20);
    out.emplace_back(r, size.y * 0.5f);
    return out;
}

// The point where a ray from `p` (inside the unit square or on its edge) along `d` leaves it.
Vector2 ExitUnitSquare(Vector2 p, Vector2 d) {
    // The nearest side ahead wins. A direction almost parallel to a side skips that side, which
    // avoids dividing by nearly zero. From (0.5, 0.5) along (1, 0), t is 0.5 and the exit is (1,
    // 0.5).
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1.0f - p.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -p.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1.0f - p.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -p.y / d.y);
    return p + d * t;
}

float UnitsPerSpritePixel(const Image& image, const Sprite& sprite) {
    // Holds when the image has no canvas or the root canvas has no scaler. A reference of 100 and
    // a sprite of 50 pixels per unit give 2 units for each sprite pixel.
    float reference = 100.0f;
    if (Canvas* c = image.canvas())
        if (auto* scaler = c->rootCanvas()->gameObject()->GetComponent<CanvasScaler>())
            reference = scaler->referencePixelsPerUnit();
    return reference / sprite.pixelsPerUnit();
}

// Stops along one axis of a sliced picture: the borders keep their size unless together they
// are longer than the element, when they shrink alike.
void SliceStops(float from, float length, float a, float b, float (&out)[4]) {
    // Borders of 20 and 20 on a length of 100 give stops 0, 20, 80, 100. On a length of 30 they
    // shrink by 0.75 to 0, 15, 15, 30, and the middle is empty.
    const float f = a + b > length && a + b > 0.0f ? length / (a + b) : 1.0f;
    out[0] = from;
    out[1] = from + a * f;
    out[2] = from + length - b * f;
    out[3] = from + length;
}

}  // namespace

void SceneDrawer::Map(const Affine2D& m, std::vector<Vector2>& points) const {
    for (Vector2& p : points) p = Target(m.Apply(p));
}

// Takes the points by value because Map rewrites them in place. It draws with whatever the batch
// was last told to use, so a caller drawing into the frame picks plain colour first.
void SceneDrawer::Fill(const Affine2D& m, std::vector<Vector2> local, Color color) {
    if (color.a <= 0.0f) return;
    Map(m, local);
    batch_->FillConvex(local, color);
}

// The batch's key carries a bare pointer, so the owners are kept here: pictures_ for the frame,
// and picked_ for the fragment being recorded, which may be copied in later frames without coming
// through here.
void SceneDrawer::Picture(const std::shared_ptr<const Texture2D>& texture) {
    if (std::find(pictures_.begin(), pictures_.end(), texture) == pictures_.end())
        pictures_.push_back(texture);
    if (picked_ && std::find(picked_->begin(), picked_->end(), texture) == picked_->end())
        picked_->push_back(texture);
    batch_->Use({TextureKey::Kind::Picture, texture.get(), 0});
}

// Lists the world camera by camera and then the canvas, so the UI lies on top. batch_ points to
// the caller's batch during this call only; the drawing methods rely on it.
void SceneDrawer::Build(const DrawList& list, Batch& batch) {
    batch_ = &batch;
    batch.Clear();
    // For SDL's software renderer the shapes' insides sit on the whole pixels it puts them on.
    batch.snapToPixels(softwareRaster_);
    // The scratch batch follows the same rule, so a glass drawn into a picture falls on the same
    // pixels as one drawn in place.
    scratch_.snapToPixels(softwareRaster_);
    batch.clip(
        Rect(0, 0, static_cast<float>(list.screenWidth), static_cast<float>(list.screenHeight)));
    pictures_.clear();
    height_ = static_cast<float>(list.screenHeight);
    width_ = static_cast<float>(list.screenWidth);
    // The first camera's background clears the whole frame; with no camera it is black.
    clear_ = list.cameras.empty() ? Color::black() : list.cameras.front().background;
    copied_ = drawn_ = 0;
    // KeyOf fills key_ while the arguments are worked out, before Drawn starts, and Drawn uses it
    // before the next thing overwrites it. Keep the two together.
    for (const CameraDrawList& view : list.cameras)
        for (const WorldDrawItem& item : view.items)
            Drawn(item.renderer, KeyOf(item), [&] { DrawItem(item, view); });
    for (const Canvas::DrawItem& ui : list.canvas)
        Drawn(ui.graphic, KeyOf(*ui.graphic), [&] { DrawGraphic(*ui.graphic); });
    // The fragments of things no longer drawn go (and the pictures they hold with them).
    std::erase_if(fragments_, [&](const auto& e) { return e.second.seen != frame_ + 1; });
    batch_ = nullptr;
    // Fragments drawn in this frame carry frame_ + 1. Raising the counter before the sweep above
    // would make every fragment look unused and drop it.
    ++frame_;
    // A picture a kept fragment still draws is in use, however long ago it was looked up: a
    // still tube copied frame after frame never looks it up again.
    const auto held = [](const Glass& g) { return g.picture.use_count() > 1; };
    std::erase_if(glass_,
                  [&](const auto& e) { return frame_ - e.second.used > 120 && !held(e.second); });
    // A glass that changes size every frame (a pulse) leaves a picture a frame: the oldest go.
    while (glass_.size() > 48) {
        // Looks for the longest unused picture that nothing else holds. pictures_ still owns this
        // frame's, so a glass drawn just now cannot go.
        auto oldest = glass_.end();
        for (auto it = glass_.begin(); it != glass_.end(); ++it)
            if (!held(it->second) &&
                (oldest == glass_.end() || it->second.used < oldest->second.used))
                oldest = it;
        // With every picture in use there is nothing to drop; without this exit the loop would not
        // end, so the store may stay above its limit.
        if (oldest == glass_.end()) break;
        glass_.erase(oldest);
    }
}

namespace {

// A drawn thing's inputs as words, compared exactly (no hash that two inputs could share).
struct Words {
    std::vector<std::uint32_t>& out;
    Words& operator<<(float f) {
        // Floats are compared by their bits: 0 and -0 count as different, which costs no more than
        // a redraw, and a NaN equals itself where a float comparison would say otherwise.
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        out.push_back(bits);
        return *this;
    }
    Words& operator<<(int i) {
        out.push_back(static_cast<std::uint32_t>(i));
        return *this;
    }
    Words& operator<<(bool b) { return *this << static_cast<int>(b); }
    Words& operator<<(const void* p) {
        // A pointer takes two words on each platform. It is widened before the shift, because
        // shifting a 32-bit value by 32 is undefined.
        const auto v = reinterpret_cast<std::uintptr_t>(p);
        out.push_back(static_cast<std::uint32_t>(v));
        out.push_back(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v) >> 32));
        return *this;
    }
    Words& operator<<(Vector2 v) { return *this << v.x << v.y; }
    Words& operator<<(Color c) { return *this << c.r << c.g << c.b << c.a; }
    Words& operator<<(Rect r) { return *this << r.x << r.y << r.width << r.height; }
    Words& operator<<(const Affine2D& m) { return *this << m.origin << m.x << m.y; }
    Words& operator<<(const std::string& text) {
        *this << static_cast<int>(text.size());
        // The length goes in first so that neighbouring inputs cannot run into each other. The
        // last word is padded with zeros: "hello" gives its length and two words, the second
        // holding the o.
        for (std::size_t i = 0; i < text.size(); i += 4) {
            std::uint32_t w = 0;
            std::memcpy(&w, text.data() + i, std::min<std::size_t>(4, text.size() - i));
            out.push_back(w);
        }
        return *this;
    }
    // The size matters because texture coordinates are divided by it. The pixels are not part of
    // the key, since a fragment stores triangles and not the picture's content.
    Words& operator<<(const Texture2D* t) {
        *this << static_cast<const void*>(t);
        return t ? *this << t->width() << t->height() : *this;
    }
    // A leading 0 or 1 tells no sprite from a sprite. The values that shape the triangles are
    // written rather than the sprite's own address, so an equal sprite object gives an equal key.
    Words& operator<<(const Sprite* s) {
        if (!s) return *this << 0;
        return *this << 1 << s->texture().get() << s->rect() << s->pivot() << s->pixelsPerUnit()
                     << s->border().left << s->border().right << s->border().top
                     << s->border().bottom;
    }
};

}  // namespace

// Fills key_ with what the item's drawing depends on and answers whether it may be copied. An
// input that a draw method starts to read must be added here as well, or a change in it would
// leave the old triangles on the screen.
bool SceneDrawer::KeyOf(const WorldDrawItem& item) {
    key_.clear();
    Words w{key_};
    w << static_cast<int>(item.kind) << width_ << height_ << item.toScreen << item.color;
    switch (item.kind) {
        case WorldDrawItem::Kind::Sprite: {
            const SpriteRenderer& r = *item.sprite();
            w << r.sprite().get() << r.flipX() << r.flipY();
            return true;
        }
        case WorldDrawItem::Kind::Mesh:
            // The last two choose between a glass as a picture and as shapes, and how that picture
            // is composited, so switching either must redraw.
            w << static_cast<int>(item.mesh()->shape()) << item.mesh()->size() << pictureGlass_
              << softwareRaster_;
            return true;
        case WorldDrawItem::Kind::Liquid: {
            const LiquidRenderer& l = *item.liquid();
            // These are the values as drawn at this moment, so a liquid that sways or fills gets a
            // new key while a resting one keeps its own.
            w << l.size() << l.headroom() << l.PlaneNormal() << l.level() << l.drawnFoamThickness()
              << l.showSymbols();
            for (const auto& layer : l.drawnLayers())
                w << layer.color << layer.murkiness << layer.bottom << layer.top << layer.symbol;
            return true;
        }
        case WorldDrawItem::Kind::Particles:
        // Particles and lines have no usable key: Drawn builds them anew each frame and stores
        // nothing for them.
        case WorldDrawItem::Kind::Line:
            return false;
    }
    return false;
}

// The same contract as for world items. Images start with a 1 and texts with a 2 after the screen
// size, so the two kinds cannot be taken for each other.
bool SceneDrawer::KeyOf(const Graphic& graphic) {
    key_.clear();
    Words w{key_};
    w << width_ << height_;
    if (auto* image = dynamic_cast<const Image*>(&graphic)) {
        const RectTransform* rt = image->rectTransform();
        w << 1 << image->drawColor() << (rt != nullptr);
        if (rt) {
            w << rt->rect();
            // The corners carry the effect of parents and canvas, which the element's own
            // rectangle does not show.
            for (const Vector3& c : rt->GetWorldCorners()) w << c.x << c.y;
        }
        const Sprite* sprite = image->sprite().get();
        w << sprite << static_cast<int>(image->type()) << image->fillAmount() << image->fillOrigin()
          << static_cast<int>(image->fillMethod()) << image->fillClockwise();
        // Only sliced and tiled pictures size their borders by it.
        if (sprite && (image->type() == Image::Type::Sliced || image->type() == Image::Type::Tiled))
            w << UnitsPerSpritePixel(*image, *sprite);
        return true;
    }
    if (auto* text = dynamic_cast<const Text*>(&graphic)) {
        const RectTransform* rt = text->rectTransform();
        w << 2 << text->text() << (rt != nullptr) << static_cast<const void*>(fonts_);
        // DrawText draws nothing without a rectangle, so the short key is enough.
        if (!rt) return true;
        const auto corners = rt->GetWorldCorners();
        // Top left and bottom right are the two corners DrawText reads.
        w << corners[1].x << corners[1].y << corners[3].x << corners[3].y;
        const TextSettings s = TextSettings::From(*text);
        w << s.font << s.fontSize << static_cast<int>(s.fontStyle) << static_cast<int>(s.alignment)
          << static_cast<int>(s.horizontalOverflow) << static_cast<int>(s.verticalOverflow)
          << s.lineSpacing << s.supportRichText << s.color;
        const Canvas* canvas = text->canvas();
        // The same fallback of 1 as in DrawText; the two must agree for the key to describe what
        // is drawn.
        w << (canvas ? canvas->scaleFactor() : 1.0f);
        return true;
    }
    return true;  // another kind of graphic draws nothing
}

// Runs draw, or copies the triangles it made last time. The thing's address finds its fragment,
// and key_ must equal the stored key word for word for a copy. A changed thing is drawn straight
// into the batch, and its new stretch is then cut out and stored.
template <typename Draw>
void SceneDrawer::Drawn(const void* thing, bool keyed, Draw&& draw) {
    Batch& batch = *batch_;
    if (!keyed || !copyUnchanged_) {
        batch.BeginItem();
        draw();
        ++drawn_;
        return;
    }
    auto [at, fresh] = fragments_.try_emplace(thing);
    Fragment& f = at->second;
    // The fragment already belongs to the first view of this frame. Recording a second mapping
    // into it would make the two views overwrite each other and neither would ever be copied.
    if (!fresh && f.seen == frame_ + 1) {  // a second time this frame (another camera)
        batch.BeginItem();
        draw();
        ++drawn_;
        return;
    }
    // Set before either way out below, so a copied fragment survives the sweep at the end of Build
    // just as a redrawn one does.
    f.seen = frame_ + 1;
    batch.BeginItem(&f.memo);
    // A new fragment has an empty key and so falls through to the drawing.
    if (f.key == key_ && !f.key.empty()) {
        // draw is not run for a copy, so Picture is not either; the textures have to be entered in
        // the frame's list here.
        for (const auto& p : f.pictures)
            if (std::find(pictures_.begin(), pictures_.end(), p) == pictures_.end())
                pictures_.push_back(p);
        batch.Append(f.vertices, f.indices, f.uses);
        ++copied_;
        return;
    }
    // Where this thing's vertices and indices begin, needed to cut them out again afterwards.
    const int fv = static_cast<int>(batch.vertices().size());
    const int fi = static_cast<int>(batch.indices().size());
    // A swap keeps both buffers allocated. key_ now holds the old key, which is harmless because
    // KeyOf clears it first.
    f.key.swap(key_);
    // Emptied in place, as the batch was given its address just above.
    f.memo = {};
    f.pictures.clear();
    f.uses.clear();
    // From here until the reset below, Picture and the batch also write into the fragment. Leaving
    // either pointer set would mix the next thing's textures or marks into this one.
    picked_ = &f.pictures;
    batch.NoteUses(&f.uses);
    draw();
    batch.NoteUses(nullptr);
    picked_ = nullptr;
    // Marks and indices are stored relative to the thing's own start, so they fit wherever it
    // falls in a later batch: with fv at 400, index 403 is kept as 3.
    for (UseMark& u : f.uses) u.indices -= fi;
    f.vertices.assign(batch.vertices().begin() + fv, batch.vertices().end());
    f.indices.assign(batch.indices().begin() + fi, batch.indices().end());
    for (int& i : f.indices) i -= fv;
    ++drawn_;
}

void SceneDrawer::DrawItem(const WorldDrawItem& item, const CameraDrawList& view) {
    (void)view;
    switch (item.kind) {
        case WorldDrawItem::Kind::Mesh:
            switch (item.mesh()->shape()) {
                case MeshRenderer::Shape::Tube:
                    DrawTube(item);
                    break;
                case MeshRenderer::Shape::RoundedBox:
                    DrawBox(item, true);
                    break;
                case MeshRenderer::Shape::Box:
                    DrawBox(item, false);
                    break;
            }
            break;
        case WorldDrawItem::Kind::Liquid:
            DrawLiquid(item);
            break;
        case WorldDrawItem::Kind::Particles:
            DrawParticles(item);
            break;
        case WorldDrawItem::Kind::Line:
            DrawLine(item);
            break;
        case WorldDrawItem::Kind::Sprite:
            DrawSprite(item);
            break;
    }
}

// An upright glass is a picture of its shapes, drawn once and then copied (some seven hundred
// triangles a glass otherwise); a tilted one is drawn as shapes. Its place is kept to half a
// pixel, which no eye tells from the exact one.
void SceneDrawer::DrawTube(const WorldDrawItem& item) {
    const Affine2D& m = item.toScreen;
    // No turn, no skew and no mirroring, tested exactly: the slightest tilt takes the path of
    // shapes, since a picture is copied as an upright rectangle.
    const bool upright = m.x.y == 0.0f && m.y.x == 0.0f && m.x.x > 0.0f && m.y.y > 0.0f;
    if (!upright || item.color.a <= 0.0f || !pictureGlass_) {
        batch_->Use({});
        GlassShapes(item, m);
        return;
    }
    const Vector2 at = Target(m.origin);
    // The whole pixel gives the place and the fraction goes into the key, so a glass moved by
    // whole pixels can find the same picture: 120.25 and 135.25 both leave 0.25.
    const float px = std::floor(at.x), py = std::floor(at.y);
    const float qx = at.x - px, qy = at.y - py;
    const Vector2 size = item.mesh()->size();
    std::uint64_t key = 0;
    for (float f : {size.x, size.y, m.x.x, m.y.y, qx, qy, item.color.r, item.color.g, item.color.b,
                    item.color.a}) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        key = (key ^ bits) * 0x9E3779B97F4A7C15ull;
        key ^= key >> 29;
    }
    auto found = glass_.find(key);
    if (found == glass_.end()) {
        // The shapes where they are (the same numbers as drawn in place, so they fall on the
        // same pixels), then laid into a picture.
        Batch* target = batch_;
        // GlassShapes draws into batch_, so that pointer is turned to the scratch batch for one
        // call. It must point back before anything else is drawn.
        scratch_.Clear();
        batch_ = &scratch_;
        GlassShapes(item, m);
        batch_ = target;
        // The picture is sized by the vertices, not by the glass, because strokes and rim reach
        // past its outline.
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (const Vertex& v : scratch_.vertices()) {
            x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
            y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
        }
        const int ix = static_cast<int>(std::floor(x0)), iy = static_cast<int>(std::floor(y0));
        const int w = static_cast<int>(std::ceil(x1)) - ix,
                  h = static_cast<int>(std::ceil(y1)) - iy;
        // A picture of no size or a very large one is not made. The shapes go straight into the
        // frame, and as nothing is stored, the next drawing takes this way again.
        if (w < 1 || h < 1 || w > 1024 || h > 1024) {
            batch_->Use({});
            GlassShapes(item, m);
            return;
        }
        const std::vector<std::uint8_t> top = Composite(scratch_, ix, iy, w, h, softwareRaster_);
        // A Texture2D's rows go up.
        std::vector<std::uint8_t> rows(top.size());
        const std::size_t row = static_cast<std::size_t>(w) * 4;
        for (int y = 0; y < h; ++y)
            std::memcpy(&rows[static_cast<std::size_t>(h - 1 - y) * row],
                        &top[static_cast<std::size_t>(y) * row], row);
        auto picture = std::make_shared<Texture2D>(w, h, "Glass");
        picture->SetRgba(std::move(rows));
        // The offset is stored from the origin's whole pixel. With px 120 and the picture's left
        // edge at 95 it is -25, so the same glass at px 300 is copied to 275.
        found = glass_
                    .emplace(key, Glass{std::move(picture), ix - static_cast<int>(px),
                                        iy - static_cast<int>(py), frame_})
                    .first;
    }
    Glass& g = found->second;
    // Marks the picture as fresh for the clean-up in Build, which goes by the frame of last use.
    g.used = frame_;
    Picture(g.picture);
    const float x = px + static_cast<float>(g.x), y = py + static_cast<float>(g.y);
    // The corners are whole pixels and the size is the picture's own, so each texel lands on one
    // pixel. The tint is white because the item's colour is already in the picture.
    batch_->UprightRect(x, y, x + static_cast<float>(g.picture->width()),
                        y + static_cast<float>(g.picture->height()), {0.0f, 0.0f}, {1.0f, 1.0f},
                        Color::white());
}

// Glass drawn over its liquid: a faint tint, a dark outer line and a bright wall, a rim round
// the mouth, a highlight down the left wall and a shade down the right.
void SceneDrawer::GlassShapes(const WorldDrawItem& item, const Affine2D& m) {
    // Shapes are given as shares of the glass's width and height, so they scale with it. The order
    // matters, as each one is laid over those before.
    const Vector2 size = item.mesh()->size();
    const float px = Scale(m);
    const float w = size.x, h = size.y;
    const Color tint = item.color;
    Fill(m, TubeOutline(size, 0.02f * w), WithAlpha(tint, tint.a * 0.22f));

    std::vector<Vector2> edge = TubeOutline(size, 0.012f * w);
    Map(m, edge);
    // Stroke takes target pixels, so the outline is mapped first and the width multiplied by the
    // scale. The lower limit keeps the line visible on a small glass: width 1 at 40 pixels a unit
    // would give 1.0 and is raised to 1.2.
    batch_->Stroke(edge, std::max(1.2f, 0.025f * w * px), Color(0.05f, 0.09f, 0.16f, 0.55f), false);
    std::vector<Vector2> wall = TubeOutline(size, 0.055f * w);
    Map(m, wall);
    batch_->Stroke(wall, std::max(1.5f, 0.06f * w * px), WithAlpha(Shade(tint, 1.1f), 0.6f), false);

    // The rim reaches 0.06 of the width past each wall, and three tenths of its height stand above
    // the mouth.
    const float rimH = 0.05f * h;
    Fill(m,
         Poly::RoundedRect(Rect(-0.56f * w, h * 0.5f - rimH * 0.7f, 1.12f * w, rimH), rimH * 0.5f),
         Color(0.93f, 0.97f, 1.0f, 0.85f));
    Fill(
        m,
        Poly::RoundedRect(Rect(-0.36f * w, -0.5f * h + 0.45f * w, 0.09f * w, 0.8f * h), 0.045f * w),
        Color(1, 1, 1, 0.38f));
    Fill(m,
         Poly::RoundedRect(Rect(0.27f * w, -0.5f * h + 0.5f * w, 0.07f * w, 0.72f * h), 0.035f * w),
         Color(0.0f, 0.03f, 0.1f, 0.14f));
}

void SceneDrawer::DrawBox(const WorldDrawItem& item, bool rounded) {
    batch_->Use({});
    const Affine2D& m = item.toScreen;
    const Vector2 s = item.mesh()->size();
    const Rect r(-s.x * 0.5f, -s.y * 0.5f, s.x, s.y);
    const float radius = rounded ? 0.3f * std::min(s.x, s.y) : 0.0f;
    std::vector<Vector2> outline = Poly::RoundedRect(r, radius);
    // Lighter at the top, darker at the bottom, with a band of shine: a cork, a block.
    std::vector<Color> colors;
    // The factor runs from 0.75 at the bottom to 1.2 at the top. It reads local heights, so it has
    // to be worked out before Map turns the points into target pixels.
    for (const Vector2& p : outline)
        colors.push_back(Shade(item.color, 0.75f + 0.45f * (p.y - r.y) / s.y));
    Map(m, outline);
    batch_->FillConvex(outline, colors);
    // The shine belongs to the rounded shape alone and fades with the item's alpha.
    if (rounded)
        Fill(m,
             Poly::RoundedRect(Rect(r.x + 0.12f * s.x, r.y + 0.6f * s.y, 0.76f * s.x, 0.16f * s.y),
                               0.08f * s.y),
             Color(1, 1, 1, 0.22f * item.color.a));
}

// Each layer is the glass's inside cut by lines at right angles to the level surface's normal
// at the layer's bottom and top (LiquidRenderer::SurfaceOffset);
// the foam is one more band above the top layer. Only the column's own edges are feathered,
// so no seam shows between layers.
void SceneDrawer::DrawLiquid(const WorldDrawItem& item) {
    const LiquidRenderer& liquid = *item.liquid();
    const auto& layers = liquid.drawnLayers();
    if (layers.empty()) return;
    batch_->Use({});
    const Affine2D& m = item.toScreen;
    const Vector2 size = liquid.size();
    const Vector2 n = liquid.PlaneNormal();
    const LiquidShape shape = liquid.shape();
    // The inside of the glass, from which each band below is cut afresh.
    const std::vector<Vector2> column = shape.Inside();
    auto lineAt = [&](float fraction) { return shape.SurfaceOffset(n, fraction); };

    // Cuts a copy of the column down to the stretch between two surface lines and fills it. The
    // outer flags go through the cuts along with the points, so FillConvex still knows which edges
    // are the glass's own.
    auto band = [&](float from, bool clipBelow, float to, Color color, float shade) {
        std::vector<Vector2> pts = column;
        std::vector<bool> outer(pts.size(), true);
        outer.back() = false;  // the mouth of the column is never an edge of the liquid
        Poly::ClipHalfPlane(pts, outer, n, to);
        // Turning both the normal and the offset round keeps the other side of the line: what lies
        // above from instead of what lies below it.
        if (clipBelow) Poly::ClipHalfPlane(pts, outer, n * -1.0f, -from);
        // Fewer than three points means the cuts left no area, as for a layer with no thickness.
        if (pts.size() < 3) return;
        std::vector<Color> colors;
        colors.reserve(pts.size());
        // The sideways shading: with shade 0.22 the factor falls from 1.11 at the left wall to
        // 0.89 at the right. It uses local x and so comes before Map.
        for (const Vector2& p : pts)
            colors.push_back(Shade(color, 1.0f + shade * (0.5f - (p.x / size.x + 0.5f))));
        Map(m, pts);
        batch_->FillConvex(pts, colors, outer);
    };

    const Color murk(0.32f, 0.3f, 0.3f, 1.0f);
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const auto& l = layers[i];
        // Full murkiness goes six tenths of the way to the murk colour. The alpha is set
        // afterwards from the layer and the item, so the murk's own alpha has no say.
        Color c = Color::Lerp(l.color, murk, 0.6f * l.murkiness);
        c.a = l.color.a * item.color.a;
        // The lowest layer is not cut from below, so it fills the round bottom whatever the tilt.
        band(lineAt(l.bottom), i > 0, lineAt(l.top), c, 0.22f);
    }
    const float pixels = Scale(m);
    // The foam is at least three pixels thick. A thickness of 0.01 on a height of 4 is 0.04 units,
    // 2 pixels at 50 a unit, and becomes 0.06. The inner limit avoids dividing by a scale of zero.
    const float foam =
        std::max(liquid.drawnFoamThickness() * size.y, 3.0f / std::max(pixels, 1e-3f));
    if (liquid.drawnFoamThickness() > 0.0f) {
        Color c = Color::Lerp(layers.back().color, Color::white(), 0.55f);
        c.a = 0.95f * item.color.a;
        // The foam starts at the liquid's level and is cut below there, so it lies on the top
        // layer without covering it.
        const float top = lineAt(liquid.level());
        band(top, true, top + foam, c, 0.1f);
    }
    if (liquid.showSymbols()) DrawLayerSymbols(item);
}

void SceneDrawer::DrawLayerSymbols(const WorldDrawItem& item) {
    const LiquidRenderer& liquid = *item.liquid();
    const Affine2D& m = item.toScreen;
    const Vector2 size = liquid.size();
    const Vector2 n = liquid.PlaneNormal();
    const LiquidShape shape = liquid.shape();
    // The surface normal as a direction on the target: the mapping's offset is left out, and y is
    // turned because target rows count down. A mapping with no size gives no direction, and no
    // symbol is drawn.
    Vector2 up = m.ApplyVector(n);
    up = Vector2(up.x, -up.y);
    const float upLen = up.magnitude();
    if (upLen < 1e-6f) return;
    up = up / upLen;
    const float px = Scale(m);
    const std::vector<Vector2> column = shape.Inside();
    for (const auto& l : liquid.drawnLayers()) {
        if (LiquidSymbols::Pieces(l.symbol).empty()) continue;
        const float from = shape.SurfaceOffset(n, l.bottom), to = shape.SurfaceOffset(n, l.top);
        std::vector<Vector2> pts = column;
        std::vector<bool> flags(pts.size(), true);
        // The same two cuts as the layer's band in DrawLiquid. The flags are there because the cut
        // asks for them and are not used afterwards.
        Poly::ClipHalfPlane(pts, flags, n, to);
        Poly::ClipHalfPlane(pts, flags, n * -1.0f, -from);
        if (pts.size() < 3) continue;
        // Upright, the fixed place; tilted, the band's centre of area (inside it: the band is
        // convex), which keeps clear of the round bottom as the outline's points would not.
        Vector2 mid = LiquidSymbols::UprightCentre(size, l.bottom, l.top);
        if (std::abs(n.x) > 1e-3f) {
            mid = Vector2();
            float area = 0.0f;
            // The centre of area by the cross products of neighbouring points. They sum to twice
            // the area, hence the division by three times that sum. For the unit square the sum is
            // 2 and mid adds up to (3, 3), which gives (0.5, 0.5).
            for (std::size_t k = 0; k < pts.size(); ++k) {
                const Vector2 a = pts[k], b = pts[(k + 1) % pts.size()];
                const float cross = a.x * b.y - b.x * a.y;
                area += cross;
                mid = mid + (a + b) * cross;
            }
            // A sliver with almost no area has no stable centre, so it gets no symbol.
            if (std::abs(area) < 1e-9f) continue;
            mid = mid / (3.0f * area);
        }
        // The band's thickness is measured along the normal, so it holds for a tilted glass too;
        // px turns the radius into target pixels.
        const float radius = LiquidSymbols::Radius(to - from, size.x) * px;
        // Below a few pixels a shape reads as a smudge: a thin layer still filling shows none.
        if (radius < 2.5f) continue;
        Color liquidColour = l.color;
        DrawSymbol(l.symbol, Target(m.Apply(mid)), up, radius, LiquidSymbols::InkOn(liquidColour));
    }
}

// centre, up and radius are in target pixels, with up of length 1. Symbol points are in units of
// the radius.
void SceneDrawer::DrawSymbol(int id, Vector2 centre, Vector2 up, float radius, Color ink) {
    batch_->Use({});
    // At right angles to up: for an upright symbol up is (0, -1), as target rows count down, and
    // right becomes (1, 0), so the symbol is not mirrored.
    const Vector2 right(-up.y, up.x);
    std::vector<Vector2> pts;
    for (const SymbolPiece& piece : LiquidSymbols::Pieces(id)) {
        pts.clear();
        for (const Vector2& p : piece.points)
            pts.push_back(centre + right * (p.x * radius) + up * (p.y * radius));
        if (piece.kind == SymbolPiece::Kind::Fill)
            batch_->FillConvex(pts, ink);
        else
            batch_->Stroke(pts, piece.width * radius, ink,
                           piece.kind == SymbolPiece::Kind::StrokeClosed);
    }
}

// A band of quads whose sides meet at each point's mean direction, so a bend shows no notch;
// round ends; a lighter streak down its left third, as liquid catches the light.
void SceneDrawer::DrawLine(const WorldDrawItem& item) {
    const auto& points = item.line()->points();
    // One point has no direction and no length, and the loops below count on at least two.
    if (points.size() < 2 || item.color.a <= 0.0f) return;
    batch_->Use({});
    const float px = Scale(item.toScreen);
    std::vector<Vector2> at;
    std::vector<float> half;
    for (const LineRenderer::Point& p : points) {
        at.push_back(Target(item.toScreen.Apply(Vector2(p.position.x, p.position.y))));
        // Half the width in pixels, with a floor that keeps a thin or tapering line at least 1.5
        // pixels wide.
        half.push_back(std::max(0.75f, 0.5f * p.width * px));
    }
    const std::size_t n = at.size();
    std::vector<Vector2> side(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The direction at a point runs from the one before to the one after; at the ends the
        // point itself takes the missing neighbour's place.
        Vector2 d = at[std::min(i + 1, n - 1)] - at[i > 0 ? i - 1 : 0];
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        // Neighbours in the same spot give no direction, so one is fixed rather than dividing by
        // zero.
        d = len > 1e-4f ? d / len : Vector2(0.0f, 1.0f);
        side[i] = Vector2(-d.y, d.x);
    }
    // from and to are shares of the half width across the line: -1 to 1 is the whole of it, and
    // -0.7 to -0.25 the streak. Neighbouring quads use the same side vector at their common point
    // and so meet there.
    auto band = [&](float from, float to, Color color) {
        const std::vector<bool> edges{false, true, false, true};
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const std::vector<Vector2> quad{
                at[i] + side[i] * (half[i] * from), at[i + 1] + side[i + 1] * (half[i + 1] * from),
                at[i + 1] + side[i + 1] * (half[i + 1] * to), at[i] + side[i] * (half[i] * to)};
            const Color colors[4] = {color, color, color, color};
            batch_->FillConvex(quad, colors, edges);
        }
    };
    band(-1.0f, 1.0f, item.color);
    // The quads stop square at the end points; a disc of the same half width rounds them off.
    batch_->Disc(at.front(), half.front(), item.color, false);
    batch_->Disc(at.back(), half.back(), item.color, false);
    Color shine = Color::Lerp(item.color, Color::white(), 0.45f);
    shine.a = 0.6f * item.color.a;
    band(-0.7f, -0.25f, shine);
    DrawLineSymbols(item.line()->symbol(), at, item.color, px);
}

// A stream carries its liquid's symbol in beads down its length, each as big as a symbol drop,
// so a colour-blind player reads what is being poured while it flows.
void SceneDrawer::DrawLineSymbols(int symbol, const std::vector<Vector2>& at, Color color,
                                  float px) {
    if (LiquidSymbols::Pieces(symbol).empty()) return;
    // The larger of the two limits: at 40 pixels a unit 0.13 units are 5.2 pixels and 7 is used,
    // at 100 it is 13.
    const float r = std::max(kSymbolDropRadius, kSymbolDropUnits * px);
    // Centres lie three radii apart, leaving a gap of one radius between beads. With r at 7 they
    // come at 10.5, 31.5 and 52.5 pixels along the line.
    const float spacing = 3.0f * r;
    const Color ink = LiquidSymbols::InkOn(color);
    float next = 1.5f * r;  // clear of the lip
    float walked = 0.0f;
    for (std::size_t i = 0; i + 1 < at.size(); ++i) {
        const Vector2 d = at[i + 1] - at[i];
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        // next and walked both measure from the start of the line, so the spacing carries over
        // bends and short segments, and a long segment may take several beads. The length test
        // guards the division below.
        while (len > 0.0f && next <= walked + len) {
            const Vector2 c = at[i] + d * ((next - walked) / len);
            batch_->Disc(c, r, color, false);
            // The symbol stands upright however the stream runs, and at 0.66 of the radius it
            // keeps inside its bead.
            DrawSymbol(symbol, c, Vector2(0, -1), r * 0.66f, WithAlpha(ink, color.a));
            next += spacing;
        }
        walked += len;
    }
}

void SceneDrawer::DrawParticles(const WorldDrawItem& item) {
    const ParticleSystem* system = item.particles()->system();
    if (!system) return;
    batch_->Use({});
    const float px = Scale(item.toScreen);
    for (const Particle& p : system->particles()) {
        // A particle without a start lifetime counts as new, which avoids dividing by zero.
        const float life = p.startLifetime > 0.0f ? p.remainingLifetime / p.startLifetime : 1.0f;
        Color c = p.color * item.color;
        // Full strength until the last third of its life, then a fade: with a fifth left the alpha
        // is multiplied by 0.6.
        c.a *= std::clamp(life * 3.0f, 0.0f, 1.0f);
        if (c.a <= 0.0f) continue;
        const Vector2 at = Target(item.toScreen.Apply(Vector2(p.position.x, p.position.y)));
        // A drop that carries its liquid's symbol is drawn big enough for the symbol to read.
        const bool symbol = !LiquidSymbols::Pieces(p.symbol).empty();
        // Half the particle's size in pixels, but at least 1, or the drop size for symbols when it
        // carries one.
        const float r = std::max(symbol ? std::max(kSymbolDropRadius, kSymbolDropUnits * px) : 1.0f,
                                 p.size * 0.5f * px);
        // Drawn from the back: a wide faint halo, the drop itself, then either the symbol or a
        // small glint to the upper left, where both target coordinates are smaller.
        batch_->Disc(at, r * 2.2f, WithAlpha(c, c.a * 0.25f), true);
        batch_->Disc(at, r, c, false);
        if (symbol)
            DrawSymbol(p.symbol, at, Vector2(0, -1), r * 0.66f,
                       WithAlpha(LiquidSymbols::InkOn(c), c.a));
        else
            batch_->Disc(at + Vector2(-0.3f * r, -0.3f * r), r * 0.35f, Color(1, 1, 1, 0.5f * c.a),
                         true);
    }
}

void SceneDrawer::DrawSprite(const WorldDrawItem& item) {
    const SpriteRenderer& r = *item.sprite();
    const Sprite& s = *r.sprite();
    const auto& tex = s.texture();
    Picture(tex);
    const Vector2 size = s.size();
    // Puts the pivot on the item's origin: a size of 2 by 1 with pivot (0.5, 0) runs from (-1, 0)
    // to (1, 1).
    const Vector2 lo(-s.pivot().x * size.x, -s.pivot().y * size.y);
    const Rect sr = s.rect();
    const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    float u0 = sr.xMin() / tw, u1 = sr.xMax() / tw;
    float v0 = 1.0f - sr.yMin() / th, v1 = 1.0f - sr.yMax() / th;  // the texture's rows go up
    // A flip swaps texture coordinates and leaves the corners alone, so the sprite keeps its place
    // even when the pivot is off centre.
    if (r.flipX()) std::swap(u0, u1);
    if (r.flipY()) std::swap(v0, v1);
    const Affine2D& m = item.toScreen;
    const Vector2 corners[4] = {Target(m.Apply(lo)), Target(m.Apply(lo + Vector2(size.x, 0))),
                                Target(m.Apply(lo + size)),
                                Target(m.Apply(lo + Vector2(0, size.y)))};
    // In the same order as the corners: bottom left, bottom right, top right, top left.
    const Vector2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    batch_->Quad(corners, uv, item.color);
}

void SceneDrawer::DrawGraphic(const Graphic& graphic) {
    if (auto* image = dynamic_cast<const Image*>(&graphic))
        DrawImage(*image);
    else if (auto* text = dynamic_cast<const Text*>(&graphic))
        DrawText(*text);
}

void SceneDrawer::DrawImage(const Image& image) {
    const Color color = image.drawColor();
    const RectTransform* rt = image.rectTransform();
    if (color.a <= 0.0f || !rt) return;
    const Rect r = rt->rect();
    // An empty rectangle would show nothing, and the axes below divide by both sides.
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    const auto corners = rt->GetWorldCorners();
    // Rect units to screen pixels.
    const Vector2 bl(corners[0].x, corners[0].y);
    // Taking the axes from the corners lets a turned or skewed element draw correctly. With the
    // rectangle from x -50, 100 wide, and corners at 200 and 400, ax is 2 and the mapping's origin
    // 300, so x 50 lands on 400.
    const Vector2 ax = (Vector2(corners[3].x, corners[3].y) - bl) / r.width;
    const Vector2 ay = (Vector2(corners[1].x, corners[1].y) - bl) / r.height;
    const Affine2D m{bl - ax * r.x - ay * r.y, ax, ay};
    auto at = [&](float x, float y) { return Target(m.Apply(Vector2(x, y))); };

    const Sprite* sprite = image.sprite().get();
    if (!sprite) {
        batch_->Use({});
        if (image.type() == Image::Type::Filled && image.fillAmount() < 1.0f) {
            // A plain filled image still fills.
        } else {
            std::vector<Vector2> quad{{r.xMin(), r.yMin()},
                                      {r.xMax(), r.yMin()},
                                      {r.xMax(), r.yMax()},
                                      {r.xMin(), r.yMax()}};
            Map(m, quad);
            batch_->FillConvex(quad, color);
            return;
        }
    } else {
        Picture(sprite->texture());
    }
    // Without a sprite the source is a unit square in a texture of one by one, so the sums below
    // work for plain colour too.
    const Texture2D* tex = sprite ? sprite->texture().get() : nullptr;
    const Rect sr = sprite ? sprite->rect() : Rect(0, 0, 1, 1);
    const float tw = tex ? static_cast<float>(tex->width()) : 1.0f;
    const float th = tex ? static_cast<float>(tex->height()) : 1.0f;
    // Sprite pixels count from the texture's bottom row and v from its top, so v is turned over
    // here for all kinds of image.
    auto uvOf = [&](float sx, float sy) { return Vector2(sx / tw, 1.0f - sy / th); };
    // A quad of rect units [x0, x1] x [y0, y1] showing sprite pixels [s0, s1] x [t0, t1].
    auto quad = [&](float x0, float y0, float x1, float y1, float s0, float t0, float s1,
                    float t1) {
        // Drops the cells without size, such as the border of a sprite that has none on that side.
        if (x1 <= x0 || y1 <= y0) return;
        const Vector2 c[4] = {at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1)};
        const Vector2 uv[4] = {uvOf(s0, t0), uvOf(s1, t0), uvOf(s1, t1), uvOf(s0, t1)};
        batch_->Quad(c, uv, color);
    };
    const SpriteBorder b = sprite ? sprite->border() : SpriteBorder{};
    const float unit = sprite ? UnitsPerSpritePixel(image, *sprite) : 1.0f;
    switch (image.type()) {
        case Image::Type::Simple:
            quad(r.xMin(), r.yMin(), r.xMax(), r.yMax(), sr.xMin(), sr.yMin(), sr.xMax(),
                 sr.yMax());
            return;
        case Image::Type::Sliced:
        case Image::Type::Tiled: {
            float xs[4], ys[4];
            // xs and ys are stops on the element, ss and ts the matching stops in sprite pixels.
            // When the element is too small its borders shrink, but they still show the whole
            // border of the sprite.
            SliceStops(r.xMin(), r.width, b.left * unit, b.right * unit, xs);
            SliceStops(r.yMin(), r.height, b.bottom * unit, b.top * unit, ys);
            const float ss[4] = {sr.xMin(), sr.xMin() + b.left, sr.xMax() - b.right, sr.xMax()};
            const float ts[4] = {sr.yMin(), sr.yMin() + b.bottom, sr.yMax() - b.top, sr.yMax()};
            const bool tiled = image.type() == Image::Type::Tiled;
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) {
                    // In a tiled picture only the middle cell repeats; corners and sides are drawn
                    // as in a sliced one.
                    if (!(tiled && i == 1 && j == 1)) {
                        quad(xs[i], ys[j], xs[i + 1], ys[j + 1], ss[i], ts[j], ss[i + 1],
                             ts[j + 1]);
                        continue;
                    }
                    // The middle repeats at the sprite's own size, the last tiles cut short.
                    const float tileW = std::max((ss[2] - ss[1]) * unit, 1.0f);
                    // At least one unit, so a sprite whose borders leave no middle still moves the
                    // loop on.
                    const float tileH = std::max((ts[2] - ts[1]) * unit, 1.0f);
                    // The small margin stops rounding from adding a last tile of almost no size.
                    for (float y = ys[1]; y < ys[2] - 1e-3f; y += tileH)
                        for (float x = xs[1]; x < xs[2] - 1e-3f; x += tileW) {
                            const float x1 = std::min(x + tileW, xs[2]);
                            const float y1 = std::min(y + tileH, ys[2]);
                            // A cut tile shows a matching cut of the sprite instead of squeezing
                            // it: with tiles of 20 on a middle of 30, the second is 10 units wide
                            // and shows 10 / unit sprite pixels.
                            quad(x, y, x1, y1, ss[1], ts[1], ss[1] + (x1 - x) / unit,
                                 ts[1] + (y1 - y) / unit);
                        }
                }
            return;
        }
        case Image::Type::Filled:
            break;
    }
    const float f = image.fillAmount();
    if (f <= 0.0f) return;
    const int origin = image.fillOrigin();
    switch (image.fillMethod()) {
        case Image::FillMethod::Horizontal: {
            // Element and sprite are cut by the same share, so filling uncovers the picture
            // without stretching it: a quarter of 200 units shows 16 of 64 sprite pixels.
            const float cut = r.width * f, scut = sr.width * f;
            if (origin == Image::Right)
                quad(r.xMax() - cut, r.yMin(), r.xMax(), r.yMax(), sr.xMax() - scut, sr.yMin(),
                     sr.xMax(), sr.yMax());
            else
                quad(r.xMin(), r.yMin(), r.xMin() + cut, r.yMax(), sr.xMin(), sr.yMin(),
                     sr.xMin() + scut, sr.yMax());
            return;
        }
        case Image::FillMethod::Vertical: {
            // The same along the height; from the top, the upper part of both element and sprite
            // is kept.
            const float cut = r.height * f, scut = sr.height * f;
            if (origin == Image::Top)
                quad(r.xMin(), r.yMax() - cut, r.xMax(), r.yMax(), sr.xMin(), sr.yMax() - scut,
                     sr.xMax(), sr.yMax());
            else
                quad(r.xMin(), r.yMin(), r.xMax(), r.yMin() + cut, sr.xMin(), sr.yMin(), sr.xMax(),
                     sr.yMin() + scut);
            return;
        }
        default:
            break;
    }
    // Radial fills sweep from a pivot (the centre, an edge's middle or a corner) in the unit
    // square of the element, starting at the origin's side.
    Vector2 pivot(0.5f, 0.5f);
    float start = 0.0f, span = 2.0f * kPi;
    // Brings an origin outside 0 to 3, negative ones included, back into the tables below: -1
    // becomes 3.
    const int o = ((origin % 4) + 4) % 4;
    if (image.fillMethod() == Image::FillMethod::Radial360) {
        const float starts[4] = {-0.5f * kPi, kPi, 0.5f * kPi, 0.0f};  // bottom, left, top, right
        start = starts[o];
    } else if (image.fillMethod() == Image::FillMethod::Radial180) {
        const Vector2 pivots[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        const float starts[4] = {kPi, 0.5f * kPi, 0.0f, -0.5f * kPi};
        pivot = pivots[o];
        start = starts[o];
        span = kPi;
    } else {
        const Vector2 pivots[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        const float starts[4] = {0.5f * kPi, 0.0f, -0.5f * kPi, kPi};
        pivot = pivots[o];
        start = starts[o];
        span = 0.5f * kPi;
    }
    // Angles grow counter-clockwise in the element's y-up square, so clockwise is the negative
    // direction.
    const float dir = image.fillClockwise() ? -1.0f : 1.0f;
    // One step for about five degrees, and at least two. Half of a full circle takes about 36.
    const int steps = std::max(2, static_cast<int>(std::ceil(f * span / (kPi / 36.0f))));
    // Adds one vertex and returns its index. The same unit point is mapped to the element and to
    // the sprite, so the picture stays in place while the fill grows.
    auto point = [&](Vector2 unitPoint) {
        const Vector2 local(r.xMin() + unitPoint.x * r.width, r.yMin() + unitPoint.y * r.height);
        const Vector2 tuv =
            uvOf(sr.xMin() + unitPoint.x * sr.width, sr.yMin() + unitPoint.y * sr.height);
        return batch_->AddVertex(Target(m.Apply(local)), color, tuv);
    };
    // The hub shared by the whole fan. prev starts at -1 because the first spoke has no neighbour
    // to close a triangle with.
    const int centre = point(pivot);
    int prev = -1;
    for (int i = 0; i <= steps; ++i) {
        const float a = start + dir * span * f * static_cast<float>(i) / static_cast<float>(steps);
        // Spokes end on the border of the square and not on a circle, so the fill reaches into the
        // element's corners.
        const int v = point(ExitUnitSquare(pivot, Vector2(std::cos(a), std::sin(a))));
        if (prev >= 0) batch_->AddTriangle(centre, prev, v);
        prev = v;
    }
}

void SceneDrawer::DrawText(const Text& text) {
    if (!fonts_ || text.text().empty()) return;
    const RectTransform* rt = text.rectTransform();
    if (!rt) return;
    const auto corners = rt->GetWorldCorners();
    const Vector2 a = Target(Vector2(corners[1].x, corners[1].y));  // top left
    const Vector2 c = Target(Vector2(corners[3].x, corners[3].y));  // bottom right
    // Mapping to the target may swap which corner has the smaller coordinate, so the box is built
    // from the minimum and the absolute differences. Two opposite corners are enough, as the text
    // is laid out upright.
    const Rect box(std::min(a.x, c.x), std::min(a.y, c.y), std::abs(c.x - a.x),
                   std::abs(c.y - a.y));
    const TextSettings settings = TextSettings::From(text);
    // A clear text is skipped before the layout, the costly part.
    if (settings.color.a <= 0.0f) return;
    const Canvas* canvas = text.canvas();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    const TextLayoutResult laid = fonts_->Layout(text.text(), settings, box, scale);
    for (const GlyphQuad& q : laid.quads) {
        // Set for each glyph, as one text can draw from several pages.
        batch_->Use({TextureKey::Kind::Glyphs, nullptr, q.page});
        const Rect d = q.dest;
        // The colour comes from the glyph and not from the settings, so parts of one text can
        // differ.
        batch_->UprightRect(d.x, d.y, d.x + d.width, d.y + d.height, {q.u0, q.v0}, {q.u1, q.v1},
                            q.color);
    }
}

}  // namespace Brimly::Sdl
