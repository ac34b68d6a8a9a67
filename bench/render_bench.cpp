// Cost of drawing the game: the 14-tube level in the middle of a pour drawn whole by SDL's
// software renderer at 540 x 960; the CPU side of the same frame at 1080 x 1920 as the
// accelerated path pays it (draw list, batching, and handing SDL the geometry, without the
// rasterising); the frames a window draws as they come (only what changed: pours one after
// another, and level 1 at rest with the tutorial hand pulsing); and the draw calls per frame.
// Start-up to the first frame in a real window and the idle window's CPU are measured under
// Xvfb (bench/window_bench.sh).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "app/sim/Simulator.h"
#include "platform/engine/render/DrawList.h"
#include "platform/engine/render/Screen.h"
#include "platform/sdl/SceneDrawer.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/TextLayout.h"

namespace {

constexpr int kFourteenTubes = 254;  // a shipped level of 14 tubes in three rows

// The level with its first legal pour 0.35 s under way (a glass leaning, drops falling).
std::unique_ptr<Brimly::Sim::Simulator> MidPour(int width, int height) {
    Brimly::Sim::SimOptions options;
    options.seed = 1;
    options.level = kFourteenTubes;
    std::string error;
    auto sim = Brimly::Sim::Simulator::Create(options, error);
    if (!sim) return nullptr;
    Screen::SetResolution(width, height);
    const auto tubes = sim->Tubes();
    for (int from = 0; from < sim->TubeCount(); ++from)
        for (int to = 0; to < sim->TubeCount(); ++to) {
            const auto& a = tubes[static_cast<std::size_t>(from)];
            const auto& b = tubes[static_cast<std::size_t>(to)];
            if (from == to || a.empty() || b.size() >= 4 || (!b.empty() && b.back() != a.back()))
                continue;
            sim->Tap(from);
            sim->Tap(to);
            sim->Wait(0.35);
            return sim;
        }
    return sim;
}

struct Target {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    Target(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    }
    ~Target() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

// Taps the first legal pour of the board; false when there is none.
bool StartPour(Brimly::Sim::Simulator& sim) {
    const auto tubes = sim.Tubes();
    for (int from = 0; from < sim.TubeCount(); ++from)
        for (int to = 0; to < sim.TubeCount(); ++to) {
            const auto& a = tubes[static_cast<std::size_t>(from)];
            const auto& b = tubes[static_cast<std::size_t>(to)];
            if (from == to || a.empty() || b.size() >= 4 || (!b.empty() && b.back() != a.back()))
                continue;
            sim.Tap(from);
            sim.Tap(to);
            return true;
        }
    return false;
}

// Three levels, the third two tubes with no pour between them: past the tutorial's levels, the
// extra-tube hint shows and pulses for ever.
constexpr const char* kStuckTable =
    R"([{"Level":1,"total_pipe":2,"pipe_1_1":1,"pipe_1_2":1,"pipe_1_3":1,"pipe_1_4":1,)"
    R"("pipe_2_1":2,"pipe_2_2":2,"pipe_2_3":2,"pipe_2_4":2},)"
    R"({"Level":2,"total_pipe":2,"pipe_1_1":1,"pipe_1_2":1,"pipe_1_3":1,"pipe_1_4":1,)"
    R"("pipe_2_1":2,"pipe_2_2":2,"pipe_2_3":2,"pipe_2_4":2},)"
    R"({"Level":3,"total_pipe":2,"pipe_1_1":1,"pipe_1_2":2,"pipe_1_3":1,"pipe_1_4":2,)"
    R"("pipe_2_1":2,"pipe_2_2":1,"pipe_2_3":2,"pipe_2_4":1}])";

enum class Scene { Pouring, HandPulse, AddTubeHint };

// The frames of a window as they come, each drawn by SdlRenderer::Update (only what changed)
// with SDL's software renderer: the 14-tube level pouring one pour after another, level 1 at
// rest with its tutorial hand pulsing, or a board with no pour and the extra-tube hint
// pulsing. The engine's step is timed too: CPU per frame x 60 is the share of a core at the
// display's rate.
void SoftwareFramesAsTheyCome(benchmark::State& state, Scene scene) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const bool pouring = scene == Scene::Pouring;
    Brimly::Sim::SimOptions options;
    options.seed = 1;
    options.level = pouring ? kFourteenTubes : scene == Scene::AddTubeHint ? 2 : 0;
    if (scene == Scene::AddTubeHint) options.levelTable = kStuckTable;
    std::string error;
    auto sim = Brimly::Sim::Simulator::Create(options, error);
    auto fonts =
        Brimly::Sdl::FontLibrary::Open(Brimly::Sdl::FontLibrary::DefaultDirectory(), error);
    Target target(w, h);
    if (!sim || !target.renderer) {
        state.SkipWithError("no sim or no software renderer");
        return;
    }
    Screen::SetResolution(w, h);
    sim->Wait(1.0);
    Brimly::Sdl::SdlRenderer renderer(target.renderer, fonts.get());
    renderer.Update();
    SDL_RenderFlush(target.renderer);
    double drawn = 0, calls = 0, pixels = 0, frames = 0;
    for (auto _ : state) {
        if (pouring && sim->Settled()) {
            state.PauseTiming();
            if (!StartPour(*sim)) sim->JumpToLevel(kFourteenTubes);
            state.ResumeTiming();
        }
        sim->StepFrame();
        if (renderer.Update()) {
            ++drawn;
            calls += renderer.drawCalls();
            for (const auto& a : renderer.redrawn()) pixels += static_cast<double>(a.pixels());
        }
        SDL_RenderFlush(target.renderer);
        ++frames;
    }
    state.counters["drawn"] = drawn / frames;
    state.counters["drawCalls"] = drawn > 0 ? calls / drawn : 0;
    state.counters["redrawnShare"] = drawn > 0 ? pixels / drawn / (static_cast<double>(w) * h) : 0;
}

void BM_SoftwarePourFrames(benchmark::State& state) {
    SoftwareFramesAsTheyCome(state, Scene::Pouring);
}
BENCHMARK(BM_SoftwarePourFrames)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond);

