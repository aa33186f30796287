#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>

#include "LocalHttpServer.h"
#include "platform/core/Statics.h"

namespace platform {
namespace {

using pellmora::test::HttpReply;
using pellmora::test::LocalHttpServer;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A proxy from the environment would take loopback traffic away from the test server.
        setenv("no_proxy", "127.0.0.1", 1);
        server.Route("/hello", HttpReply{200, "world", {}, {}});
    }

    // Polls as the engine's frames would, until done or the deadline.
    bool PollUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 5000ms) {
        auto deadline = Clock::now() + limit;
        while (!condition()) {
            if (Clock::now() > deadline) return false;
            client.Poll();
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }
    bool PollUntilDone(const HttpRequest& request) {
        return PollUntil([&] { return request.IsDone(); });
    }

    LocalHttpServer server;
    HttpClient client;
};

TEST_F(HttpClientTest, GetGivesStatusAndBodyAndRunsCallbackOnceFromPoll) {
    int calls = 0;
    HttpResult seen = HttpResult::InProgress;
    HttpRequest request = client.Get(server.BaseUrl() + "/hello?x=1", {.onComplete = [&](const HttpRequest& r) {
        ++calls;
        seen = r.Result();
    }});
    EXPECT_FALSE(request.IsDone());
    EXPECT_EQ(request.Result(), HttpResult::InProgress);

    ASSERT_TRUE(PollUntilDone(request));
    EXPECT_EQ(request.Result(), HttpResult::Success);
    EXPECT_EQ(request.ResponseCode(), 200);
    EXPECT_EQ(request.Text(), "world");
    EXPECT_EQ(request.Error(), "");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, HttpResult::Success);

    for (int i = 0; i < 5; ++i) client.Poll();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(server.RequestCount("/hello"), 1);
    EXPECT_EQ(client.ActiveCount(), 0);
}

TEST_F(HttpClientTest, ConcurrentRequestsKeepTheirOwnReplies) {
    std::vector<HttpRequest> requests;
    for (int i = 0; i < 6; ++i) {
        std::string path = "/r" + std::to_string(i);
        // Later ones answer first, so replies arrive out of order.
        server.Route(path, HttpReply{200, "body " + std::to_string(i), std::chrono::milliseconds(30 * (6 - i)), {}});
        requests.push_back(client.Get(server.BaseUrl() + path));
    }
    ASSERT_TRUE(PollUntil([&] { return client.ActiveCount() == 0; }));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(requests[i].Result(), HttpResult::Success) << i;
        EXPECT_EQ(requests[i].Text(), "body " + std::to_string(i));
    }
}

struct FailureCase {
    const char* name;
    LocalHttpServer::Failure failure;
    const char* path;
    HttpResult result;
    long code;
};

