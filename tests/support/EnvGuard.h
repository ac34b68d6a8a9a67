// EnvGuard: one environment variable set or cleared for a test's scope, put back as it was
// when the guard ends, so a test changes nothing the next one sees.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace Brimly::Support {

class EnvGuard {
  public:
    explicit EnvGuard(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v;
    }
    // Sets the variable to `value` (null clears it) for the guard's scope.
    EnvGuard(const char* name, const char* value) : EnvGuard(name) { Set(value); }
    ~EnvGuard() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

    void Set(const char* value) {
        if (value) {
            ::setenv(name_, value, 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace Brimly::Support
