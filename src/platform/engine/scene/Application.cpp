// Application state, kept per engine so each test starts from the defaults.
#include "platform/engine/scene/Application.h"

#include "platform/engine/scene/Engine.h"

namespace {
// Settings and the record of opened links live in one state object of the current engine, which
// the static calls fetch each time. Quitting and pausing are not stored here but passed on to the
// engine itself.
struct ApplicationState : Engine::Subsystem {
    RuntimePlatform platform = RuntimePlatform::Desktop;
    std::function<void(const std::string&)> opener;
    std::vector<std::string> opened;
    int targetFrameRate = -1;
    std::string identifier = "com.brimly.game";
    std::string version = "1.0";
};
ApplicationState& S() {
    return Engine::Current().GetSubsystem<ApplicationState>();
}
}  // namespace

RuntimePlatform Application::platform() {
    return S().platform;
}
void Application::platform(RuntimePlatform p) {
    S().platform = p;
}
bool Application::isMobilePlatform() {
    RuntimePlatform p = platform();
    // Any platform other than these two, including the Desktop default, answers false.
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhone;
}
void Application::Quit() {
    Engine::Current().Quit();
}
bool Application::quitRequested() {
    return Engine::Current().quitRequested();
}

void Application::OpenURL(const std::string& url) {
    ApplicationState& s = S();
    // Recorded before the opener runs, so the address is listed even when no opener is set or the
    // opener throws.
    s.opened.push_back(url);
    if (s.opener) s.opener(url);
}
void Application::SetURLOpener(std::function<void(const std::string&)> opener) {
    S().opener = std::move(opener);
}
const std::vector<std::string>& Application::openedURLs() {
    // This is the live list, not a snapshot: later OpenURL calls add to it, so copy it to compare
    // before and after.
    return S().opened;
}

int Application::targetFrameRate() {
    return S().targetFrameRate;
}
void Application::targetFrameRate(int fps) {
    S().targetFrameRate = fps;
}
const std::string& Application::identifier() {
    // The reference shows the stored string, so a later call of the setter changes what a holder
    // of it reads.
    return S().identifier;
}
void Application::identifier(std::string id) {
    S().identifier = std::move(id);
}
const std::string& Application::version() {
    return S().version;
}
void Application::version(std::string v) {
    S().version = std::move(v);
}
bool Application::isPaused() {
    return Engine::Current().paused();
}
