// Which pulses can go to the overlay, and the pictures, places and keyframes it gets.
#include "platform/sdl/PulseHandOff.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/RectTransform.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/tasks/Time.h"
#include "platform/engine/tween/Ease.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Image.h"

namespace Brimly::Sdl {

namespace {

// The walk starts at t itself, so a transform counts as under itself, and a null t answers false.
bool Under(const Transform* t, const Transform* root) {
    for (; t; t = t->parent())
        if (t == root) return true;
    return false;
}

struct Box {
    float x0, y0, x1, y1;  // screen pixels, origin bottom left
    // Both tests are strict, so boxes that share just an edge do not meet: x from 0 to 10 and x
    // from 10 to 20 are clear of each other.
    bool Meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

Box BoxOf(const RectTransform& rt) {
    const auto c = rt.GetWorldCorners();
    // Starting from a corner and widening over the rest gives the upright box round the element.
    // For a turned element that box is larger than the element, so a meeting test errs towards
    // "meets".
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const Vector3& p : c) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

// The picture's pixels that show (alpha above 0), as fractions of it from the top left; false
// when none does.
bool Shown(const OverlayPulse& p, float& l, float& t, float& r, float& b) {
    // The bounds start inside out, so the first pixel that shows sets all four; x1 still at -1
    // after the loop means none did.
    int x0 = p.pixelsWide, y0 = p.pixelsHigh, x1 = -1, y1 = -1;
    for (int y = 0; y < p.pixelsHigh; ++y)
        for (int x = 0; x < p.pixelsWide; ++x) {
            if (p.rgba[(static_cast<std::size_t>(y) * p.pixelsWide + x) * 4 + 3] == 0) continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    if (x1 < 0) return false;
    // A sampled picture bleeds half a pixel past its last pixel that shows.
    l = (static_cast<float>(x0) - 0.5f) / static_cast<float>(p.pixelsWide);
    t = (static_cast<float>(y0) - 0.5f) / static_cast<float>(p.pixelsHigh);
    // The last pixel ends at x1 + 1, and the bleed adds the other half. With 10 pixels across and
    // 2 to 7 showing, l is 0.15 and r is 0.85; a picture that shows to its border gives fractions
    // a little outside 0 to 1.
    r = (static_cast<float>(x1) + 1.5f) / static_cast<float>(p.pixelsWide);
    b = (static_cast<float>(y1) + 1.5f) / static_cast<float>(p.pixelsHigh);
    return true;
}

}  // namespace

// Answers false so that a caller can return it directly. Dropping last_ makes the next attempt
// with a picture start its two-in-a-row count again, and refused_ keeps MayHandOff answering false
// until Forget.
bool PulseHandOff::Refuse(const std::string& why) {
    why_ = why;
    refused_ = true;
    pulses_.clear();
    hidden_.clear();
    last_.clear();
    return false;
}

// Compares the place at the start scale and the tinted pixels. The phase is left out on purpose,
// as it moves on between attempts. Two empty lists count as settled, so pulses that draw nothing
// are held at the first attempt.
bool PulseHandOff::Settled() const {
    if (last_.size() != pulses_.size()) return false;
    for (std::size_t i = 0; i < pulses_.size(); ++i) {
        const OverlayPulse& a = pulses_[i];
        const OverlayPulse& b = last_[i];
        if (std::abs(a.left - b.left) > 0.01f || std::abs(a.top - b.top) > 0.01f ||
            std::abs(a.width - b.width) > 0.01f || std::abs(a.height - b.height) > 0.01f ||
            a.rgba != b.rgba)
            return false;
    }
    return true;
}

// Needs no draw list, which makes it the cheap question to ask before TryHandOff. A no from the
// tween engine goes through Refuse, so it also lasts until Forget.
bool PulseHandOff::MayHandOff(Engine& engine) {
    if (handedOff_ || refused_) return false;
    if (!engine.GetSubsystem<TweenEngine>().EndlessScales(endless_))
        return Refuse("a tween other than an endless pulse runs");
    if (endless_.empty()) return Refuse("no pulse runs");
    return true;
}

// Builds pulses_ and hidden_ from nothing on each attempt, and one refusal drops the whole set. An
// attempt that passes is kept in last_; the next one hands over if it finds the same.
bool PulseHandOff::TryHandOff(Engine& engine, const DrawList& list) {
    if (handedOff_) return true;
    TweenEngine& tweens = engine.GetSubsystem<TweenEngine>();
    pulses_.clear();
    hidden_.clear();
    if (!tweens.EndlessScales(endless_)) return Refuse("a tween other than an endless pulse runs");
    if (endless_.empty()) return Refuse("no pulse runs");
    // Period and phase go to the overlay in the tween's own seconds with no factor for game time,
    // so only a pace of 1 fits.
    if (engine.time().timeScale != 1.0f) return Refuse("game time runs at another pace");
    const float screenHeight = static_cast<float>(list.screenHeight);
    for (const TweenEngine::EndlessScale& e : endless_) {
        for (const CameraDrawList& camera : list.cameras)
            for (const WorldDrawItem& item : camera.items)
                if (item.renderer && Under(item.renderer->transform(), e.target))
                    return Refuse("a pulse scales a renderer of the world");
        // The search runs on after a hit, because a second graphic under the target, or one on a
        // child of it, must refuse the hand-over.
        int found = -1;
        for (std::size_t i = 0; i < list.canvas.size(); ++i) {
            const Graphic* g = list.canvas[i].graphic;
            if (!g || !Under(g->transform(), e.target)) continue;
            if (found >= 0 || g->transform() != e.target)
                return Refuse("a pulse scales more than one graphic");
            found = static_cast<int>(i);
        }
        if (found < 0) continue;  // draws nothing: held as it stands
        const Graphic* graphic = list.canvas[static_cast<std::size_t>(found)].graphic;
        const auto* image = dynamic_cast<const Image*>(graphic);
        const Sprite* sprite = image ? image->sprite().get() : nullptr;
        const Texture2D* texture = sprite ? sprite->texture().get() : nullptr;
        const RectTransform* rt = graphic->rectTransform();
        // A graphic of another kind leaves image, sprite and texture null in turn, so this one
        // test covers each missing link.
        if (!image || image->type() != Image::Type::Simple || image->preserveAspect() || !texture ||
            !rt)
            return Refuse("a pulse's graphic is not a plain picture");
        const Color tint = image->drawColor();
        if (tint.a <= 0.0f) continue;
        const auto c = rt->GetWorldCorners();  // bottom left, top left, top right, bottom right
        // The left side must be exactly upright and the bottom exactly level, with the corners in
        // their usual order. Written as "not greater", the size tests also refuse an empty
        // rectangle and a NaN.
        if (c[0].x != c[1].x || c[0].y != c[3].y || !(c[3].x > c[0].x) || !(c[1].y > c[0].y))
            return Refuse("a pulse's picture is turned or mirrored");
        const Vector3 now = e.target->localScale();
        // The current scale and the start scale are both divided by below, so neither may be zero,
        // and a negative one would mirror the picture.
        if (!(e.from.x > 0.0f && e.from.y > 0.0f && now.x > 0.0f && now.y > 0.0f) ||
            !(e.duration > Time::kEpsilon))
            return Refuse("a pulse starts from no size or takes no time");
        const Rect sr = sprite->rect();
        const int sx = static_cast<int>(sr.x), sy = static_cast<int>(sr.y);
        const int sw = static_cast<int>(sr.width), sh = static_cast<int>(sr.height);
        // The pixels are copied one by one below, so the rectangle must survive the cut to int
        // unchanged and lie wholly inside the texture.
        if (sx != sr.x || sy != sr.y || sw != sr.width || sh != sr.height || sw < 1 || sh < 1 ||
            sx < 0 || sy < 0 || sx + sw > texture->width() || sy + sh > texture->height())
            return Refuse("a pulse's sprite is not whole pixels of its texture");

        OverlayPulse p;
        // Where it lies at the start scale: today's rectangle scaled round its pivot.
        const Vector2 pivot = rt->pivot();
        const float x0 = c[0].x, x1 = c[3].x, y0 = c[0].y, y1 = c[1].y;
        // The pivot stays put while the scale changes. With x from 100 to 220, pivot 0.5, a scale
        // now of 1.2 and a start of 1, px is 160 and the start rectangle runs from 110 to 210.
        const float px = x0 + pivot.x * (x1 - x0), py = y0 + pivot.y * (y1 - y0);
        const float kx = e.from.x / now.x, ky = e.from.y / now.y;
        const float left = px - (px - x0) * kx, right = px + (x1 - px) * kx;
        const float bottom = py - (py - y0) * ky, top = py + (y1 - py) * ky;
        p.left = left;
        // Screen pixels count up from the bottom and the overlay's from the top, so the top edge
        // and the pivot's height are both turned over.
        p.top = screenHeight - top;
        p.width = right - left;
        p.height = top - bottom;
        p.pivotX = pivot.x;
        p.pivotY = 1.0f - pivot.y;

        // The loop as the tween runs it (a yoyo's there and back is one loop of the overlay).
        const bool yoyo = e.loopType == LoopType::Yoyo;
        // Keyframe k as a factor on the start rectangle, hence the division by from: a tween from
        // 2 to 3 at half way gives 2.5 / 2 = 1.25. The two ends take from and to as they are, so
        // no rounding shifts them.
        auto scaleAt = [&](int k) {
            const double v = EaseValue(e.ease, static_cast<double>(k) / kSamples);
            const auto axis = [v](float from, float to) {
                const double s = v == 1.0 ? to : v == 0.0 ? from : from + (to - from) * v;
                return static_cast<float>(s / from);
            };
            return Vector2(axis(e.from.x, e.to.x), axis(e.from.y, e.to.y));
        };
        // Both ends are included, which makes 61 keyframes. A yoyo's way back starts one short of
        // the turn, so the turning point is not held twice, and ends with 121.
        for (int k = 0; k <= kSamples; ++k) p.scales.push_back(scaleAt(k));
        if (yoyo)
            for (int k = kSamples - 1; k >= 0; --k) p.scales.push_back(scaleAt(k));
        p.period = yoyo ? 2.0 * e.duration : e.duration;
        // On the way back the elapsed time counts from the turn: 0.3 s into the return of a 0.8 s
        // yoyo is phase 1.1 of 1.6. The clamp keeps the phase inside the period.
        p.phase = std::clamp(e.elapsed + (e.reversed ? e.duration : 0.0), 0.0, p.period);

        // The sprite's pixels, top row first, tinted as drawn.
        p.pixelsWide = sw;
        p.pixelsHigh = sh;
        p.rgba.resize(static_cast<std::size_t>(sw) * sh * 4);
        const std::vector<std::uint8_t>& src = texture->rgba();
        const float k4[4] = {tint.r, tint.g, tint.b, tint.a};
        for (int y = 0; y < sh; ++y) {
            // The texture's rows go up, so the sprite's top row is its highest: with sy 4 and sh
            // 10, y = 0 reads row 13 and y = 9 reads row 4.
            const std::uint8_t* row =
                &src[(static_cast<std::size_t>(sy + sh - 1 - y) * texture->width() + sx) * 4];
            std::uint8_t* out = &p.rgba[static_cast<std::size_t>(y) * sw * 4];
            for (int i = 0; i < sw * 4; ++i)
                out[i] = static_cast<std::uint8_t>(
                    std::lround(std::clamp(row[i] * k4[i % 4], 0.0f, 255.0f)));
        }

        // Everything its shown pixels cover over the loop must be clear of what is drawn above.
        float fl, ft, fr, fb;
        // A picture with no pixel that shows is treated like one with a clear tint: its tween is
        // held and the overlay gets nothing for it.
        if (!Shown(p, fl, ft, fr, fb)) continue;
        // Grown over the keyframes in screen pixels with y up, from the pivot, the one point that
        // does not move.
        Box reach{px, py, px, py};
        for (const Vector2& s : p.scales) {
            const float w = p.width * s.x, h = p.height * s.y;
            // pivotY is already measured from the top here, so the top edge lies that share of the
            // height above the pivot.
            const float l = px - p.pivotX * w, t = py + p.pivotY * h;
            reach.x0 = std::min(reach.x0, l + fl * w);
            reach.x1 = std::max(reach.x1, l + fr * w);
            reach.y1 = std::max(reach.y1, t - ft * h);
            reach.y0 = std::min(reach.y0, t - fb * h);
        }
        // The canvas list is in drawing order, so only what comes after the pulse can cover it. A
        // graphic without a rectangle has no known reach and refuses too.
        for (std::size_t j = static_cast<std::size_t>(found) + 1; j < list.canvas.size(); ++j) {
            const Graphic* above = list.canvas[j].graphic;
            if (!above || above->drawColor().a <= 0.0f) continue;
            const RectTransform* art = above->rectTransform();
            if (!art || BoxOf(*art).Meets(reach)) return Refuse("something is drawn over a pulse");
        }
        // Both lists grow together, after the last test, so entry i of one belongs to entry i of
        // the other.
        hidden_.push_back(graphic);
        pulses_.push_back(std::move(p));
    }
    if (!Settled()) {
        last_ = pulses_;
        // The engine still draws these graphics for now, so LeaveOut must find nothing to take
        // out.
        hidden_.clear();
        why_ = "the pulses' place may still change";
        return false;
    }
    // Emptied so that after a TakeBack a picture again has to pass two attempts.
    last_.clear();
    // This also stops the pulses that were skipped above for drawing nothing.
    tweens.HoldEndless(true);
    overlay_.Show(pulses_);
    handedOff_ = true;
    why_.clear();
    return true;
}

// Undoes what TryHandOff did at its end. With hidden_ empty again, LeaveOut keeps the graphics in
// the drawing from the next list on.
void PulseHandOff::TakeBack(Engine& engine) {
    if (!handedOff_) return;
    handedOff_ = false;
    overlay_.Hide();
    hidden_.clear();
    engine.GetSubsystem<TweenEngine>().HoldEndless(false);
}

// hidden_ has entries only after a successful hand-over, as both other ends of TryHandOff empty
// it. What stays in the list keeps its order.
void PulseHandOff::LeaveOut(DrawList& list) const {
    if (hidden_.empty()) return;
    std::erase_if(list.canvas, [this](const Canvas::DrawItem& item) {
        return std::find(hidden_.begin(), hidden_.end(), item.graphic) != hidden_.end();
    });
}

}  // namespace Brimly::Sdl
