#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <mutex>

#include "LocalHttpServer.h"
#include "PollUntil.h"
#include "platform/net/HttpClient.h"

namespace platform {
namespace {

using pellmora::test::HttpReply;
using pellmora::test::LocalHttpServer;
using pellmora::test::ServedRequest;
using namespace std::chrono_literals;

// A body longer than one read of the server arrives whole, as a POST.
TEST(HttpPostTest, PostJsonSendsTheWholeBodyAndReadsTheAnswer) {
    setenv("no_proxy", "127.0.0.1", 1);
    LocalHttpServer server;
    std::mutex mutex;
    ServedRequest received;
    server.Route("/events", [&](const ServedRequest& request) {
        std::lock_guard lock(mutex);
        received = request;
        return HttpReply{200, "stored", {}, {}};
    });
    HttpClient client;
    const std::string body = "[" + std::string(5000, ' ') + "{\"event\":\"janitor\"}]";
    int calls = 0;
    HttpRequest request =
        client.PostJson(server.BaseUrl() + "/events", body, {.onComplete = [&](const HttpRequest&) { ++calls; }});

    ASSERT_TRUE(pellmora::test::PollUntil(
        [&] {
            client.Poll();
            return request.IsDone();
        },
        5s));
    EXPECT_EQ(request.Result(), HttpResult::Success) << request.Error();
    EXPECT_EQ(request.Text(), "stored");
    EXPECT_EQ(calls, 1);
    std::lock_guard lock(mutex);
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.body, body);
}

}  // namespace
}  // namespace platform
