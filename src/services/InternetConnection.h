// InternetConnection: whether the device reaches the internet, by one HEAD request to a public
// page whose answer arrives in a later frame. Offered to any component; the puzzle asks nothing.
#pragma once

#include <string>

#include "common/SingletonDontDestroy.h"
#include "platform/engine/base/Action.h"
#include "platform/engine/tasks/FrameTask.h"

namespace Game::Common {

class InternetConnection : public SingletonDontDestroy<InternetConnection> {
  public:
    // A page that answers HEAD with 200 over plain HTTP.
    static constexpr const char* kDefaultProbeAddress = "http://example.com/";
    static constexpr int kTimeoutSeconds = 5;

    // The page every check probes; a setting of the program.
    static const std::string& probeAddress();
    static void probeAddress(std::string address);

    // Starts a check on this component and returns at once. `syncResult` (which must be given:
    // std::invalid_argument otherwise) gets true only for a 200 answer, in a later frame; it is
    // not called if this component is disabled or destroyed first. Checks run side by side.
    void CheckInternetConnection(Action<bool> syncResult);

  private:
    FrameTask Check(Action<bool> syncResult);
};

}  // namespace Game::Common
