// Window, renderer and frame loop of the desktop game.
#include "platform/sdl/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/base/Debug.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/scene/Application.h"
#include "platform/engine/scene/Engine.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/sdl/PulseHandOff.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/TextLayout.h"

namespace Brimly::Sdl {

struct Window::Sdl {
    SDL_Window* window = nullptr;
    std::vector<SDL_Rect> rects;
    SDL_Renderer* renderer = nullptr;
    // GLX's copy of a back buffer's rectangle to the window (GLX_MESA_copy_sub_buffer), where
    // the renderer draws with GLX: the back buffer, never swapped, keeps the picture.
    using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int w,
                                   int h);
    CopySubBuffer copySubBuffer = nullptr;
    void* glxDisplay = nullptr;
    unsigned long glxDrawable = 0;
    double resizedAt = -1e9;  // the window's last change of size
    bool software = false;    // the renderer draws into the window's own pixels
    SdlInput input;
    PointerMapping mapping;
    ~Sdl() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

namespace {

// Seconds from an arbitrary start: only differences between two calls mean anything.
double Now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// The reference size scaled to `share` of the display's usable height, kept inside its width.
void StartSize(const WindowOptions& o, int& w, int& h) {
    SDL_Rect usable{0, 0, o.referenceWidth / 2, o.referenceHeight / 2};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    float scale =
        o.displayShare * static_cast<float>(usable.h) / static_cast<float>(o.referenceHeight);
    scale = std::min(scale,
                     0.95f * static_cast<float>(usable.w) / static_cast<float>(o.referenceWidth));
    if (!(scale > 0.0f)) scale = 0.5f;
    w = std::max(1, static_cast<int>(std::lround(static_cast<float>(o.referenceWidth) * scale)));
    h = std::max(1, static_cast<int>(std::lround(static_cast<float>(o.referenceHeight) * scale)));
}

// Whether SDL_VIDEODRIVER (a name, or several separated by commas) names `driver`.
bool Asked(const char* driver) {
    const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!hint) return false;
    const std::string names = hint;
    for (std::size_t at = 0; at <= names.size();) {
        std::size_t end = names.find(',', at);
        if (end == std::string::npos) end = names.size();
        if (SDL_strcasecmp(names.substr(at, end - at).c_str(), driver) == 0) return true;
        at = end + 1;
    }
    return false;
}

// The renderer's GLX context, when it has one that copies rectangles of its back buffer to the
// window. Without it every present swaps, and the back buffer's pixels are lost each time.
struct CopySubBufferFound {
    void* copy = nullptr;
    void* display = nullptr;
    unsigned long drawable = 0;
};

void FindCopySubBuffer(SDL_Renderer* renderer, const SdlRenderer::Kind& kind,
                       CopySubBufferFound& found) {
    // SDL's desktop GL renderer on X11 draws with GLX unless told to take EGL; elsewhere the
    // glX names would resolve to whatever the GL loader hands out for unknown names.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || SDL_strcmp(driver, "x11") != 0 ||
        SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE))
        return;
    if (kind.name != "opengl") return;
    using CurrentDisplay = void* (*)();
    using CurrentDrawable = unsigned long (*)();
    using Extensions = const char* (*)(void* display, int screen);
    SDL_RenderFlush(renderer);  // makes the renderer's context current
    auto display = reinterpret_cast<CurrentDisplay>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
    auto drawable =
        reinterpret_cast<CurrentDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
    auto extensions =
        reinterpret_cast<Extensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    if (!display || !drawable || !extensions || !display() || !drawable()) return;
    const char* list = extensions(display(), 0);
    if (!list || !SDL_strstr(list, "GLX_MESA_copy_sub_buffer")) return;
    found.copy = SDL_GL_GetProcAddress("glXCopySubBufferMESA");
    found.display = display();
    found.drawable = drawable();
}

bool ShowsNothing(const char* driver) {
    return SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0;
}

// The drivers to try when the caller names none: SDL's own order, without the ones that show
// nothing (SDL falls back to offscreen where Mesa's EGL is installed, and the game would then
// run unseen until killed), and without Wayland when no compositor's socket can be named
// (libwayland then prints its own complaint on the way to failing).
std::string DriversToTry() {
    const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
    const char* display = SDL_getenv("WAYLAND_DISPLAY");
    const bool wayland =
        (runtime && *runtime) || SDL_getenv("WAYLAND_SOCKET") || (display && display[0] == '/');
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (!name || ShowsNothing(name) || (!wayland && SDL_strcasecmp(name, "wayland") == 0))
            continue;
        if (!list.empty()) list += ",";
        list += name;
    }
    return list;
}

