// Tests of the connectivity check on a real engine against servers on 127.0.0.1 started by the
// test: only a 200 answer is online, the answer comes in a later frame, and a check whose
// component goes never answers.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/sdk/HttpClient.h"
#include "platform/sdk/LocalHttpServer.h"
#include "services/InternetConnection.h"

using Game::Common::InternetConnection;

namespace {

constexpr double kStep = 1.0 / 60.0;

class Connectivity : public ::testing::Test {
  protected:
    void SetUp() override {
        HttpClient::SetCurrent(nullptr);  // the libcurl client, fresh
    }
    // The probe address is static and outlives the fixture. Without this, a later test would probe
    // a server that has already gone, and the test of the default address would depend on the
    // order of the tests.
    void TearDown() override {
        InternetConnection::probeAddress(InternetConnection::kDefaultProbeAddress);
    }

    // Steps frames, with a little real time between them for the network, until `done` holds.
    bool StepUntil(const std::function<bool()>& done) {
        // Each pass is one frame plus at least 1 ms of real time, so the limit allows 20 seconds
        // or more for the network. The condition is read once more on return, so one that comes
        // true in the last frame still counts.
        for (int i = 0; i < 20000 && !done(); ++i) {
            engine.Step(kStep);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    Engine engine;
};

struct ProbeCase {
    int status;  // -1: a refused port
    bool online;
};

class ConnectivityAnswers : public Connectivity, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(ConnectivityAnswers, OnlineOnlyForA200) {
    const ProbeCase c = GetParam();
    std::optional<LocalHttpServer> server;
    // A status of -1 leaves the optional empty, and the address of a refused port is used instead.
    if (c.status >= 0) server.emplace(c.status);
    InternetConnection::probeAddress(server ? server->url() : LocalHttpServer::RefusedUrl());
    std::vector<bool> results;
    InternetConnection::Instance()->CheckInternetConnection(
        [&](bool online) { results.push_back(online); });
    EXPECT_TRUE(results.empty()) << "the answer never comes in the calling frame";
    ASSERT_TRUE(StepUntil([&] { return !results.empty(); }));
    // One more frame gives a repeated answer the chance to show up; the list must still hold
    // exactly one.
    engine.Step(kStep);
    EXPECT_EQ(results, std::vector<bool>{c.online});
    if (server) {
        // One entry means one request for each check, and HEAD means that no page body is asked
        // for.
        EXPECT_EQ(server->requests(), (std::vector<std::string>{"HEAD / HTTP/1.1"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, ConnectivityAnswers,
                         ::testing::Values(ProbeCase{200, true}, ProbeCase{204, false},
                                           ProbeCase{301, false}, ProbeCase{404, false},
                                           ProbeCase{503, false}, ProbeCase{-1, false}));

TEST_F(Connectivity, ServerThatNeverAnswersIsOfflineAfterTheTimeOut) {
    // With status 0 the server takes the request but sends no answer, so only the check's own
    // time-out can end the wait.
    LocalHttpServer silent(0);
    InternetConnection::probeAddress(silent.url());
    std::vector<bool> results;
    InternetConnection::Instance()->CheckInternetConnection(
        [&](bool online) { results.push_back(online); });
    ASSERT_TRUE(StepUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(Connectivity, TwoChecksOfOneFrameEachAnswerTheirOwnHandlerOnce) {
    LocalHttpServer server(200);
    InternetConnection::probeAddress(server.url());
    int first = 0;
    int second = 0;
    InternetConnection* service = InternetConnection::Instance();
    // The weights tell the outcomes apart in one number: a single online answer gives 1, two give
    // 2, and an offline answer adds 100.
    service->CheckInternetConnection([&](bool online) { first += online ? 1 : 100; });
    service->CheckInternetConnection([&](bool online) { second += online ? 1 : 100; });
    ASSERT_TRUE(StepUntil([&] { return first > 0 && second > 0; }));
    // Extra frames in which a second call of either handler would raise its sum above 1.
    for (int i = 0; i < 10; ++i) engine.Step(kStep);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // Two requests show that checks made in the same frame are not merged into one.
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(Connectivity, CheckOfAComponentThatGoesIsNeverAnsweredAndItsRequestIsReleased) {
    LocalHttpServer silent(0);
    InternetConnection::probeAddress(silent.url());
    bool called = false;
    InternetConnection* service = InternetConnection::Instance();
    service->CheckInternetConnection([&](bool) { called = true; });
    // Waits until the server has seen the request, so the component is destroyed while its check
    // is truly in flight and not before anything was sent.
    ASSERT_TRUE(StepUntil([&] { return !silent.requests().empty(); }));
    GameObject::Destroy(service->gameObject());
    // The server counts the abandoned request once the client lets go of it. The frames stepped
    // meanwhile also give a wrong late answer time to set the flag.
    ASSERT_TRUE(StepUntil([&] { return silent.abandoned() == 1; }));
    EXPECT_FALSE(called);
}

// The exception has to come out of the call itself, so no frame is stepped here.
TEST_F(Connectivity, AMissingHandlerIsAnError) {
    EXPECT_THROW(InternetConnection::Instance()->CheckInternetConnection({}),
                 std::invalid_argument);
}

// Uses no fixture and sets nothing, so it reads the address as the program starts with it or as
// the fixture's TearDown left it.
TEST(ConnectivitySetting, ProbeAddressDefaultsToAPlainHttpPage) {
    EXPECT_EQ(InternetConnection::probeAddress(), "http://example.com/");
}

}  // namespace
