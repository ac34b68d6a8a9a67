// The symbols switch seen the way players who confuse colours see the screen: a picture of a
// fourteen-tube level on the smallest phone, passed through the simulations of deuteranopia,
// protanopia and tritanopia, must still tell every pair of colours apart by the symbol drawn
// on its layers, and give each colour the same symbol wherever it stands; the stream of a pour
// carries its liquid's symbol too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/sim/Simulator.h"
#include "content/ColourVision.h"
#include "core/Gameplay.h"
#include "core/water/Collections.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/LineRenderer.h"
#include "platform/engine/render/LiquidRenderer.h"
#include "platform/engine/render/LiquidSymbols.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/TextLayout.h"
#include "support/GameShot.h"

namespace {

using Brimly::Content::ColourVision;
using Brimly::Content::Vision;
using Brimly::Sim::Simulator;

constexpr int kGrid = 10;    // cells across a symbol's box
constexpr int kSamples = 4;  // points across a cell

// A layer as probed: its colour id and how much of each cell of the box round its symbol
// (kGrid x kGrid) is ink, found on the picture as one vision shows it.
struct Probe {
    int tube = 0, layer = 0, id = 0;
    std::vector<float> ink;  // the share of each cell that is ink
    float inkCells = 0;
};

class SymbolsShot : public Brimly::Support::GameShot {
  protected:
    // Fourteen tubes, every one of the twelve colours, on the smallest phone.
    void SetUp() override { Start(254, 320, 568); }

    Color At(int x, int y) const {  // target pixels, origin top left
        x = std::clamp(x, 0, picture_.width - 1);
        y = std::clamp(y, 0, picture_.height - 1);
        const std::uint8_t* px =
            &picture_.rgba[(static_cast<std::size_t>(y) * picture_.width + x) * 4];
        return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f};
    }

    // Every layer of every tube, its symbol's box found from the liquid's geometry and its
    // ink told from its liquid as `vision` shows both.
    std::vector<Probe> ProbeLayers(Vision vision) const {
        std::vector<Probe> probes;
        auto& game = *Colvane::Gameplay::Gameplay::Instance();
        Camera* camera = Camera::main();
        for (std::size_t t = 0; t < game.collections.size(); ++t) {
            auto* tube = game.collections[t].Get();
            auto* liquid = dynamic_cast<LiquidRenderer*>(tube->liquid.Get());
            const std::vector<int> ids = tube->GetCurrentState();
            const auto& drawn = liquid->drawnLayers();
            for (std::size_t j = 0; j < ids.size() && j < drawn.size(); ++j) {
                const Vector2 size = liquid->size();
                auto screen = [&](float x, float y) {
                    const Vector3 w = liquid->transform()->TransformPoint(Vector3(x, y, 0));
                    const Vector3 s = camera->WorldToScreenPoint(w);
                    return Vector2(s.x, static_cast<float>(picture_.height) - s.y);
                };
                const Vector2 local =
                    LiquidSymbols::UprightCentre(size, drawn[j].bottom, drawn[j].top);
                const Vector2 centre = screen(local.x, local.y);
                const float width =
                    std::abs(screen(size.x / 2, local.y).x - screen(-size.x / 2, local.y).x);
                const float height = std::abs(screen(0, -size.y / 2 + size.y * drawn[j].top).y -
                                              screen(0, -size.y / 2 + size.y * drawn[j].bottom).y);
                const Color liquidColour = ColourVision::Simulate(drawn[j].color, vision);
                const Color ink =
                    ColourVision::Simulate(LiquidSymbols::InkOn(drawn[j].color), vision);
                auto isInk = [&](int x, int y) {
                    const Color c = ColourVision::Simulate(At(x, y), vision);
                    return ColourVision::DeltaE(c, ink) < ColourVision::DeltaE(c, liquidColour);
                };
                Probe probe{static_cast<int>(t), static_cast<int>(j), ids[j], {}, 0};
                // The symbol's own box, a little wider than its radius.
                const float half = 1.1f * LiquidSymbols::Radius(height, width);
                const Vector2 at = centre;
                for (int gy = 0; gy < kGrid; ++gy)
                    for (int gx = 0; gx < kGrid; ++gx) {
                        int on = 0;
                        for (int sy = 0; sy < kSamples; ++sy)
                            for (int sx = 0; sx < kSamples; ++sx) {
                                const float fx = (static_cast<float>(gx * kSamples + sx) + 0.5f) /
                                                     (kGrid * kSamples) * 2 -
                                                 1;
                                const float fy = (static_cast<float>(gy * kSamples + sy) + 0.5f) /
                                                     (kGrid * kSamples) * 2 -
                                                 1;
                                on += isInk(static_cast<int>(std::floor(at.x + fx * half)),
                                            static_cast<int>(std::floor(at.y + fy * half)))
                                          ? 1
                                          : 0;
                            }
                        const float share = static_cast<float>(on) / (kSamples * kSamples);
                        probe.ink.push_back(share);
                        probe.inkCells += share;
                    }
                probes.push_back(std::move(probe));
            }
        }
        return probes;
    }

    // How many cells' worth of ink the two boxes differ by.
    static float Differing(const Probe& a, const Probe& b) {
        float d = 0;
        for (std::size_t k = 0; k < a.ink.size(); ++k) d += std::abs(a.ink[k] - b.ink[k]);
        return d;
    }
};

