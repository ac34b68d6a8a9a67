// FetchHttpClient: the HTTP client of the browser build, over the page's fetch API. A request
// runs in the browser's own network stack; the frame thread polls its outcome once per frame
// as with any HttpClient. The browser shows only what the other server allows: an answer from
// another origin without CORS headers, and plain http from an https page, are network errors.
#pragma once

#include "platform/sdk/HttpClient.h"

class FetchHttpClient : public HttpClient {
  public:
    std::unique_ptr<HttpRequest> Head(const std::string& url) override;
};
