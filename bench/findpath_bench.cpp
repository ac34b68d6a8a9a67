// findpath_bench: A* across a 64 x 64 grid with scattered walls, corner to corner.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "combat/Grid.h"
#include "combat/Pathfinding.h"
#include "platform/engine/base/Random.h"
#include "platform/engine/physics/BoxCollider2D.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"

namespace {

constexpr int kSize = 64;
constexpr int kWallLayer = 8;

// One engine with the grid for the whole program: building the walls costs far more than a
// search and is not what is measured.
struct Scene {
    Scene() {
        RandomGenerator rng(2024);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const bool corner = (x < 2 && y < 2) || (x >= kSize - 2 && y >= kSize - 2);
                if (corner || rng.Range(0, 100) >= 22) continue;
                GameObject* wall = GameObject::Create("wall");
                wall->layer(kWallLayer);
                wall->transform()->position({x - kSize / 2 + 0.5f, y - kSize / 2 + 0.5f, 0});
                wall->AddComponent<BoxCollider2D>()->size({0.9f, 0.9f});
            }
        }
        GameObject* go = GameObject::Create("grid");
        grid = go->AddComponent<Game::Combat::Grid>();
        pathfinding = go->AddComponent<Game::Combat::Pathfinding>();
        grid->WallMask = 1 << kWallLayer;
        grid->vGridWorldSize = {kSize, kSize};
        grid->fNodeRadius = 0.5f;
        grid->Init();
    }
    Engine engine;
    Game::Combat::Grid* grid = nullptr;
    Game::Combat::Pathfinding* pathfinding = nullptr;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_FindPathCornerToCorner(benchmark::State& state) {
    Scene& s = TheScene();
    const Vector2 from{-kSize / 2 + 0.5f, -kSize / 2 + 0.5f};
    const Vector2 to{kSize / 2 - 0.5f, kSize / 2 - 0.5f};
    std::size_t steps = 0;
    for (auto _ : state) {
        auto path = s.pathfinding->FindPath(from, to);
        if (!path) state.SkipWithError("no path through the walls");
        steps = path ? path->size() : 0;
        benchmark::DoNotOptimize(path);
    }
    state.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK(BM_FindPathCornerToCorner)->Unit(benchmark::kMicrosecond);

// A target that is walled off: the search visits every reachable node before giving up.
void BM_FindPathUnreachable(benchmark::State& state) {
    Scene& s = TheScene();
    static bool walled = false;
    if (!walled) {
        // Ring the top-right corner cell with walls and sample them into the grid.
        for (auto [x, y] : {std::pair{kSize - 2, kSize - 1}, std::pair{kSize - 1, kSize - 2}}) {
            GameObject* wall = GameObject::Create("ring");
            wall->layer(kWallLayer);
            wall->transform()->position({x - kSize / 2 + 0.5f, y - kSize / 2 + 0.5f, 0});
            wall->AddComponent<BoxCollider2D>()->size({0.9f, 0.9f});
        }
        s.grid->RefreshWall();
        walled = true;
    }
    const Vector2 from{-kSize / 2 + 0.5f, -kSize / 2 + 0.5f};
    const Vector2 to{kSize / 2 - 0.5f, kSize / 2 - 0.5f};
    for (auto _ : state) {
        auto path = s.pathfinding->FindPath(from, to);
        if (path) state.SkipWithError("the corner should be walled off");
        benchmark::DoNotOptimize(path);
    }
}
BENCHMARK(BM_FindPathUnreachable)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
