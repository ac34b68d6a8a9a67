// One engine frame of a busy scene: 2,000 objects in a hierarchy, each with a cheap Update,
// 300 running tweens and 100 frame tasks waiting on game time; plus the idle frame of a scene
// where nothing moves.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "BenchScene.h"
#include "platform/engine/input/Host.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/tasks/FrameTask.h"
#include "platform/engine/tween/TweenEngine.h"

// Counts heap allocations so the frame's steady state can be shown to make none.
namespace {
std::atomic<long> g_allocations{0};
}  // namespace
// The replacements stay out of line: inlined into a new-expression, GCC pairs malloc or free
// with the standard operator new or delete and warns of a mismatch (-Wmismatched-new-delete).
[[gnu::noinline]] void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {
class Spinner : public Component {
  public:
    float angle = 0.0f;
    void Update() override { angle += 90.0f * Time::deltaTime(); }
};

class Idle : public Component {};

FrameTask Pulse(int* counter) {
    for (;;) {
        co_await WaitForSeconds{0.5f};
        ++*counter;
    }
}

void BuildScene(int objects, int tasks, int* counter, bool moving,
                std::vector<Transform*>* all = nullptr) {
    GameObject* parent = nullptr;
    for (int i = 0; i < objects; ++i) {
        // Groups of ten: a root with nine children.
        Transform* under = (i % 10 == 0) ? nullptr : parent->transform();
        GameObject* go = GameObject::Create("o", under);
        if (i % 10 == 0) parent = go;
        Component* c = moving ? static_cast<Component*>(go->AddComponent<Spinner>())
                              : static_cast<Component*>(go->AddComponent<Idle>());
        if (i < tasks) c->StartTask(Pulse(counter));
        if (all) all->push_back(go->transform());
    }
}

void StartTweens(const std::vector<Transform*>& all, int count, float* value) {
    for (int i = 0; i < count; ++i)
        StartMixedTween(i, all[static_cast<std::size_t>(i * 6 + 3)], value);
}

void BM_EngineFrame(benchmark::State& state) {
    Host host;
    int counter = 0;
    float value = 0.0f;
    std::vector<Transform*> all;
    BuildScene(2000, 100, &counter, true, &all);
    StartTweens(all, 300, &value);
    host.Step(2);  // past the start phase
    long before = g_allocations.load();
    for (auto _ : state) host.Step();
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
    benchmark::DoNotOptimize(counter);
    state.counters["tweens"] = TweenEngine::Instance().ActiveCount();
    state.SetLabel("2000 objects, 300 tweens, 100 tasks");
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

void BM_IdleFrame(benchmark::State& state) {
    Host host;
    int counter = 0;
    BuildScene(2000, 0, &counter, false);
    host.Step(2);
    long before = g_allocations.load();
    for (auto _ : state) host.Step();
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
    state.SetLabel("2000 objects, nothing moves");
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
