// A pour drawn frame by frame the way `brimly shot` draws it, probed where the scene puts
// things: the moving tube passes in front of the tubes it crosses (their rims and corks never
// show over its liquid), the liquid's surface in the tilted glass is level, and the target
// rises only while a continuous stream reaches its surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/sim/Simulator.h"
#include "core/Gameplay.h"
#include "core/water/Collections.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/DrawList.h"
#include "platform/engine/render/LiquidRenderer.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/sdl/Screenshot.h"
#include "support/SimStart.h"

namespace {

using Colvane::Gameplay::Water::Collections;

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// The poured colour (id 1 of the palette, a green) in the liquid, under glass, or as foam;
// none of the other tubes' colours, the glass or the backdrop passes.
bool Green(Rgb p) {
    return p.g > 110 && p.g > p.r + 25 && p.g > p.b + 25;
}

float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// At least `margin` inside a convex polygon given counter-clockwise.
bool Inside(const std::vector<Vector2>& poly, Vector2 p, float margin) {
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vector2 a = poly[i], b = poly[(i + 1) % poly.size()];
        const Vector2 e = b - a;
        const float len = std::sqrt(e.x * e.x + e.y * e.y);
        if (len < 1e-6f) continue;
        if (Cross(e, p - a) / len < margin) return false;
    }
    return true;
}

class PourFrames : public ::testing::Test {
  protected:
    static constexpr int kWidth = 540, kHeight = 960;
    static constexpr int kSource = 0, kTarget = 3;

