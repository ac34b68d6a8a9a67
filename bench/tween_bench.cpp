// Cost of a frame's tween phase: 300 running tweens among 2,000 scene objects, stepped through
// Engine::Step at 1/60 s (the engine's idle frame cost is included; no component ticks).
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

}  // namespace

BENCHMARK_MAIN();