// SDL opens an X input method for typed text, which parses the locale's compose table (some
// 6,000 lines) at every start; the game takes no typed text, so the table is an empty one
// while SDL starts, unless the user named their own. Put back afterwards: the browser the game
// may open keeps the user's compose key.
int InitVideo() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    const bool named = SDL_getenv("XCOMPOSEFILE") != nullptr;
    if (!named) setenv("XCOMPOSEFILE", "/dev/null", 0);
    const int failed = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (!named) unsetenv("XCOMPOSEFILE");
    return failed;
#else
    return SDL_InitSubSystem(SDL_INIT_VIDEO);
#endif
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    const double started = Now();
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // A software renderer's window pixels go to the display as they are (X11's shared memory)
    // rather than through a texture of a GL renderer, whole, every frame.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    std::string tried;
    if (!asked || !*asked) {
        tried = DriversToTry();
        if (tried.empty()) {
            error = "no display: SDL has no video driver that shows a window";
            return nullptr;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, tried.c_str());
    }
    const int failed = InitVideo();
    if (!tried.empty()) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (failed != 0) {
        error = tried.empty()
                    ? std::string("no display: ") + SDL_GetError()
                    : "no display: SDL's drivers " + tried +
                          " found none (SDL_VIDEODRIVER=offscreen runs unseen all the same)";
        return nullptr;
    }
    // A driver that shows nothing only when the caller named it.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && ShowsNothing(driver) && !Asked(driver)) {
        error = std::string("no display: SDL found none but its ") + driver +
                " driver, which shows nothing (SDL_VIDEODRIVER=" + driver +
                " runs unseen all the same)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    w->sdl_ = std::make_unique<Sdl>();
    w->sdl_->input.pauseOnFocusLoss(options.pauseOnFocusLoss);
    w->options_ = options;
    w->openedAt_ = started;
    int width = 0, height = 0;
    StartSize(options, width, height);
    w->sdl_->window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->sdl_->window) {
        error = std::string("no display: cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    const Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    w->sdl_->renderer = SDL_CreateRenderer(w->sdl_->window, -1, flags);
    if (!w->sdl_->renderer) {
        Debug::Log(std::string("window: no accelerated renderer (") + SDL_GetError() +
                   "); drawing in software");
        w->sdl_->renderer = SDL_CreateRenderer(w->sdl_->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!w->sdl_->renderer) {
        error = std::string("no display: cannot draw in the window: ") + SDL_GetError();
        return nullptr;
    }
    std::string fontError;
    w->fonts_ = FontLibrary::Open(FontLibrary::DefaultDirectory(), fontError);
    if (!w->fonts_) Debug::LogError(fontError + "; the game runs without text");
    w->renderer_ = std::make_unique<SdlRenderer>(w->sdl_->renderer, w->fonts_.get());
    if (options.overlay) w->handOff_ = std::make_unique<PulseHandOff>(*options.overlay);
    w->sdl_->software = w->renderer_->kind().software;
    if (options.outputLasts && !w->sdl_->software) {
        w->renderer_->KeepOutput();
    } else if (!SDL_getenv("BRIMLY_SWAP_EVERY_FRAME")) {
        CopySubBufferFound found;
        FindCopySubBuffer(w->sdl_->renderer, w->renderer_->kind(), found);
        if (found.copy) {
            w->sdl_->copySubBuffer = reinterpret_cast<Sdl::CopySubBuffer>(found.copy);
            w->sdl_->glxDisplay = found.display;
            w->sdl_->glxDrawable = found.drawable;
            w->renderer_->KeepOutput();
        }
    }
    return w;
}

// Members are destroyed in reverse order of declaration, so renderer_ goes before sdl_ destroys
// the SDL renderer it was given. Keep sdl_ declared first.
Window::~Window() = default;

void Window::SyncScreen() {
    int pw = 1, ph = 1, ww = 1, wh = 1;
    SDL_GetRendererOutputSize(sdl_->renderer, &pw, &ph);
    SDL_GetWindowSize(sdl_->window, &ww, &wh);
    pw = std::max(pw, 1);
    ph = std::max(ph, 1);
    Screen::SetResolution(pw, ph);
    float ddpi = 0.0f;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(sdl_->window));
    if (SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0)
        Screen::dpi(ddpi * static_cast<float>(pw) / static_cast<float>(std::max(ww, 1)));
    sdl_->mapping.pixelsPerPointX = static_cast<float>(pw) / static_cast<float>(std::max(ww, 1));
    sdl_->mapping.pixelsPerPointY = static_cast<float>(ph) / static_cast<float>(std::max(wh, 1));
    sdl_->mapping.screenWidth = pw;
    sdl_->mapping.screenHeight = ph;
    SDL_DisplayMode mode{};
    framePeriod_ = SDL_GetWindowDisplayMode(sdl_->window, &mode) == 0 && mode.refresh_rate > 0
                       ? 1.0 / mode.refresh_rate
                       : 1.0 / 60.0;
    redraw_ = true;
    if (options_.screenChanged) options_.screenChanged();
}

// Drawn in the engine's render phase, so end-of-frame tasks see the frame drawn; skipped when
// the frame did nothing and nothing asks for a redraw.
bool Window::DrawIfNeeded(Engine& engine) {
    if (!redraw_ && !engine.frameActive()) return false;
    // The overlay's pulses come back before anything else is drawn, so the frame that changes
    // something (a step, a popup, a new size) draws them in the picture again.
    if (handOff_) handOff_->TakeBack(engine);
    if (redraw_) renderer_->Invalidate();
    redraw_ = false;
    // A frame that moved nothing on screen (a wait, a tween past its end) draws nothing.
    if (!renderer_->Update()) return false;
    renderer_->Show();
    drewThisFrame_ = true;
    return true;
}

// The software renderer draws into the window's own pixels, which last, and a GLX renderer
// into a back buffer it never swaps: only the rectangles redrawn go to the display. Other
// renderers present their whole back buffer (a page's canvas that keeps its pixels, only
// redrawn where it changed).
void Window::Present() {
    // A back buffer that is never swapped keeps the size it had when last swapped: a smaller
    // window showed a corner of the old frame, and a larger one had GLX copy past the buffer's
    // end, which X refuses by ending the game. So while the window's size is changing, each
    // frame is drawn whole and swapped, which lets the driver follow the window; a quarter of
    // a second after the last change the copies resume.
    if (sdl_->copySubBuffer && Now() - sdl_->resizedAt < 0.25) {
        SDL_RenderPresent(sdl_->renderer);
        redraw_ = true;
        return;
    }
    if (sdl_->copySubBuffer) {
        SDL_RenderFlush(sdl_->renderer);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdl_->renderer, &w, &h);
        // GLX counts rows from the bottom.
        for (const SdlRenderer::Area& a : renderer_->redrawn())
            sdl_->copySubBuffer(sdl_->glxDisplay, sdl_->glxDrawable, a.x, h - a.y - a.h, a.w, a.h);
        return;
    }
    if (!sdl_->software || !SDL_GetWindowSurface(sdl_->window)) {
        SDL_RenderPresent(sdl_->renderer);
        return;
    }
    SDL_RenderFlush(sdl_->renderer);
    sdl_->rects.clear();
    for (const SdlRenderer::Area& a : renderer_->redrawn())
        sdl_->rects.push_back({a.x, a.y, a.w, a.h});
    SDL_UpdateWindowSurfaceRects(sdl_->window, sdl_->rects.data(),
                                 static_cast<int>(sdl_->rects.size()));
}

