// The windowed game: the loading scene, then the game scene, on an engine driven by the
// window's frames.
#include "app/front/Play.h"

#include <filesystem>
#include <system_error>

#include "app/sim/SimOptions.h"
#include "app/sim/Simulator.h"
#include "content/PaintCache.h"
#include "platform/engine/base/Debug.h"
#include "platform/engine/storage/DataFolder.h"
#include "platform/sdl/Window.h"

namespace Brimly::Front {

namespace {

// Where the program lies: the build paints the pictures beside it.
std::filesystem::path ProgramFolder() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    std::error_code ec;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return program.parent_path();
#endif
    return {};
}

}  // namespace

int Play::Run(const std::vector<std::string>& args) {
    std::string error;
    auto options = Sim::SimOptions::Parse(args, error);
    if (!options) {
        Debug::LogError(error + "; usage: brimly [--levels FILE] [--level K] [--data-dir DIR]");
        return 2;
    }
    auto window = Sdl::Window::Open({}, error);
    if (!window) {
        Debug::LogError("brimly: " + error);
        return 1;
    }
    if (!options->dataDir) options->dataDir = DataFolder();
    Content::PaintCache::UseFolder(*options->dataDir);
    // A first start reads the pictures the build painted rather than painting them.
    Content::PaintCache::UseShipped(ProgramFolder());
    // The game opens on its loading screen, which hands over to the game scene.
    if (options->start == Sim::SimOptions::Start::Unset)
        options->start = Sim::SimOptions::Start::Loading;
    // The sim's start-up is the game's: the store, the seed, the scene with its table and level.
    // The window then drives the same engine with real frame times.
    auto game = Sim::Simulator::Create(*options, error);
    if (!game) {
        Debug::LogError(error);
        return 2;
    }
    return window->Run(game->host().engine());
}

}  // namespace Brimly::Front
