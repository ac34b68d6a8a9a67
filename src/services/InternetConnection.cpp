// InternetConnection: the probe is a frame task that polls its request once per frame, so the
// network's slowness never reaches the frame thread.
#include "services/InternetConnection.h"

#include <stdexcept>
#include <utility>

#include "platform/sdk/HttpClient.h"

namespace Game::Common {

namespace {

std::string& ProbeAddressSetting() {
    static std::string address = InternetConnection::kDefaultProbeAddress;
    return address;
}

}  // namespace

const std::string& InternetConnection::probeAddress() {
    return ProbeAddressSetting();
}

void InternetConnection::probeAddress(std::string address) {
    ProbeAddressSetting() = std::move(address);
}

void InternetConnection::CheckInternetConnection(Action<bool> syncResult) {
    if (!syncResult)
        throw std::invalid_argument(
            "InternetConnection::CheckInternetConnection: no result handler");
    StartTask(Check(std::move(syncResult)));
}

FrameTask InternetConnection::Check(Action<bool> syncResult) {
    auto request = HttpClient::Current().Head(probeAddress());
    request->timeout(kTimeoutSeconds);
    request->Send();
    HttpRequest* inFlight = request.get();
    co_await WaitUntil{[inFlight] { return inFlight->isDone(); }};
    // Another success code (a redirect to a captive portal's login page, say) is no proof.
    const bool online =
        !request->isNetworkError() && !request->isHttpError() && request->responseCode() == 200;
    request.reset();
    syncResult(online);
}

}  // namespace Game::Common
