// SystemNavigationBar: the phone system's side of the navigation-bar lookup (its UI thread and
// its dimension resources). The program registers the platform's copy; without one (the
// desktop) there is no navigation bar and its height stays 0.
#pragma once

#include <functional>
#include <string>

class SystemNavigationBar {
  public:
    virtual ~SystemNavigationBar() = default;
    // Runs `action` on the system's UI thread, later; the caller does not wait.
    virtual void RunOnUiThread(std::function<void()> action) = 0;
    // 0 when the system has no such resource.
    virtual int GetIdentifier(const std::string& name, const std::string& defType,
                              const std::string& defPackage) = 0;
    virtual int GetDimensionPixelSize(int id) = 0;

    // The registered copy (not owned), or nullptr.
    static SystemNavigationBar* Current() { return current; }
    static void Register(SystemNavigationBar* system) { current = system; }

  private:
    static inline SystemNavigationBar* current = nullptr;
};
