// The process-wide HTTP client and its default.
#include "platform/sdk/HttpClient.h"

#include "platform/sdk/CurlHttpClient.h"
#include "platform/sdk/CurrentSlot.h"

using HttpSlot = CurrentSlot<HttpClient, CurlHttpClient>;

HttpClient& HttpClient::Current() {
    return HttpSlot::Get();
}

// A caller that means to put the old client back must keep the returned pointer and pass it in
// again.
std::shared_ptr<HttpClient> HttpClient::SetCurrent(std::shared_ptr<HttpClient> client) {
    return HttpSlot::Set(std::move(client));
}
