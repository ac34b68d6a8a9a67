// Entry point of the browser build: the windowed game of the desktop (the same start-up, scene
// and SDL backend) drawing on the page's canvas, one turn per animation frame while anything
// moves; at rest the page asks for no frames until input or the next due time. The browser's
// services stand behind the SDK kinds (fetch, navigator.vibrate, new tabs, the data folder in
// localStorage), and window.brimly.sim(line) answers `brimly sim` commands on the live game.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "app/sim/SimOptions.h"
#include "app/sim/SimSession.h"
#include "app/sim/Simulator.h"
#include "content/PaintCache.h"
#include "platform/engine/base/Debug.h"
#include "platform/engine/base/Json.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/scene/Application.h"
#include "platform/engine/scene/Engine.h"
#include "platform/sdk/Haptics.h"
#include "platform/sdk/HttpClient.h"
#include "platform/sdl/Window.h"
#include "platform/web/BrowserPage.h"
#include "platform/web/FetchHttpClient.h"
#include "platform/web/PageOverlay.h"
#include "platform/web/WebHaptics.h"
#include "services/InternetConnection.h"

namespace {

using Brimly::Sim::SimOptions;
using Brimly::Sim::SimSession;
using Brimly::Sim::Simulator;

// storage.js makes this folder and keeps its files in localStorage: the preferences, the
// analytics log, the reminders and ads.json, as in a desktop data folder.
constexpr const char* kDataFolder = "/data";

struct WebGame {
    std::unique_ptr<Brimly::Sdl::Window> window;
    std::unique_ptr<Simulator> game;
    std::unique_ptr<SimSession> session;
    int screenWidth = 0, screenHeight = 0;
    std::string answer;
    // Since the page last asked (window.brimly.frames()): animation frames, the frames drawn
    // among them, and the time the drawn ones took from events to present.
    long turns = 0;
    long drawn = 0;
    double drawnSeconds = 0.0;
    double longestDrawn = 0.0;
};

WebGame* theGame = nullptr;

// The EM_JS blocks are JavaScript, which the C++ layout would break.
// clang-format off
EM_JS(char*, brimly_page_address, (), {
    return allocateUTF8(location.href.split("#")[0]);
});
// clang-format on

// clang-format off
EM_JS(double, brimly_pixel_ratio, (), {
    return window.devicePixelRatio || 1;
});
// clang-format on

// clang-format off
EM_JS(void, brimly_page_ready, (), {
    if (Module.onBrimlyReady) Module.onBrimlyReady();
});
// clang-format on

// The safe area follows the canvas: read again whenever its size in pixels changes (the
// window's screen hook calls it, from Begin on).
void SyncSafeArea(WebGame& g) {
    if (Screen::width() == g.screenWidth && Screen::height() == g.screenHeight) return;
    g.screenWidth = Screen::width();
    g.screenHeight = Screen::height();
    const float ratio = static_cast<float>(brimly_pixel_ratio());
    Screen::safeArea(
        BrowserPage::SafeArea(BrowserPage::SafeAreaInsets(), g.screenWidth, g.screenHeight, ratio));
    Screen::dpi(96.0f * ratio);
}

// A resting game stops asking for animation frames until the page sees input, changes size or
// visibility, or the engine's next wait is due (the page's listeners call brimly_wake).
// clang-format off
EM_JS(void, brimly_sleep, (double wakeInMs), {
    const wake = () => Module._brimly_wake();
    if (!Module.brimlyWakeListening) {
        Module.brimlyWakeListening = true;
        const options = {capture: true, passive: true};
        for (const type of ["pointerdown", "pointerup", "pointermove", "touchstart", "touchmove",
                            "touchend", "touchcancel", "keydown", "keyup", "wheel", "focus"])
            window.addEventListener(type, wake, options);
        window.addEventListener("resize", wake);
        document.addEventListener("visibilitychange", wake);
    }
    if (Module.brimlyWakeTimer) clearTimeout(Module.brimlyWakeTimer);
    Module.brimlyWakeTimer = wakeInMs >= 0 ? setTimeout(wake, wakeInMs) : 0;
});
// clang-format on

bool sleeping = false;

void Sleep(Engine& engine) {
    const double due = engine.SecondsUntilDue();
    sleeping = true;
    emscripten_pause_main_loop();
    brimly_sleep(due == Engine::kNever ? -1.0 : std::ceil(due * 1000.0));
}

}  // namespace

// Called by the page's listeners and timer; does nothing while the game runs.
extern "C" EMSCRIPTEN_KEEPALIVE void brimly_wake() {
    if (!sleeping) return;
    sleeping = false;
    emscripten_resume_main_loop();
}

