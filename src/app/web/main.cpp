// Entry point of the browser build: builds the game scene and steps the engine once per
// animation frame, with the frame's real time. Nothing is drawn yet (the window program is not
// part of this build); the page shows that the engine, the game, SDL and the bundled font run
// as WebAssembly.
#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "content/SampleScene.h"
#include "core/Gameplay.h"
#include "platform/engine/base/Debug.h"
#include "platform/engine/base/Random.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/storage/MemoryPreferenceStore.h"
#include "platform/engine/storage/PreferenceStore.h"
#include "platform/sdl/SdlVersion.h"
#include "platform/sdl/TextLayout.h"

namespace {

using Colvane::Gameplay::Gameplay;

// Frames after which the page is told the scene runs (the first builds the level), and after
// which it is told the animation frames keep coming.
constexpr long kReportFrame = 2;
constexpr long kSecondReportFrame = 60;

struct WebGame {
    Engine engine;
    double lastSeconds = 0.0;
    long frames = 0;
};

void Report(const WebGame& game) {
    const Gameplay* g = Gameplay::Instance();
    char line[160];
    std::snprintf(line, sizeof line,
                  "brimly web: %s runs, %zu tubes on the first level, %ld frames stepped, "
                  "%.2f s of game time",
                  Content::SampleScene::kName, g ? g->collections.size() : std::size_t{0},
                  game.frames, game.engine.time().time);
    Debug::Log(line);
}

void Frame(void* arg) {
    auto& game = *static_cast<WebGame*>(arg);
    try {
        const double now = emscripten_get_now() / 1000.0;
        game.engine.Step(now - game.lastSeconds);
        game.lastSeconds = now;
        ++game.frames;
        if (game.frames == kReportFrame || game.frames == kSecondReportFrame) Report(game);
    } catch (const std::exception& e) {
        // A fault of the game itself: one line, and the page stops stepping a broken scene.
        Debug::LogError(std::string("brimly web: internal error: ") + e.what());
        emscripten_cancel_main_loop();
    }
}

void CheckFont() {
    std::string error;
    if (Sdl::FontLibrary::Open(Sdl::FontLibrary::DefaultDirectory(), error))
        Debug::Log("brimly web: font read from the bundle, " + Sdl::LinkedVersion());
    else
        Debug::LogError("brimly web: " + error);
}

}  // namespace

int main() {
    try {
        PreferenceStore::SetCurrent(std::make_shared<MemoryPreferenceStore>());
        Random::InitState(static_cast<int>(emscripten_get_now()));
        CheckFont();
        // Lives as long as the page: the browser calls Frame after main has returned.
        auto* game = new WebGame;
        Content::SampleScene::Register();
        game->engine.LoadScene(Content::SampleScene::kName);
        game->lastSeconds = emscripten_get_now() / 1000.0;
        // 0 frames per second: the browser's animation frame paces the loop.
        emscripten_set_main_loop_arg(Frame, game, 0, 0);
        return 0;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("brimly web: internal error: ") + e.what());
    }
    return 1;
}
