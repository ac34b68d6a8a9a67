// The process-wide HTTP client and its default.
#include "platform/sdk/HttpClient.h"

#include "platform/sdk/CurrentSlot.h"

#ifdef __EMSCRIPTEN__
// The web build has no libcurl.
#include "platform/sdk/OfflineHttpClient.h"
using HttpSlot = CurrentSlot<HttpClient, OfflineHttpClient>;
#else
#include "platform/sdk/CurlHttpClient.h"
using HttpSlot = CurrentSlot<HttpClient, CurlHttpClient>;
#endif

HttpClient& HttpClient::Current() {
    return HttpSlot::Get();
}

std::shared_ptr<HttpClient> HttpClient::SetCurrent(std::shared_ptr<HttpClient> client) {
    return HttpSlot::Set(std::move(client));
}
