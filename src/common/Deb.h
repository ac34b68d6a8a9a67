// Deb: log calls that are switched off; they take any message and drop it, so calls can stay
// in the code without reaching the log.
#pragma once

#include "platform/engine/scene/Component.h"

namespace Game::Common {

class Deb : public Component {
  public:
    template <class T>
    static void Log(const T&) {}
    template <class T>
    static void LogWarning(const T&) {}
    template <class T>
    static void LogError(const T&) {}
};

}  // namespace Game::Common
