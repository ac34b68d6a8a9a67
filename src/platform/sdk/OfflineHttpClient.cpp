// OfflineHttpClient's requests: done as soon as they are sent, with no answer.
#include "platform/sdk/OfflineHttpClient.h"

#include <stdexcept>

namespace {

// A request that never touches the network: Send only sets sent_, and the state queries read it
// back, so the request is both finished and failed once Send returns.
class OfflineRequest : public HttpRequest {
  public:
    void timeout(int) override {}
    void Send() override {
        // A request object serves one Send.
        if (sent_) throw std::logic_error("HttpRequest: sent twice");
        sent_ = true;
    }
    bool isDone() const override { return sent_; }
    bool isNetworkError() const override { return sent_; }
    bool isHttpError() const override { return false; }
    std::int64_t responseCode() const override { return 0; }

  private:
    bool sent_ = false;
};

}  // namespace

std::unique_ptr<HttpRequest> OfflineHttpClient::Head(const std::string&) {
    return std::make_unique<OfflineRequest>();
}
