// Entry point of the game program: `brimly` plays in a window, `brimly demo` plays headless for
// a while and says so in one line, `brimly sim` drives the game from text on standard input and
// `brimly shot` does the same while drawing pictures of it; `brimly paint DIR` paints the
// pictures the build ships beside the program.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/front/Play.h"
#include "app/front/Shot.h"
#include "app/notifications/NotificationsCommand.h"
#include "app/sim/HeadlessDemo.h"
#include "app/sim/SimOptions.h"
#include "app/sim/SimSession.h"
#include "app/sim/Simulator.h"
#include "content/SampleScene.h"
#include "content/ShippedPictures.h"
#include "platform/engine/base/Debug.h"

namespace {

constexpr int kBadArguments = 2;

int RunSim(const std::vector<std::string>& args) {
    using namespace Brimly::Sim;
    std::string error;
    auto options = SimOptions::Parse(args, error);
    if (!options) {
        Debug::LogError(error);
        return kBadArguments;
    }
    auto simulator = Simulator::Create(*options, error);
    if (!simulator) {
        Debug::LogError(error);
        return kBadArguments;
    }
    SimSession session(*simulator);
    try {
        session.Run(std::cin, std::cout);
    } catch (const std::exception& e) {
        // A fault of the game itself, not of the input: say so rather than abort.
        Debug::LogError(std::string("sim: internal error: ") + e.what());
        return 1;
    }
    return 0;
}

int RunShot(const std::vector<std::string>& args) {
    std::string error;
    auto options = Brimly::Front::ShotOptions::Parse(args, error);
    if (!options) {
        Debug::LogError(error);
        return kBadArguments;
    }
    return Brimly::Front::Shot::Run(*options, std::cin, std::cout);
}

// `brimly paint DIR`: every picture painted into DIR/paint-cache/, as the build ships them.
int RunPaint(const std::vector<std::string>& args) {
    if (args.size() != 1 || args[0].empty()) {
        Debug::LogError("usage: brimly paint DIR");
        return kBadArguments;
    }
    std::string error;
    if (!Brimly::Content::ShippedPictures::PaintInto(args[0], error)) {
        Debug::LogError(error);
        return 1;
    }
    return 0;
}

int Run(const std::vector<std::string>& args) {
    // Every program below may start on either of the game's scenes.
    Brimly::Content::SampleScene::Register();
    if (args.empty() || args[0].rfind("--", 0) == 0) return Brimly::Front::Play::Run(args);
    if (args[0] == "demo") {
        std::cout << Brimly::Sim::HeadlessDemo::Run() << std::endl;
        return 0;
    }
    if (args[0] == "sim") return RunSim({args.begin() + 1, args.end()});
    if (args[0] == "shot") return RunShot({args.begin() + 1, args.end()});
    if (args[0] == "paint") return RunPaint({args.begin() + 1, args.end()});
    if (args[0] == "notifications")
        return Brimly::Notifications::Run({args.begin() + 1, args.end()}, std::cout);
    Debug::LogError("unknown argument \"" + args[0] +
                    "\"; usage: brimly [--level K] [--data-dir DIR], brimly demo, " +
                    Brimly::Sim::SimOptions::kUsage + ", " + Brimly::Front::ShotOptions::kUsage +
                    ", brimly paint DIR, or brimly notifications");
    return kBadArguments;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run({argv + 1, argv + argc});
    } catch (const std::exception& e) {
        // Out of memory or a fault of the game itself: one line, never an abort.
        Debug::LogError(std::string("brimly: internal error: ") + e.what());
    } catch (...) {
        Debug::LogError("brimly: internal error of unknown kind");
    }
    return 1;
}
