// Tests of the libcurl client against a server on 127.0.0.1 that the test starts itself: the
// status and error flags for each kind of answer, time-outs, and requests given up in flight.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

#include "platform/sdk/CurlHttpClient.h"
#include "platform/sdk/LocalHttpServer.h"

namespace {

// Polls as a frame loop would. The bound only keeps a broken client from hanging the suite.
bool WaitDone(const HttpRequest& request) {
    // Sleeps for at least 30 seconds in total before giving up, well above the time-outs of 1 and
    // 5 seconds the tests set.
    for (int i = 0; i < 30000 && !request.isDone(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return request.isDone();
}

// One status the server answers with, and whether the client must flag it as an HTTP error.
struct AnswerCase {
    int status;
    bool httpError;
};

class CurlAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(CurlAnswers, StatusAndFlagsFollowTheAnswer) {
    const AnswerCase c = GetParam();
    LocalHttpServer server(c.status);
    CurlHttpClient client;
    auto request = client.Head(server.url());
    request->timeout(5);
    EXPECT_FALSE(request->isDone());
    request->Send();
    ASSERT_TRUE(WaitDone(*request));
    // An answer arrived, so even 404 and 503 are not network errors; the two flags stand for
    // different failures.
    EXPECT_FALSE(request->isNetworkError());
    EXPECT_EQ(request->isHttpError(), c.httpError);
    EXPECT_EQ(request->responseCode(), c.status);
    // Comparing the whole list also shows that one request was made, so a 301 leads to no second
    // one.
    EXPECT_EQ(server.requests(), (std::vector<std::string>{"HEAD / HTTP/1.1"}));
}

// The values lie on both sides of the limit: 301 is still no error, 404 is.
INSTANTIATE_TEST_SUITE_P(Statuses, CurlAnswers,
                         ::testing::Values(AnswerCase{200, false}, AnswerCase{204, false},
                                           AnswerCase{301, false}, AnswerCase{404, true},
                                           AnswerCase{503, true}));

TEST(CurlHttpClient, RefusedConnectionIsANetworkError) {
    CurlHttpClient client;
    auto request = client.Head(LocalHttpServer::RefusedUrl());
    request->timeout(5);
    request->Send();
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_FALSE(request->isHttpError());
    // Without an answer there is no status to report, and the code stays 0.
    EXPECT_EQ(request->responseCode(), 0);
}

TEST(CurlHttpClient, SilentServerEndsInATimeOut) {
    // Status 0 makes the server take the request and never answer.
    LocalHttpServer server(0);
    CurlHttpClient client;
    auto request = client.Head(server.url());
    request->timeout(1);
    request->Send();
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_EQ(request->responseCode(), 0);
}

TEST(CurlHttpClient, RequestGivenUpInFlightIsDroppedAndTheClientGoesOn) {
    LocalHttpServer silent(0);
    LocalHttpServer ok(200);
    CurlHttpClient client;
    auto abandoned = client.Head(silent.url());
    // The wait that follows makes sure the server has the request, so that dropping it really
    // happens in flight.
    abandoned->Send();
    while (silent.requests().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Destroying the request object is how it is given up; the client stays and must still serve
    // the next one.
    abandoned.reset();
    auto next = client.Head(ok.url());
    next->timeout(5);
    next->Send();
    ASSERT_TRUE(WaitDone(*next));
    EXPECT_EQ(next->responseCode(), 200);
    while (silent.abandoned() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(silent.abandoned(), 1) << "the given-up request closed its connection";
}

TEST(CurlHttpClient, ClientGoingEndsItsRequestsInFlight) {
    LocalHttpServer silent(0);
    // Held by pointer so that the client can be destroyed while the request object lives on.
    auto client = std::make_unique<CurlHttpClient>();
    auto request = client->Head(silent.url());
    request->Send();
    while (silent.requests().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    client.reset();
    // Checked without waiting: the client's destructor must have finished the request as a network
    // error before it returns.
    ASSERT_TRUE(request->isDone());
    EXPECT_TRUE(request->isNetworkError());
}

TEST(CurlHttpClient, SendingTwiceAndNegativeTimeOutsAreErrors) {
    LocalHttpServer server(200);
    CurlHttpClient client;
    auto request = client.Head(server.url());
    // The refused value leaves the request usable, as the Send below shows.
    EXPECT_THROW(request->timeout(-1), std::invalid_argument);
    request->Send();
    EXPECT_THROW(request->Send(), std::logic_error);
    // The second Send threw without disturbing the first, which still runs to its end.
    ASSERT_TRUE(WaitDone(*request));
}

}  // namespace
