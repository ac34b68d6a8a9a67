// OfflineHttpClient: an HttpClient for a build without a network stack, whose every request
// ends at once with a network error (the game then takes itself to be offline). The default of
// the web build until its fetch-based client exists.
#pragma once

#include "platform/sdk/HttpClient.h"

class OfflineHttpClient : public HttpClient {
  public:
    std::unique_ptr<HttpRequest> Head(const std::string& url) override;
};
