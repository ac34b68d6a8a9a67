// HttpClient: web requests as the game sees them. A request is made, sent, and then polled once
// per frame until it is done, so the frame thread never waits on the network.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

// One request. Results are read once isDone() answers true; before that they are unset.
// Destroying a request releases it, also while it is in flight (it is then abandoned).
class HttpRequest {
  public:
    virtual ~HttpRequest() = default;

    // Whole seconds for the whole exchange; 0 means none. A time-out ends the request with a
    // network error. Set before Send.
    virtual void timeout(int seconds) = 0;
    // Starts the request and returns at once. Sending twice is an error (std::logic_error).
    virtual void Send() = 0;
    virtual bool isDone() const = 0;

    // No answer at all: refused, unreachable, timed out, a bad address.
    virtual bool isNetworkError() const = 0;
    // An answer with a status of 400 or above.
    virtual bool isHttpError() const = 0;
    // The answer's status; 0 without an answer.
    virtual std::int64_t responseCode() const = 0;
};

class HttpClient {
  public:
    virtual ~HttpClient() = default;

    virtual std::unique_ptr<HttpRequest> Head(const std::string& url) = 0;

    // The client the game uses, from the frame thread only. Until a program installs another it
    // is a CurlHttpClient, made on first use.
    static HttpClient& Current();
    // Installs `client` (null goes back to the default) and returns the one it replaces.
    static std::shared_ptr<HttpClient> SetCurrent(std::shared_ptr<HttpClient> client);
};