namespace {

void Frame(void* arg) {
    auto& g = *static_cast<WebGame*>(arg);
    try {
        Engine& engine = g.game->host().engine();
        const int drawnBefore = g.window->framesDrawn();
        const double started = emscripten_get_now();
        const bool going = g.window->Frame(engine, false);
        ++g.turns;
        if (g.window->framesDrawn() != drawnBefore) {
            const double took = (emscripten_get_now() - started) / 1000.0;
            ++g.drawn;
            g.drawnSeconds += took;
            g.longestDrawn = std::max(g.longestDrawn, took);
        }
        if (going && g.window->atRest()) Sleep(engine);
        if (!going) {
            // The game quit (the quit prompt): the page stays, the game stops.
            g.window->End(engine);
            emscripten_cancel_main_loop();
            Debug::Log("brimly web: the game has quit; reload the page to play again");
        }
    } catch (const std::exception& e) {
        // A fault of the game itself: one line, and the page stops stepping a broken scene.
        Debug::LogError(std::string("brimly web: internal error: ") + e.what());
        emscripten_cancel_main_loop();
    }
}

// The page's own services of the SDK kinds, before the scene asks for them. The simulator's
// start-up installs the rest over the data folder (analytics, reminders, house ads).
void InstallServices() {
    Haptics::SetCurrent(std::make_shared<WebHaptics>());
    HttpClient::SetCurrent(std::make_shared<FetchHttpClient>());
    // A page may read only answers its own server allows: the probe asks the page's server.
    char* address = brimly_page_address();
    Game::Common::InternetConnection::probeAddress(address);
    std::free(address);
}

int Start() {
    InstallServices();
    Brimly::Sdl::WindowOptions options;
    options.pauseOnFocusLoss = false;
    options.outputLasts = true;  // canvas.js
    // The tutorial hand's pulse, while nothing else moves, is the page's to play: the canvas
    // then stays as it is (a changed WebGL canvas costs the page a whole frame).
    static PageOverlay overlay;
    options.overlay = &overlay;
    // A turned phone's new safe area is in place for the frame the turn brings; read only after
    // it, the frame laid out the bars and the board in the old one, and the page then slept.
    options.screenChanged = [] {
        if (theGame) SyncSafeArea(*theGame);
    };
    std::string error;
    auto window = Brimly::Sdl::Window::Open(options, error);
    if (!window) {
        Debug::LogError("brimly web: " + error);
        return 1;
    }
    // The pictures, painted by the build (brimly.data).
    Brimly::Content::PaintCache::UseShipped("/shipped");
    SimOptions simOptions;
    simOptions.dataDir = kDataFolder;
    auto game = Simulator::Create(simOptions, error);
    if (!game) {
        Debug::LogError("brimly web: " + error);
        return 1;
    }
    Application::platform(RuntimePlatform::Web);
    // Lives as long as the page: the browser calls Frame after main has returned.
    theGame = new WebGame;
    theGame->window = std::move(window);
    theGame->game = std::move(game);
    theGame->session = std::make_unique<SimSession>(*theGame->game);
    theGame->window->Begin(theGame->game->host().engine());
    // After Begin, which installs the desktop's opener.
    Application::SetURLOpener(&BrowserPage::OpenInNewTab);
    brimly_page_ready();
    // 0 frames per second: the browser's animation frame paces the loop.
    emscripten_set_main_loop_arg(Frame, theGame, 0, 0);
    return 0;
}

}  // namespace

// window.brimly.sim(line): one `brimly sim` command on the running game, answered with the
// same JSON line. Commands that step frames (tap, wait, settle) step the live engine at the
// sim's fixed 1/60 s, between two animation frames.
extern "C" EMSCRIPTEN_KEEPALIVE const char* brimly_sim(const char* line) {
    if (!theGame) return R"({"ok":false,"error":"the game has not started"})";
    try {
        auto answer = theGame->session->Answer(line ? line : "");
        theGame->answer = answer ? *answer : R"({"ok":true,"skipped":true})";
        theGame->window->Redraw();
        brimly_wake();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("sim: internal error: ") + e.what());
        theGame->answer = R"({"ok":false,"error":"internal error"})";
    }
    return theGame->answer.c_str();
}

// window.brimly.frames(): the counts since the last call, then starts counting afresh.
extern "C" EMSCRIPTEN_KEEPALIVE const char* brimly_frames() {
    if (!theGame) return "{}";
    WebGame& g = *theGame;
    const double mean = g.drawn > 0 ? g.drawnSeconds / static_cast<double>(g.drawn) : 0.0;
    g.answer = Json::Object()
                   .Set("turns", static_cast<int>(g.turns))
                   .Set("drawn", static_cast<int>(g.drawn))
                   .Set("drawnMeanMs", std::round(mean * 1e6) / 1e3)
                   .Set("drawnLongestMs", std::round(g.longestDrawn * 1e6) / 1e3)
                   .Dump();
    g.turns = g.drawn = 0;
    g.drawnSeconds = g.longestDrawn = 0.0;
    return g.answer.c_str();
}

int main() {
    try {
        return Start();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("brimly web: internal error: ") + e.what());
    }
    return 1;
}
