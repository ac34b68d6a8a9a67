// One engine frame of a busy scene: 2,000 objects in a hierarchy, each with a cheap Update,
// and 100 frame tasks waiting on game time; plus the idle frame of a scene where nothing moves.
#include <benchmark/benchmark.h>

#include "platform/engine/FrameTask.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Host.h"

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

void BuildScene(int objects, int tasks, int* counter, bool moving) {
    GameObject* parent = nullptr;
    for (int i = 0; i < objects; ++i) {
        // Groups of ten: a root with nine children.
        Transform* under = (i % 10 == 0) ? nullptr : parent->transform();
        GameObject* go = GameObject::Create("o", under);
        if (i % 10 == 0) parent = go;
        Component* c = moving ? static_cast<Component*>(go->AddComponent<Spinner>())
                              : static_cast<Component*>(go->AddComponent<Idle>());
        if (i < tasks) c->StartTask(Pulse(counter));
    }
}

void BM_EngineFrame(benchmark::State& state) {
    Host host;
    int counter = 0;
    BuildScene(2000, 100, &counter, true);
    host.Step(2);  // past the start phase
    for (auto _ : state) host.Step();
    benchmark::DoNotOptimize(counter);
    state.SetLabel("2000 objects, 100 tasks");
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

void BM_IdleFrame(benchmark::State& state) {
    Host host;
    int counter = 0;
    BuildScene(2000, 0, &counter, false);
    host.Step(2);
    for (auto _ : state) host.Step();
    state.SetLabel("2000 objects, nothing moves");
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