int Window::Run(Engine& engine) {
    Begin(engine);
    while (Frame(engine, true)) {
    }
    End(engine);
    return 0;
}

void Window::Begin(Engine& engine) {
    SyncScreen();
    hook_ = engine.AddPhaseHook(Phase::Render, [this, &engine] { DrawIfNeeded(engine); });
    // The store page (the rating prompt) opens in the desktop's browser.
    Application::SetURLOpener([](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) != 0)
            Debug::LogError("could not open " + url + ": " + SDL_GetError());
    });
    engine.maximumDeltaTime(options_.maxFrameStep);
    engine.GetSubsystem<TweenEngine>().endlessFramePeriod(options_.endlessFramePeriod);
    last_ = Now();
    busy_ = true;
}

void Window::End(Engine& engine) {
    if (hook_ >= 0) engine.RemovePhaseHook(hook_);
    // -1 means no hook, so a second End does not remove it again.
    hook_ = -1;
    Application::SetURLOpener({});
}

bool Window::Warming() const {
    return audio_ && AudioClip::AnyPending();
}

bool Window::atRest() const {
    return !busy_ && !redraw_ && !Warming();
}

bool Window::Frame(Engine& engine, bool mayWait) {
    if (engine.quitRequested()) return false;
    // Sounds still to be made are made one a turn once the device is open (the loading
    // screen's frames), rather than when each is first played.
    if (audio_) AudioClip::MakeOnePending();
    SDL_Event e;
    bool have = false;
    if (!mayWait) {
        have = SDL_PollEvent(&e) != 0;
    } else if (busy_) {
        // Busy frames keep to the display's rate: vsync does that only where the driver has
        // it and only for frames that present, so wait out the rest of the refresh period,
        // woken early by input.
        const double wait = last_ + framePeriod_ - Now();
        if (wait >= 0.001)
            have = SDL_WaitEventTimeout(&e, static_cast<int>(std::lround(wait * 1000.0))) != 0;
        else
            have = SDL_PollEvent(&e) != 0;
    } else {
        // At rest: sleep until an event or the engine's next due time, whichever is first.
        const double due = engine.SecondsUntilDue();
        if (Warming())
            have = SDL_PollEvent(&e) != 0;
        else if (due == Engine::kNever)
            have = SDL_WaitEvent(&e) != 0;
        else if (due > 0.0)
            have = SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(due * 1000.0))) != 0;
        else
            have = SDL_PollEvent(&e) != 0;
    }
    bool input = false;
    bool running = true;
    while (have) {
        // The kept picture of an accelerated renderer is gone with its targets.
        if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) {
            renderer_->TargetsLost();
            redraw_ = true;
        }
        switch (sdl_->input.Handle(e, engine, sdl_->mapping)) {
            case SdlInput::Effect::Quit:
                running = false;
                break;
            case SdlInput::Effect::Resized:
                SyncScreen();
                sdl_->resizedAt = Now();
                break;
            case SdlInput::Effect::Exposed:
            case SdlInput::Effect::Resumed:
                redraw_ = true;
                break;
            case SdlInput::Effect::Input:
                input = true;
                break;
            default:
                break;
        }
        have = SDL_PollEvent(&e) != 0;
    }
    if (!running) return false;
    // A turn the caller could not sleep through, with nothing to do yet (the engine counts its
    // due time from its last frame): no step, nothing drawn.
    if (!mayWait && !busy_ && !input && !redraw_ && engine.SecondsUntilDue() > Now() - last_)
        return true;
    // The engine cuts a long frame itself and passes over time in which nothing was due.
    const double now = Now();
    const double dt = std::max(0.0, now - last_);
    last_ = now;
    drewThisFrame_ = false;
    engine.Step(dt);
    if (drewThisFrame_) {
        Present();
        if (framesDrawn_++ == 0) {
            sdl_->input.FirstFrameShown();
            firstFrame_ = Now() - openedAt_;
            std::string line = "window: first frame ";
            line += std::to_string(std::lround(firstFrame_ * 1000.0));
            line += " ms after opening";
            Debug::Log(line);
        }
    }
    // The sound device opens once the first frame is up: nothing plays before it, and finding
    // a device (ALSA reads its configuration) would only hold the picture back.
    if (!audio_ && framesDrawn_ > 0) audio_ = std::make_unique<SdlAudio>();
    if (audio_) audio_->Update(engine);
    // The engine's due time says when it next has work (an endless pulse alone, only at its
    // pace); a frame that did something but left nothing due is followed by rest.
    busy_ = input || redraw_ || engine.SecondsUntilDue() <= 0.0;
    if (busy_ && handOff_) handOff_->Forget();
    if (!busy_ && handOff_ && !Warming()) HandOff(engine);
    return !engine.quitRequested();
}

// At rest but for endless pulses: they go to the overlay, and the picture is drawn once more
// without them.
void Window::HandOff(Engine& engine) {
    if (!handOff_->MayHandOff(engine)) return;
    DrawList list;
    DrawList::Build(list);
    if (!handOff_->TryHandOff(engine, list)) return;
    handOff_->LeaveOut(list);
    if (renderer_->Update(list)) {
        renderer_->Show();
        Present();
        ++framesDrawn_;
    }
}

}  // namespace Brimly::Sdl
