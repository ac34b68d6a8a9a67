// Tests of the client for builds without a network: each request is done at once as a network
// error, and keeps HttpRequest's rules.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/sdk/OfflineHttpClient.h"

TEST(OfflineHttpClient, RequestEndsAtOnceAsANetworkError) {
    OfflineHttpClient client;
    auto request = client.Head("http://127.0.0.1:9/");
    EXPECT_FALSE(request->isDone());
    request->timeout(5);
    request->Send();
    EXPECT_TRUE(request->isDone());
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_FALSE(request->isHttpError());
    EXPECT_EQ(request->responseCode(), 0);
}

TEST(OfflineHttpClient, SendingTwiceIsAnError) {
    OfflineHttpClient client;
    auto request = client.Head("http://127.0.0.1:9/");
    request->Send();
    EXPECT_THROW(request->Send(), std::logic_error);
}