TEST_F(HttpClientTest, ServerFailuresAreReportedByKind) {
    server.Route("/broken", HttpReply{503, "try later", {}, {}});
    const FailureCase cases[] = {
        {"handler status", LocalHttpServer::Failure::None, "/broken", HttpResult::ProtocolError, 503},
        {"unknown path", LocalHttpServer::Failure::None, "/missing", HttpResult::ProtocolError, 404},
        {"forced 500", LocalHttpServer::Failure::Status500, "/hello", HttpResult::ProtocolError, 500},
        {"closed unanswered", LocalHttpServer::Failure::CloseWithoutAnswer, "/hello", HttpResult::ConnectionError, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.SetFailure(c.failure);
        int calls = 0;
        HttpRequest request = client.Get(server.BaseUrl() + c.path, {.onComplete = [&](const HttpRequest&) { ++calls; }});
        ASSERT_TRUE(PollUntilDone(request));
        EXPECT_EQ(request.Result(), c.result);
        EXPECT_EQ(request.ResponseCode(), c.code);
        EXPECT_FALSE(request.Error().empty());
        EXPECT_EQ(calls, 1);
    }
    server.SetFailure(LocalHttpServer::Failure::None);
    HttpRequest broken = client.Get(server.BaseUrl() + "/broken");
    ASSERT_TRUE(PollUntilDone(broken));
    EXPECT_EQ(broken.Text(), "try later");
    EXPECT_NE(broken.Error().find("503"), std::string::npos);
}

TEST_F(HttpClientTest, RefusedConnectionIsAConnectionError) {
    std::string closedUrl;
    {
        LocalHttpServer gone;
        closedUrl = gone.BaseUrl() + "/hello";
    }
    HttpRequest request = client.Get(closedUrl);
    ASSERT_TRUE(PollUntilDone(request));
    EXPECT_EQ(request.Result(), HttpResult::ConnectionError);
    EXPECT_EQ(request.ResponseCode(), 0);
    EXPECT_FALSE(request.Error().empty());
}

TEST_F(HttpClientTest, OtherSchemesAreRefusedEvenThroughRedirects) {
    std::string file = ::testing::TempDir() + "pellmora_http_client_secret.txt";
    std::ofstream(file) << "secret";
    server.Route("/to-file", HttpReply{302, "", {}, {{"Location", "file://" + file}}});

    for (const std::string& url : {"file://" + file, server.BaseUrl() + "/to-file"}) {
        SCOPED_TRACE(url);
        HttpRequest request = client.Get(url);
        ASSERT_TRUE(PollUntilDone(request));
        EXPECT_NE(request.Result(), HttpResult::Success);
        EXPECT_NE(request.Result(), HttpResult::InProgress);
        EXPECT_EQ(request.Text().find("secret"), std::string::npos);
        EXPECT_FALSE(request.Error().empty());
    }
    std::remove(file.c_str());
}

TEST_F(HttpClientTest, RedirectsAreFollowedButNotForever) {
    server.Route("/moved", HttpReply{302, "", {}, {{"Location", "/hello"}}});
    server.Route("/loop", HttpReply{302, "", {}, {{"Location", "/loop"}}});

    HttpRequest moved = client.Get(server.BaseUrl() + "/moved");
    HttpRequest loop = client.Get(server.BaseUrl() + "/loop");
    ASSERT_TRUE(PollUntilDone(moved));
    ASSERT_TRUE(PollUntilDone(loop));

    EXPECT_EQ(moved.Result(), HttpResult::Success);
    EXPECT_EQ(moved.Text(), "world");
    EXPECT_EQ(loop.Result(), HttpResult::ConnectionError);
    EXPECT_EQ(server.RequestCount("/loop"), HttpClient::kMaxRedirects + 1);
}

TEST_F(HttpClientTest, PollDoesNotWaitForADelayedReply) {
    server.Route("/slow", HttpReply{200, "late", 1500ms, {}});
    HttpRequest request = client.Get(server.BaseUrl() + "/slow");

    auto longestPoll = Clock::duration::zero();
    auto start = Clock::now();
    ASSERT_TRUE(PollUntil([&] {
        auto before = Clock::now();
        client.Poll();
        longestPoll = std::max(longestPoll, Clock::now() - before);
        return request.IsDone();
    }));
    // A blocking Poll would have sat through the server's whole delay in one call.
    EXPECT_GE(Clock::now() - start, 1400ms);
    EXPECT_LT(longestPoll, 300ms);
    EXPECT_EQ(request.Text(), "late");
}

TEST_F(HttpClientTest, TimeoutEndsAHangingRequest) {
    server.Route("/hang", HttpReply{200, "never", 4000ms, {}});
    auto start = Clock::now();
    HttpRequestOptions options;
    options.timeoutSeconds = 0.3;
    HttpRequest request = client.Get(server.BaseUrl() + "/hang", options);
    ASSERT_TRUE(PollUntilDone(request));
    EXPECT_LT(Clock::now() - start, 3000ms);
    EXPECT_EQ(request.Result(), HttpResult::ConnectionError);
    EXPECT_EQ(request.Text(), "");
}

TEST_F(HttpClientTest, AbortEndsTheRequestWithoutItsCallback) {
    server.Route("/slow", HttpReply{200, "late", 3000ms, {}});
    auto calls = std::make_shared<int>(0);
    HttpRequest request = client.Get(server.BaseUrl() + "/slow", {.onComplete = [calls](const HttpRequest&) { ++*calls; }});
    ASSERT_TRUE(PollUntil([&] { return server.RequestCount("/slow") == 1; }));

    request.Abort();
    EXPECT_TRUE(request.IsDone());
    EXPECT_EQ(request.Result(), HttpResult::ConnectionError);
    EXPECT_EQ(client.ActiveCount(), 0);
    for (int i = 0; i < 5; ++i) client.Poll();
    request.Abort();
    EXPECT_EQ(*calls, 0);
    EXPECT_EQ(request.Result(), HttpResult::ConnectionError);

    // Aborting before the first Poll, and aborting a finished request, are both harmless.
    HttpRequest early = client.Get(server.BaseUrl() + "/hello", {.onComplete = [calls](const HttpRequest&) { ++*calls; }});
    early.Abort();
    HttpRequest done = client.Get(server.BaseUrl() + "/hello");
    ASSERT_TRUE(PollUntilDone(done));
    done.Abort();
    EXPECT_EQ(done.Result(), HttpResult::Success);
    EXPECT_EQ(done.Text(), "world");
    EXPECT_EQ(*calls, 0);
    EXPECT_EQ(server.RequestCount("/hello"), 1);
}

TEST_F(HttpClientTest, CallbacksMayStartAndAbortOtherRequests) {
    server.Route("/slow", HttpReply{200, "late", 3000ms, {}});
    HttpRequest slow = client.Get(server.BaseUrl() + "/slow");
    HttpRequest second;
    HttpRequest first = client.Get(server.BaseUrl() + "/hello", {.onComplete = [&](const HttpRequest&) {
        slow.Abort();
        second = client.Get(server.BaseUrl() + "/hello");
        client.Poll();  // ignored: the client is already polling
    }});
    ASSERT_TRUE(PollUntilDone(first));
    EXPECT_TRUE(slow.IsDone());
    ASSERT_TRUE(second);
    ASSERT_TRUE(PollUntilDone(second));
    EXPECT_EQ(second.Text(), "world");
}

TEST_F(HttpClientTest, DroppedHandleStillCompletesAndClientShutdownEndsTransfers) {
    bool called = false;
    client.Get(server.BaseUrl() + "/hello", {.onComplete = [&](const HttpRequest& r) { called = r.Text() == "world"; }});
    ASSERT_TRUE(PollUntil([&] { return called; }));

    server.Route("/slow", HttpReply{200, "late", 3000ms, {}});
    HttpRequest orphan;
    {
        HttpClient shortLived;
        orphan = shortLived.Get(server.BaseUrl() + "/slow", {.onComplete = [&](const HttpRequest&) { called = false; }});
        shortLived.Poll();
    }
    EXPECT_TRUE(orphan.IsDone());
    EXPECT_EQ(orphan.Result(), HttpResult::ConnectionError);
    EXPECT_TRUE(called);
    orphan.Abort();
}

TEST(HttpClientCurrent, IsSetByTheEngineAndClearedByResetAndDestruction) {
    EXPECT_EQ(HttpClient::Current(), nullptr);
    HttpClient engineClient;
    HttpClient::SetCurrent(&engineClient);
    EXPECT_EQ(HttpClient::Current(), &engineClient);
    Statics::ResetAll();
    EXPECT_EQ(HttpClient::Current(), nullptr);
    {
        HttpClient temporary;
        HttpClient::SetCurrent(&temporary);
    }
    EXPECT_EQ(HttpClient::Current(), nullptr);
}

TEST(HttpRequestHandle, EmptyHandleReadsAsFailed) {
    HttpRequest empty;
    EXPECT_FALSE(empty);
    EXPECT_TRUE(empty.IsDone());
    EXPECT_EQ(empty.Result(), HttpResult::ConnectionError);
    empty.Abort();
}

}  // namespace
}  // namespace platform
