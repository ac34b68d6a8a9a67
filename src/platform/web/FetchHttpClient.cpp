// Requests of FetchHttpClient: each is an entry of a table on the page, keyed by a number, that
// fetch's promise fills in and the request reads; an AbortController ends it at its time-out.
#include "platform/web/FetchHttpClient.h"

#include <emscripten.h>

#include <stdexcept>

namespace {

// The page's table of requests in flight or done: {done, status} by id.
// The EM_JS blocks are JavaScript, which the C++ layout would break.
// clang-format off
EM_JS(int, brimly_fetch_start, (const char* url, const char* method, int timeoutSeconds), {
    const table = Module.brimlyFetches || (Module.brimlyFetches = {next: 1, entries: {}});
    const id = table.next++;
    const entry = {done: false, status: 0};
    table.entries[id] = entry;
    const controller = typeof AbortController === "function" ? new AbortController() : null;
    const timer = timeoutSeconds > 0 && controller
        ? setTimeout(() => controller.abort(), timeoutSeconds * 1000) : null;
    const finish = (status) => {
        if (timer) clearTimeout(timer);
        entry.status = status;
        entry.done = true;
    };
    try {
        fetch(UTF8ToString(url), {method: UTF8ToString(method), cache: "no-store",
                                  redirect: "follow", signal: controller ? controller.signal : undefined})
            .then((response) => finish(response.status), () => finish(0));
    } catch (e) {
        finish(0);  // a URL fetch cannot even take
    }
    return id;
});
// clang-format on

// -1 while in flight, else the status (0: no answer).
// clang-format off
EM_JS(int, brimly_fetch_poll, (int id), {
    const entry = Module.brimlyFetches && Module.brimlyFetches.entries[id];
    if (!entry) return 0;
    return entry.done ? entry.status : -1;
});
// clang-format on

// clang-format off
EM_JS(void, brimly_fetch_release, (int id), {
    if (Module.brimlyFetches) delete Module.brimlyFetches.entries[id];
});
// clang-format on

class FetchRequest : public HttpRequest {
  public:
    explicit FetchRequest(std::string url) : url_(std::move(url)) {}
    ~FetchRequest() override {
        // An abandoned request finishes in the browser; its entry then goes unread.
        if (id_) brimly_fetch_release(id_);
    }

    void timeout(int seconds) override { timeout_ = seconds; }
    void Send() override {
        if (id_) throw std::logic_error("HttpRequest::Send: the request was already sent");
        id_ = brimly_fetch_start(url_.c_str(), "HEAD", timeout_);
    }
    bool isDone() const override {
        if (!id_) return false;
        if (!done_) {
            const int status = brimly_fetch_poll(id_);
            if (status < 0) return false;
            status_ = status;
            done_ = true;
        }
        return true;
    }
    bool isNetworkError() const override { return isDone() && status_ == 0; }
    bool isHttpError() const override { return isDone() && status_ >= 400; }
    std::int64_t responseCode() const override { return isDone() ? status_ : 0; }

  private:
    std::string url_;
    int timeout_ = 0;
    int id_ = 0;
    mutable bool done_ = false;
    mutable int status_ = 0;
};

}  // namespace

std::unique_ptr<HttpRequest> FetchHttpClient::Head(const std::string& url) {
    return std::make_unique<FetchRequest>(url);
}
