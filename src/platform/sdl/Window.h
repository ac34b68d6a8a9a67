// Window: the game in a desktop window. Opens a resizable, high-density aware window sized for
// a portrait reference resolution scaled to fit the display (about 80 % of its height), an
// accelerated renderer with vsync (the software one when there is none), the font library and
// the audio device, and runs frames on an engine: events, one Engine::Step, drawing in the
// engine's render phase, audio. Only what changed on screen is drawn (SdlRenderer keeps the
// picture), and busy frames come at the display's refresh rate. When a frame did nothing and
// no input waits, nothing is drawn and the loop sleeps in SDL_WaitEventTimeout until an event
// or the next due time.
#pragma once

#include <functional>
#include <memory>
#include <string>

class Engine;
class PulseOverlay;

namespace Brimly::Sdl {

class FontLibrary;
class PulseHandOff;
class SdlAudio;
class SdlRenderer;

struct WindowOptions {
    std::string title = "Brimly";
    int referenceWidth = 1080;
    int referenceHeight = 1920;
    float displayShare = 0.8f;  // of the display's usable height
    bool vsync = true;
    // The longest frame step: after a stall (a minimised window) the game does not leap.
    double maxFrameStep = 0.1;
    // The game pauses when its window is minimised or hidden. Focus alone does not pause it:
    // coming back from a pause opens the settings popup, which a click on another window and
    // back should not do, and a puzzle at rest costs nothing while it waits.
    bool pauseOnFocusLoss = false;
    // The output keeps its pixels between presents (a page's WebGL canvas made with
    // preserveDrawingBuffer): the picture is kept there, not in a texture copied whole to it.
    bool outputLasts = false;
    // While only endless tweens run (the tutorial hand's pulse) and nothing else moves, a frame
    // every this many seconds rather than every refresh: the pulse reads as smooth and the
    // resting screen costs a fraction. 0: every refresh.
    double endlessFramePeriod = 1.0 / 30.0;
    // Where the platform plays a picture's endless pulse itself (a page's element over its
    // canvas): while nothing else moves the pulses go to it and nothing is drawn. Not owned;
    // outlives the window.
    PulseOverlay* overlay = nullptr;
    // Called each time the window's size or density reaches the Screen, before the frame that
    // follows it steps: what the platform derives from them (a page's safe area) is then in
    // place for that frame's layout.
    std::function<void()> screenChanged;
};

class Window {
  public:
    // Initialises SDL video and opens the window; on failure nothing is open and `error` holds
    // one line ("no display: ...").
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Puts the window's size and density into the current engine's Screen.
    void SyncScreen();
    // Frames on `engine` until the window closes or the game quits. Answers the exit code.
    int Run(Engine& engine);

    // The loop in pieces, for a caller that owns the loop (the browser's animation frame):
    // Begin once, then Frame per turn, then End. Frame takes the waiting events (with `mayWait`
    // it sleeps until one or until the engine is due when the game is at rest; without, a turn
    // at rest steps and draws nothing) and answers false once the window closed or the game quit.
    void Begin(Engine& engine);
    bool Frame(Engine& engine, bool mayWait);
    void End(Engine& engine);
    // Asks for a full redraw at the next frame (the page changed size or came back into view).
    void Redraw() { redraw_ = true; }
    // The last Frame found nothing to do, nothing asks for a redraw and no sound waits to be
    // made: the caller may sleep until input or the engine's next due time.
    bool atRest() const;

    // Seconds from Open to the first presented frame (0 before it).
    double firstFrameSeconds() const { return firstFrame_; }
    int framesDrawn() const { return framesDrawn_; }
    SdlRenderer& renderer() { return *renderer_; }

  private:
    Window() = default;
    bool DrawIfNeeded(Engine& engine);
    void Present();
    bool Warming() const;
    void HandOff(Engine& engine);

    struct Sdl;
    std::unique_ptr<Sdl> sdl_;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<SdlAudio> audio_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<PulseHandOff> handOff_;
    WindowOptions options_;
    double openedAt_ = 0.0;
    double firstFrame_ = 0.0;
    int framesDrawn_ = 0;
    bool redraw_ = true;
    bool drewThisFrame_ = false;
    bool busy_ = true;
    double last_ = 0.0;
    double framePeriod_ = 1.0 / 60.0;
    int hook_ = -1;
};

}  // namespace Brimly::Sdl
