// Cost of a frame's tween phase: 300 running tweens among 2,000 scene objects, stepped through
// Engine::Step at 1/60 s (the engine's idle frame cost is included; no component ticks); and of
// level resets pressed faster than frames come, which make and kill tweens with no frame between.
#include <benchmark/benchmark.h>

#include "BenchScene.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/tween/TweenEngine.h"

namespace {

void BM_TweenPhase(benchmark::State& state) {
    const int objects = 2000;
    const int running = static_cast<int>(state.range(0));
    Engine engine;
    TweenEngine& tweens = TweenEngine::Instance();
    std::vector<Transform*> all;
    for (int i = 0; i < objects; ++i) all.push_back(GameObject::Create("o")->transform());
    float value = 0.0f;
    for (int i = 0; i < running; ++i) {
        Transform* t = all[static_cast<std::size_t>(i * objects / std::max(1, running))];
        StartMixedTween(i, t, &value);
    }
    engine.Step(1.0 / 60.0);
    for (auto _ : state) engine.Step(1.0 / 60.0);
    state.counters["tweens"] = tweens.ActiveCount();
}
BENCHMARK(BM_TweenPhase)->Arg(0)->Arg(300)->Unit(benchmark::kMicrosecond);

// `resets` level resets in a row without a frame: each starts a move and a scale on each of 14
// tubes and kills them again with KillTweensOf, as a reset does. One frame follows (untimed).
void BM_ResetsWithoutAFrame(benchmark::State& state) {
    const int resets = static_cast<int>(state.range(0));
    Engine engine;
    TweenEngine& tweens = TweenEngine::Instance();
    std::vector<Transform*> tubes;
    for (int i = 0; i < 14; ++i) tubes.push_back(GameObject::Create("tube")->transform());
    std::int64_t killed = 0;
    for (auto _ : state) {
        for (int r = 0; r < resets; ++r) {
            for (Transform* t : tubes) {
                tweens.LocalMove(t, Vector3(1, 2, 0), 0.25f);
                tweens.Scale(t, 1.1f, 0.15f);
            }
            for (Transform* t : tubes) killed += tweens.KillTweensOf(t);
        }
        state.PauseTiming();
        engine.Step(1.0 / 60.0);
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(killed);
    state.counters["slots"] = static_cast<double>(tweens.StoredCount());
}
BENCHMARK(BM_ResetsWithoutAFrame)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
