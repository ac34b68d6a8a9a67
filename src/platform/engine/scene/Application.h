// Application: what the game asks of the platform it runs on: which platform, pausing, quitting,
// opening a web page, the frame-rate wish and the application's identifier. The state belongs to
// the current engine; the backend (SDL, the browser, the headless host) sets it up.
#pragma once

#include <functional>
#include <string>
#include <vector>

enum class RuntimePlatform { Desktop, Web, Android, IPhone, Editor };

class Application {
  public:
    static RuntimePlatform platform();
    static void platform(RuntimePlatform p);
    // Android and iPhone.
    static bool isMobilePlatform();
    static bool isEditor() { return platform() == RuntimePlatform::Editor; }

    // Asks the host to end the program after this frame: OnApplicationQuit reaches every
    // awakened component (once) and quitRequested() turns true for the host to read.
    static void Quit();
    static bool quitRequested();

    // Hands the URL to the backend's opener. The default (headless) opener only records it, so
    // tests can read openedURLs().
    static void OpenURL(const std::string& url);
    static void SetURLOpener(std::function<void(const std::string&)> opener);
    static const std::vector<std::string>& openedURLs();

    // A wish for the front end (-1: the display's rate).
    static int targetFrameRate();
    static void targetFrameRate(int fps);

    // The application's own id in the platform store ("com.company.game").
    static const std::string& identifier();
    static void identifier(std::string id);
    static const std::string& version();
    static void version(std::string v);

    // Whether the platform reports the application paused (Engine::SetPaused sets it).
    static bool isPaused();
};