TEST_F(SymbolsShot, EveryColourKeepsItsOwnSymbolUnderEachSimulation) {
    Press("BtnSetting");
    Press("BtnSymbols");
    Press("BtnSettingClose");
    Draw();
    for (Vision vision : ColourVision::kAll) {
        SCOPED_TRACE(std::string(ColourVision::Name(vision)));
        const std::vector<Probe> probes = ProbeLayers(vision);
        std::map<int, std::vector<const Probe*>> byColour;
        for (const Probe& p : probes) {
            // The symbol stands out of its liquid: neither missing nor filling the box.
            EXPECT_GT(p.inkCells, kGrid * kGrid / 10) << "tube " << p.tube << " layer " << p.layer;
            EXPECT_LT(p.inkCells, kGrid * kGrid * 3 / 4)
                << "tube " << p.tube << " layer " << p.layer;
            byColour[p.id].push_back(&p);
        }
        EXPECT_EQ(byColour.size(), 12u) << "the level shows all twelve colours";
        // One colour, one symbol: each layer's box is nearer to another layer of its colour
        // than to any layer of another colour, by a clear margin (a player who has learnt a
        // colour's symbol knows it wherever it stands)...
        for (const Probe& p : probes) {
            float own = kGrid * kGrid, other = kGrid * kGrid;
            int nearest = -1;
            for (const Probe& q : probes) {
                if (&q == &p) continue;
                const float d = Differing(p, q);
                if (q.id == p.id)
                    own = std::min(own, d);
                else if (d < other)
                    other = d, nearest = q.id;
            }
            EXPECT_GE(other, own + 2) << "tube " << p.tube << " layer " << p.layer << " (colour "
                                      << p.id << ") looks like colour " << nearest;
        }
        // ...and the symbols of any two colours differ by several cells' worth of ink.
        for (const auto& [a, la] : byColour)
            for (const auto& [b, lb] : byColour)
                if (a < b) {
                    EXPECT_GE(Differing(*la.front(), *lb.front()), 6.0f)
                        << "colours " << a << " and " << b << " look alike";
                }
    }
}

TEST_F(SymbolsShot, TheSwitchIsOffUntilThePlayerTurnsItOn) {
    Draw();
    for (const Probe& p : ProbeLayers(Vision::Normal))
        EXPECT_LT(p.inkCells, 1.0f)
            << "tube " << p.tube << " layer " << p.layer << " shows a symbol";
}

// Mid-pour, the stream from tube 3 into tube 12: how many probes along its length show the ink
// of its colour's symbol, and how many were made.
std::pair<int, int> StreamInk(const Brimly::Sdl::Picture& picture, bool symbolsExpected) {
    auto& game = *Colvane::Gameplay::Gameplay::Instance();
    const LineRenderer* line =
        game.collections[3]->gameObject()->GetComponentInChildren<LineRenderer>(true);
    EXPECT_NE(line, nullptr);
    if (!line) return {0, 0};
    EXPECT_GE(line->points().size(), 2u) << "the stream is flowing";
    EXPECT_EQ(line->symbol() >= 0, symbolsExpected);
    const Color stream = line->color();
    const Color ink = LiquidSymbols::InkOn(stream);
    Camera* camera = Camera::main();
    int inked = 0, probed = 0;
    const auto& points = line->points();
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        for (int k = 0; k < 8; ++k) {
            const Vector3 w =
                points[i].position + (points[i + 1].position - points[i].position) * (k / 8.0f);
            const Vector3 sp = camera->WorldToScreenPoint(w);
            const int x = static_cast<int>(sp.x), y = picture.height - 1 - static_cast<int>(sp.y);
            for (int dx = 0; dx <= 0; ++dx) {  // the stream's own middle
                const int px = std::clamp(x + dx, 0, picture.width - 1),
                          py = std::clamp(y, 0, picture.height - 1);
                const std::uint8_t* p =
                    &picture.rgba[(static_cast<std::size_t>(py) * picture.width + px) * 4];
                const Color c{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
                ++probed;
                if (ColourVision::DeltaE(c, ink) < ColourVision::DeltaE(c, stream)) ++inked;
            }
        }
    return {inked, probed};
}

TEST_F(SymbolsShot, TheStreamCarriesItsLiquidsSymbol) {
    Press("BtnSetting");
    Press("BtnSymbols");
    Press("BtnSettingClose");
    sim_->Tap(3);
    sim_->Tap(12);
    sim_->Wait(0.9);
    Draw();
    const auto [inked, probed] = StreamInk(picture_, true);
    ASSERT_GT(probed, 40);
    EXPECT_GT(inked, probed / 20) << inked << " of " << probed << " probes show ink";
}

TEST_F(SymbolsShot, TheStreamShowsNoSymbolWithTheSwitchOff) {
    sim_->Tap(3);
    sim_->Tap(12);
    sim_->Wait(0.9);
    Draw();
    const auto [inked, probed] = StreamInk(picture_, false);
    ASSERT_GT(probed, 40);
    EXPECT_EQ(inked, 0) << inked << " of " << probed << " probes show ink";
}

}  // namespace