    void SetUp() override {
        // Five tubes in a row. The source crosses two full, corked tubes on its way to the
        // fourth and, tilted, lies across their mouths.
        std::string error;
        sim_ = Brimly::Support::StartSim(
            Brimly::Support::kFirstFreeLevel,
            Brimly::Support::FreeLevel({{1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {1, 1, 1}, {}}), 1,
            error);
        ASSERT_TRUE(sim_) << error;
        Screen::SetResolution(kWidth, kHeight);
        sim_->Wait(0.3);
    }

    Collections& Tube(int i) const {
        return *sim_->gameplay().collections[static_cast<std::size_t>(i)].Get();
    }
    const LiquidRenderer& Liquid(int i) const {
        return *static_cast<const LiquidRenderer*>(Tube(i).liquid.Get());
    }
    static Vector2 ToScreen(Vector3 world) {
        const Vector3 s = Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    static Vector3 ToWorld(Vector2 screen) {
        return Camera::main()->ScreenToWorldPoint(Vector3(screen.x, screen.y, 0));
    }
    static float PixelsPerUnit() {
        return ToScreen(Vector3(1, 0, 0)).x - ToScreen(Vector3(0, 0, 0)).x;
    }

    Brimly::Sdl::Picture Draw() const {
        std::string error;
        Brimly::Sdl::Picture p = Brimly::Sdl::Screenshot::Capture(nullptr, error);
        EXPECT_EQ(p.width, kWidth) << error;
        return p;
    }
    static Rgb At(const Brimly::Sdl::Picture& p, int x, int y) {  // y from the bottom
        x = std::clamp(x, 0, p.width - 1);
        y = std::clamp(p.height - 1 - y, 0, p.height - 1);
        const std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
        return {px[0], px[1], px[2]};
    }

    // The tube whose object holds `r`, or -1.
    int Owner(const Renderer* r) const {
        for (const Transform* t = r->transform(); t; t = t->parent())
            for (int i = 0; i < sim_->TubeCount(); ++i)
                if (Tube(i).transform() == t) return i;
        return -1;
    }

    // Every renderer of the tubes other than `keep` on or off.
    void ShowOthers(int keep, bool on) {
        for (int i = 0; i < sim_->TubeCount(); ++i)
            if (i != keep)
                for (Renderer* r : Tube(i).gameObject()->GetComponentsInChildren<Renderer>(true))
                    r->enabled(on);
    }

    std::unique_ptr<Brimly::Sim::Simulator> sim_;
};

TEST_F(PourFrames, EveryFrameOfAPourLooksLikeLiquid) {
    sim_->Tap(kSource);
    sim_->Tap(kTarget);
    const float ppu = PixelsPerUnit();
    const Vector3 slot = sim_->gameplay().spawnPositions[kSource]->position();
    int overlapping = 0, levelFrames = 0, streamFrames = 0, frames = 0;
    int firstStreamAtSurface = -1, firstTargetRise = -1;
    int targetTopAtStart = -1;
    for (; frames < 400 && !(frames > 30 && sim_->Settled()); ++frames) {
        sim_->StepFrame();
        SCOPED_TRACE("frame " + std::to_string(frames));
        Collections& source = Tube(kSource);
        const bool off = (source.transform()->position() - slot).magnitude() > 1e-3f;

        // Off its slot, the source draws after everything of every other tube.
        if (off) {
            ASSERT_GT(source.DrawLayer(), 0);
            const DrawList list = DrawList::Build();
            int lastOther = -1, firstOwn = 1 << 30;
            for (const CameraDrawList& view : list.cameras)
                for (std::size_t k = 0; k < view.items.size(); ++k) {
                    const Renderer* r = view.items[k].renderer;
                    const int owner = Owner(r);
                    if (owner == kSource && r != source.Stream())
                        firstOwn = std::min(firstOwn, static_cast<int>(k));
                    else if (owner >= 0 && owner != kSource)
                        lastOther = std::max(lastOther, static_cast<int>(k));
                }
            EXPECT_LT(lastOther, firstOwn);
        }

        const Brimly::Sdl::Picture picture = Draw();

        // Where the source's liquid covers another tube (its glass, rim or cork), the frame
        // shows the liquid as it is drawn alone.
        const LiquidRenderer& liquid = Liquid(kSource);
        const Vector2 n = liquid.PlaneNormal();
        const LiquidShape shape = liquid.shape();
        const std::vector<Vector2> inside = shape.Inside();
        const float surface = shape.SurfaceOffset(n, liquid.level());
        const float margin = 2.5f / (ppu * liquid.transform()->lossyScale().x);
        // The liquid's box on screen, and the tubes whose box meets it.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const Vector2& p : inside) {
            if (n.x * p.x + n.y * p.y > surface) continue;
            const Vector2 s = ToScreen(liquid.transform()->TransformPoint(Vector3(p.x, p.y, 0)));
            x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x),
            y1 = std::max(y1, s.y);
        }
        std::vector<int> near;
        for (int i = 0; i < sim_->TubeCount(); ++i) {
            if (i == kSource) continue;
            const Vector2 lo =
                ToScreen(Tube(i).transform()->TransformPoint(Vector3(-0.6f, -1.7f, 0)));
            const Vector2 hi =
                ToScreen(Tube(i).transform()->TransformPoint(Vector3(0.6f, 2.0f, 0)));
            if (lo.x < x1 && hi.x > x0 && lo.y < y1 && hi.y > y0) near.push_back(i);
        }
        if (liquid.level() > 0.0f && !near.empty()) {
            ShowOthers(kSource, false);
            const Brimly::Sdl::Picture alone = Draw();
            ShowOthers(kSource, true);
            for (int y = std::max(0, static_cast<int>(y0));
                 y < std::min(kHeight, static_cast<int>(y1) + 1); ++y)
                for (int x = std::max(0, static_cast<int>(x0));
                     x < std::min(kWidth, static_cast<int>(x1) + 1); ++x) {
                    const Vector3 world = ToWorld(
                        Vector2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
                    const Vector3 local = liquid.transform()->InverseTransformPoint(world);
                    const Vector2 p(local.x, local.y);
                    if (!Inside(inside, p, margin) || n.x * p.x + n.y * p.y > surface - margin)
                        continue;
                    bool covers = false;
                    for (int i : near) {
                        const Vector3 q = Tube(i).transform()->InverseTransformPoint(world);
                        covers = covers || (std::abs(q.x) < 0.6f && q.y > -1.7f && q.y < 2.0f);
                    }
                    if (!covers) continue;
                    ++overlapping;
                    const Rgb a = At(picture, x, y), b = At(alone, x, y);
                    ASSERT_LE(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 12)
                        << "another tube shows over the moving tube's liquid at " << x << ", " << y;
                }
        }

        // Tilted, the surface is level: its top edge found at two points across the glass.
        const float tilt = std::abs(
            Mathf::DeltaAngle(0.0f, source.transform()->GetChild(0)->localEulerAngles().z));
        if (tilt > 15.0f && liquid.level() > 0.1f) {
            std::vector<Vector2> chord;
            for (std::size_t i = 0; i < inside.size(); ++i) {
                const Vector2 a = inside[i], b = inside[(i + 1) % inside.size()];
                const float da = n.x * a.x + n.y * a.y - surface,
                            db = n.x * b.x + n.y * b.y - surface;
                if ((da < 0) != (db < 0)) chord.push_back(a + (b - a) * (da / (da - db)));
            }
            ASSERT_EQ(chord.size(), 2u);
            int tops[2] = {-1, -1};
            for (int j = 0; j < 2; ++j) {
                const Vector2 on = chord[0] + (chord[1] - chord[0]) * (j == 0 ? 0.35f : 0.65f);
                const Vector2 s =
                    ToScreen(liquid.transform()->TransformPoint(Vector3(on.x, on.y, 0)));
                for (int y = static_cast<int>(s.y) + 12;
                     y > static_cast<int>(s.y) - 12 && tops[j] < 0; --y)
                    if (Green(At(picture, static_cast<int>(s.x), y))) tops[j] = y;
            }
            ASSERT_GE(tops[0], 0);
            ASSERT_GE(tops[1], 0);
            EXPECT_LE(std::abs(tops[0] - tops[1]), 2) << "the surface leans";
            ++levelFrames;
        }

        // The stream: green all the way from the lip to the target's surface (past the two
        // rims it runs behind).
        const Collections& target = Tube(kTarget);
        const auto& stream = source.Stream()->points();
        if (stream.size() >= 2) {
            ++streamFrames;
            for (int k = 0; k <= 40; ++k) {
                const float along =
                    static_cast<float>(k) / 40.0f * static_cast<float>(stream.size() - 1);
                const std::size_t i = std::min(static_cast<std::size_t>(along), stream.size() - 2);
                const Vector3 w =
                    stream[i].position +
                    (stream[i + 1].position - stream[i].position) * (along - static_cast<float>(i));
                if ((w - stream.front().position).magnitude() < 0.2f) continue;  // the source's rim
                if (std::abs(target.transform()->InverseTransformPoint(w).y - 1.6f) < 0.12f)
                    continue;  // the target's
                const Vector2 s = ToScreen(w);
                EXPECT_TRUE(Green(At(picture, static_cast<int>(s.x), static_cast<int>(s.y))))
                    << "a gap in the stream at " << s.x << ", " << s.y;
            }
            const LiquidRenderer& into = Liquid(kTarget);
            const float level = into.transform()
                                    ->TransformPoint(Vector3(
                                        0, -into.size().y / 2 + into.level() * into.size().y, 0))
                                    .y;
            if (firstStreamAtSurface < 0 && stream.back().position.y <= level + 0.05f)
                firstStreamAtSurface = frames;
        }

        // The target's surface in the picture, away from the stream: it must not rise before the
        // stream is there.
        const Vector2 column =
            ToScreen(target.transform()->TransformPoint(Vector3(0.25f, 1.5f, 0)));
        int top = -1;
        for (int y = static_cast<int>(column.y); y > 0 && top < 0; --y)
            if (Green(At(picture, static_cast<int>(column.x), y))) top = y;
        if (targetTopAtStart < 0) targetTopAtStart = top;
        if (firstTargetRise < 0 && top > targetTopAtStart + 1) firstTargetRise = frames;
    }
    ASSERT_TRUE(sim_->Settled());
    EXPECT_EQ(sim_->Tubes()[kTarget], (std::vector<int>{1, 1, 1, 1}));
    EXPECT_GT(overlapping, 500) << "the pour never crossed another tube";
    EXPECT_GT(levelFrames, 30);
    EXPECT_GT(streamFrames, 30);
    ASSERT_GE(firstStreamAtSurface, 0);
    ASSERT_GE(firstTargetRise, 0);
    EXPECT_GE(firstTargetRise, firstStreamAtSurface);
}

}  // namespace