void BM_SoftwareHandPulseFrames(benchmark::State& state) {
    SoftwareFramesAsTheyCome(state, Scene::HandPulse);
}
BENCHMARK(BM_SoftwareHandPulseFrames)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMicrosecond);

void BM_SoftwareAddTubeHintFrames(benchmark::State& state) {
    SoftwareFramesAsTheyCome(state, Scene::AddTubeHint);
}
BENCHMARK(BM_SoftwareAddTubeHintFrames)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMicrosecond);

void BM_SoftwareFrame14TubesMidPour540x960(benchmark::State& state) {
    auto sim = MidPour(540, 960);
    std::string error;
    auto fonts =
        Brimly::Sdl::FontLibrary::Open(Brimly::Sdl::FontLibrary::DefaultDirectory(), error);
    Target target(540, 960);
    if (!sim || !target.renderer) {
        state.SkipWithError("no sim or no software renderer");
        return;
    }
    Brimly::Sdl::SdlRenderer renderer(target.renderer, fonts.get());
    for (auto _ : state) {
        renderer.DrawFrame();
        SDL_RenderFlush(target.renderer);
    }
    state.counters["drawCalls"] = renderer.drawCalls();
    state.counters["triangles"] = static_cast<double>(renderer.batch().indices().size() / 3);
}
BENCHMARK(BM_SoftwareFrame14TubesMidPour540x960)->Unit(benchmark::kMillisecond);

// Draw list and batch only: what any backend pays before it talks to SDL. Argument 0: every
// thing made afresh; 1: the same frame again, each thing copied from the last.
void BM_DrawListAndBatch1080x1920(benchmark::State& state) {
    auto sim = MidPour(1080, 1920);
    std::string error;
    auto fonts =
        Brimly::Sdl::FontLibrary::Open(Brimly::Sdl::FontLibrary::DefaultDirectory(), error);
    if (!sim) {
        state.SkipWithError("no sim");
        return;
    }
    Brimly::Sdl::SceneDrawer drawer(fonts.get());
    drawer.copyUnchanged(state.range(0) != 0);
    Brimly::Sdl::Batch batch;
    DrawList list;
    for (auto _ : state) {
        DrawList::Build(list);
        drawer.Build(list, batch);
        benchmark::DoNotOptimize(batch.vertices().data());
    }
    state.counters["runs"] = static_cast<double>(batch.runs().size());
    state.counters["vertices"] = static_cast<double>(batch.vertices().size());
}
BENCHMARK(BM_DrawListAndBatch1080x1920)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same plus SDL_RenderGeometry for each run, queued but not rasterised: the frame's CPU cost
// on the accelerated path up to the driver.
void BM_FrameSubmission1080x1920(benchmark::State& state) {
    auto sim = MidPour(1080, 1920);
    std::string error;
    auto fonts =
        Brimly::Sdl::FontLibrary::Open(Brimly::Sdl::FontLibrary::DefaultDirectory(), error);
    Target target(1080, 1920);
    if (!sim || !target.renderer) {
        state.SkipWithError("no sim or no software renderer");
        return;
    }
    Brimly::Sdl::SdlRenderer renderer(target.renderer, fonts.get());
    renderer.DrawFrame();
    SDL_RenderFlush(target.renderer);  // textures uploaded once, as in a running game
    for (auto _ : state) {
        renderer.DrawFrame();
        state.PauseTiming();
        // Throw the queued commands away unrasterised: a new renderer each time is too slow, so
        // flush a cleared one instead, outside the timing.
        SDL_RenderFlush(target.renderer);
        state.ResumeTiming();
    }
    state.counters["drawCalls"] = renderer.drawCalls();
}
BENCHMARK(BM_FrameSubmission1080x1920)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
