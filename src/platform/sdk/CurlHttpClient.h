// CurlHttpClient: HttpClient over libcurl. Every request of a client runs on one worker thread
// of its own (a curl multi handle), so sending and polling cost the frame thread nothing.
#pragma once

#include <memory>

#include "platform/sdk/HttpClient.h"

// Redirects are not followed: the game's checks want the address's own answer. Requests to
// the loopback interface never go through a proxy. The worker starts with the first request
// and is stopped (and joined, within a tenth of a second) when the client goes; requests still
// in flight then end with a network error.
class CurlHttpClient : public HttpClient {
  public:
    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    std::unique_ptr<HttpRequest> Head(const std::string& url) override;

    struct Worker;

  private:
    std::shared_ptr<Worker> worker_;
};
