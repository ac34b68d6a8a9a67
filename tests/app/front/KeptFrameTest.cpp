// The game as the window draws it, frame after frame and only where something changed: after
// a pour with its stream and the tutorial hand's pulse, the kept picture is the picture drawn
// whole; at rest with the hand pulsing, each frame redraws a small part of the screen; the
// extra-tube hint's pulse under its button, once a round of it was drawn, is its kept frames.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/sim/Simulator.h"
#include "platform/engine/render/Screen.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/TextLayout.h"
#include "support/SoftwareSurface.h"

namespace {

constexpr int kW = 540, kH = 960;

using Surface = SoftwareSurface<kW, kH>;

// Pixels whose channels are apart by more than one step.
int Differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size(); i += 4)
        for (std::size_t c = 0; c < 3; ++c)
            if (std::abs(int(a[i + c]) - int(b[i + c])) > 1) {
                ++n;
                break;
            }
    return n;
}

class KeptFrameTest : public ::testing::Test {
  protected:
    KeptFrameTest() {
        Brimly::Sim::SimOptions options;
        options.seed = 1;
        options.level = 0;
        std::string error;
        sim = Brimly::Sim::Simulator::Create(options, error);
        fonts = Brimly::Sdl::FontLibrary::Open(Brimly::Sdl::FontLibrary::DefaultDirectory(), error);
        Screen::SetResolution(kW, kH);
    }
    std::vector<std::uint8_t> Whole() {
        Surface s;
        Brimly::Sdl::SdlRenderer r(s.renderer, fonts.get());
        r.DrawFrame();
        return s.Pixels();
    }
    std::unique_ptr<Brimly::Sim::Simulator> sim;
    std::unique_ptr<Brimly::Sdl::FontLibrary> fonts;
};

TEST_F(KeptFrameTest, FramesDrawnWhereTheyChangedMakeTheWholePicture) {
    ASSERT_TRUE(sim);
    Surface kept;
    Brimly::Sdl::SdlRenderer renderer(kept.renderer, fonts.get());
    ASSERT_TRUE(renderer.Update());
    // The tutorial's pour (tube 1 into tube 0), frame by frame, stopped halfway and at its end.
    sim->Tap(1);
    sim->Tap(0);
    for (int frame = 0; frame < 90; ++frame) {
        sim->StepFrame();
        renderer.Update();
        if (frame == 27 || frame == 89) {
            EXPECT_EQ(Differing(kept.Pixels(), Whole()), 0) << "frame " << frame;
        }
    }
}

TEST_F(KeptFrameTest, TheHandsPulseRedrawsASmallPartOfTheScreen) {
    ASSERT_TRUE(sim);
    Surface kept;
    Brimly::Sdl::SdlRenderer renderer(kept.renderer, fonts.get());
    sim->Wait(1.0);
    ASSERT_TRUE(renderer.Update());
    long long most = 0;
    int drawn = 0, mostMade = 0, fewestCopied = 1 << 30;
    for (int frame = 0; frame < 60; ++frame) {
        sim->StepFrame();
        if (!renderer.Update()) continue;
        ++drawn;
        long long pixels = 0;
        for (const auto& a : renderer.redrawn()) pixels += a.pixels();
        most = std::max(most, pixels);
        // Only the hand's triangles are made again; the rest of the screen is copied.
        mostMade = std::max(mostMade, renderer.drawer().drawnItems());
        fewestCopied = std::min(fewestCopied, renderer.drawer().copiedItems());
    }
    EXPECT_GT(drawn, 30);  // the pulse moves
    EXPECT_LT(most, static_cast<long long>(kW) * kH / 20) << "of " << kW * kH << " pixels";
    EXPECT_EQ(mostMade, 1);
    EXPECT_GT(fewestCopied, 10);
    EXPECT_EQ(Differing(kept.Pixels(), Whole()), 0);
}

TEST_F(KeptFrameTest, TheExtraTubeHintsPulseComesBackAsTheFramesKept) {
    // Two levels to end the tutorial, then two tubes with no pour between them.
    Brimly::Sim::SimOptions options;
    options.seed = 1;
    options.level = 2;
    std::string table = "[";
    for (int level = 1; level <= 3; ++level) {
        const char* tubes = level < 3 ? "1111"
                                        "2222"
                                      : "1212"
                                        "2121";
        table += (level > 1 ? "," : "") + std::string("{\"Level\":") + std::to_string(level) +
                 ",\"total_pipe\":2";
        for (int k = 0; k < 8; ++k)
            table += ",\"pipe_" + std::to_string(k / 4 + 1) + "_" + std::to_string(k % 4 + 1) +
                     "\":" + tubes[k];
        table += "}";
    }
    options.levelTable = table + "]";
    std::string error;
    sim.reset();
    sim = Brimly::Sim::Simulator::Create(options, error);
    ASSERT_TRUE(sim) << error;
    Screen::SetResolution(kW, kH);
    Surface kept;
    Brimly::Sdl::SdlRenderer renderer(kept.renderer, fonts.get());
    sim->Wait(1.0);
    ASSERT_TRUE(renderer.Update());
    // Two rounds of the pulse (0.5 s each) drawn, then a third: its frames are copies of theirs.
    int drawn = 0, copied = 0;
    for (int frame = 0; frame < 90; ++frame) {
        sim->StepFrame();
        if (!renderer.Update() || frame < 60) continue;
        ++drawn;
        if (renderer.drawCalls() == 1) ++copied;
        if (frame % 10 == 5) {
            EXPECT_EQ(Differing(kept.Pixels(), Whole()), 0) << "frame " << frame;
        }
    }
    EXPECT_GT(drawn, 25);
    EXPECT_GT(copied, drawn / 2);
}

}  // namespace
