#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "LocalHttpServer.h"
#include "PollUntil.h"
#include "TempDir.h"
#include "platform/core/Statics.h"

namespace platform {
namespace {

using pellmora::test::HttpReply;
using pellmora::test::LocalHttpServer;
using namespace std::chrono_literals;

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A proxy from the environment would take loopback traffic away from the test server.
        setenv("no_proxy", "127.0.0.1", 1);
        server.Route("/hello", HttpReply{200, "world", {}, {}});
    }

    // Polls the client as the engine's frames would, until done or a generous limit passes.
    bool PumpUntil(const std::function<bool()>& condition) {
        return pellmora::test::PollUntil(
            [&] {
                client.Poll();
                return condition();
            },
            10s);
    }
    bool PumpUntilDone(const HttpRequest& request) {
        return PumpUntil([&] { return request.IsDone(); });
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

    ASSERT_TRUE(PumpUntilDone(request));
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
    ASSERT_TRUE(PumpUntil([&] { return client.ActiveCount() == 0; }));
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
        HttpRequest request =
            client.Get(server.BaseUrl() + c.path, {.onComplete = [&](const HttpRequest&) { ++calls; }});
        ASSERT_TRUE(PumpUntilDone(request));
        EXPECT_EQ(request.Result(), c.result);
        EXPECT_EQ(request.ResponseCode(), c.code);
        EXPECT_FALSE(request.Error().empty());
        EXPECT_EQ(calls, 1);
    }
    server.SetFailure(LocalHttpServer::Failure::None);
    HttpRequest broken = client.Get(server.BaseUrl() + "/broken");
    ASSERT_TRUE(PumpUntilDone(broken));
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
    ASSERT_TRUE(PumpUntilDone(request));
    EXPECT_EQ(request.Result(), HttpResult::ConnectionError);
    EXPECT_EQ(request.ResponseCode(), 0);
    EXPECT_FALSE(request.Error().empty());
}

TEST_F(HttpClientTest, OtherSchemesAreRefusedEvenThroughRedirects) {
    const pellmora::test::TempDir dir("http");
    const std::string file = dir.Write("secret.txt", "secret").string();
    server.Route("/to-file", HttpReply{302, "", {}, {{"Location", "file://" + file}}});

    for (const std::string& url : {"file://" + file, server.BaseUrl() + "/to-file"}) {
        SCOPED_TRACE(url);
        HttpRequest request = client.Get(url);
        ASSERT_TRUE(PumpUntilDone(request));
        EXPECT_NE(request.Result(), HttpResult::Success);
        EXPECT_NE(request.Result(), HttpResult::InProgress);
        EXPECT_EQ(request.Text().find("secret"), std::string::npos);
        EXPECT_FALSE(request.Error().empty());
    }
}

TEST_F(HttpClientTest, RedirectsAreFollowedButNotForever) {
    server.Route("/moved", HttpReply{302, "", {}, {{"Location", "/hello"}}});
    server.Route("/loop", HttpReply{302, "", {}, {{"Location", "/loop"}}});

    HttpRequest moved = client.Get(server.BaseUrl() + "/moved");
    HttpRequest loop = client.Get(server.BaseUrl() + "/loop");
    ASSERT_TRUE(PumpUntilDone(moved));
    ASSERT_TRUE(PumpUntilDone(loop));

    EXPECT_EQ(moved.Result(), HttpResult::Success);
    EXPECT_EQ(moved.Text(), "world");
    EXPECT_EQ(loop.Result(), HttpResult::ConnectionError);
    EXPECT_EQ(server.RequestCount("/loop"), HttpClient::kMaxRedirects + 1);
}

TEST_F(HttpClientTest, PollDoesNotWaitForAReplyThatIsHeldBack) {
    server.Route("/slow", HttpReply{200, "late", {}, {}, true});
    HttpRequest request = client.Get(server.BaseUrl() + "/slow");
    ASSERT_TRUE(PumpUntil([&] { return server.RequestCount("/slow") == 1; }));
    // The reply only comes once the test lets it go: a Poll that waited for it would never
    // return from here.
    for (int i = 0; i < 20; ++i) client.Poll();
    EXPECT_FALSE(request.IsDone());

    server.ReleaseHeld();
    ASSERT_TRUE(PumpUntilDone(request));
    EXPECT_EQ(request.Result(), HttpResult::Success);
    EXPECT_EQ(request.Text(), "late");
}

TEST_F(HttpClientTest, ASilentServerEndsTheRequestAsAConnectionError) {
    server.Route("/hang", HttpReply{200, "never", {}, {}, true});
    struct Case {
        const char* name;
        double timeoutSeconds;
        double idleTimeoutSeconds;
    };
    // The whole-transfer limit, and the idle limit that holds even when there is no other.
    for (const Case& c : {Case{"transfer limit", 0.3, 30.0}, Case{"idle limit", 0.0, 1.0}}) {
        SCOPED_TRACE(c.name);
        HttpRequestOptions options;
        options.timeoutSeconds = c.timeoutSeconds;
        options.idleTimeoutSeconds = c.idleTimeoutSeconds;
        HttpRequest request = client.Get(server.BaseUrl() + "/hang", options);
        ASSERT_TRUE(PumpUntilDone(request));
        EXPECT_EQ(request.Result(), HttpResult::ConnectionError);
        EXPECT_EQ(request.Text(), "");
    }
}

std::string Gzip(const std::string& text) {
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY), Z_OK);
    std::string out(deflateBound(&stream, text.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

TEST_F(HttpClientTest, BodiesAreTakenOnlyWithinTheirLimitAndInIdentityOrGzip) {
    const std::string big(1 << 20, 'z');
    server.Route("/gzip-small", HttpReply{200, Gzip("world"), {}, {{"Content-Encoding", "gzip"}}});
    // A megabyte of text in about a kilobyte on the wire: only the decompressed size counts.
    server.Route("/gzip-bomb", HttpReply{200, Gzip(big), {}, {{"Content-Encoding", "gzip"}}});
    server.Route("/big", HttpReply{200, big, {}, {}});
    server.Route("/exact", HttpReply{200, std::string(1000, 'e'), {}, {}});
    server.Route("/brotli", HttpReply{200, "\x0b\x02\x80world\x03", {}, {{"Content-Encoding", "br"}}});
    server.Route("/deflate", HttpReply{200, "xx", {}, {{"Content-Encoding", "deflate"}}});
    struct Case {
        const char* path;
        std::size_t limit;
        HttpResult result;
        std::size_t size;
    };
    const Case cases[] = {
        {"/gzip-small", 1000, HttpResult::Success, 5},       {"/exact", 1000, HttpResult::Success, 1000},
        {"/exact", 999, HttpResult::UnreadableReply, 0},     {"/gzip-bomb", 64 * 1024, HttpResult::UnreadableReply, 0},
        {"/big", 64 * 1024, HttpResult::UnreadableReply, 0}, {"/big", 2 << 20, HttpResult::Success, 1 << 20},
        {"/brotli", 1000, HttpResult::UnreadableReply, 0},   {"/deflate", 1000, HttpResult::UnreadableReply, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " within " + std::to_string(c.limit));
        HttpRequestOptions options;
        options.maxBodyBytes = c.limit;
        HttpRequest request = client.Get(server.BaseUrl() + c.path, options);
        ASSERT_TRUE(PumpUntilDone(request));
        EXPECT_EQ(request.Result(), c.result) << request.Error();
        EXPECT_EQ(request.Text().size(), c.size);
        EXPECT_EQ(request.Error().empty(), c.result == HttpResult::Success);
    }
}

TEST_F(HttpClientTest, RedirectsStayOnTheirHostAndStopAtThree) {
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    LocalHttpServer elsewhere;
    elsewhere.Route("/hello", HttpReply{200, "another host's answer", {}, {}});
    server.Route(
        "/away",
        HttpReply{302, "", {}, {{"Location", "http://localhost:" + std::to_string(elsewhere.Port()) + "/hello"}}});
    for (int i = 1; i <= 4; ++i)
        server.Route("/hop" + std::to_string(i),
                     HttpReply{307, "", {}, {{"Location", i == 4 ? "/hello" : "/hop" + std::to_string(i + 1)}}});

    HttpRequest away = client.Get(server.BaseUrl() + "/away");
    HttpRequest three = client.Get(server.BaseUrl() + "/hop2");  // hop2, hop3, hop4, hello
    HttpRequest four = client.Get(server.BaseUrl() + "/hop1");
    for (HttpRequest* request : {&away, &three, &four}) ASSERT_TRUE(PumpUntilDone(*request));

    EXPECT_EQ(away.Result(), HttpResult::ConnectionError);
    EXPECT_EQ(away.Text(), "");
    EXPECT_EQ(elsewhere.RequestCount("/hello"), 0);
    EXPECT_EQ(three.Result(), HttpResult::Success);
    EXPECT_EQ(three.Text(), "world");
    EXPECT_EQ(four.Result(), HttpResult::ConnectionError);
    EXPECT_EQ(server.RequestCount("/hop1"), 1);
    EXPECT_EQ(server.RequestCount("/hello"), 1) << "only the third redirect's target was asked";
}

TEST(HttpRedirectRule, SameHostOverHttpsOrOverHttpFromHttp) {
    struct Case {
        const char* base;
        const char* target;
        bool allowed;
    };
    const Case cases[] = {
        {"https://time.example.org/api", "https://time.example.org/v2/api", true},
        {"https://time.example.org/api", "https://TIME.example.org:8443/api", true},
        {"https://time.example.org/api", "http://time.example.org/api", false},
        {"https://time.example.org/api", "https://evil.example.org/api", false},
        {"https://time.example.org/api", "https://time.example.org.evil.net/api", false},
        {"http://time.example.org/api", "http://time.example.org/other", true},
        {"http://time.example.org/api", "https://time.example.org/api", true},
        {"http://time.example.org/api", "http://127.0.0.1/api", false},
        {"http://time.example.org/api", "ftp://time.example.org/api", false},
        {"http://time.example.org/api", "not an address", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HttpClient::RedirectAllowed(c.base, c.target), c.allowed) << c.base << " -> " << c.target;
}

TEST_F(HttpClientTest, AbortEndsTheRequestWithoutItsCallback) {
    server.Route("/slow", HttpReply{200, "late", 3000ms, {}});
    auto calls = std::make_shared<int>(0);
    HttpRequest request =
        client.Get(server.BaseUrl() + "/slow", {.onComplete = [calls](const HttpRequest&) { ++*calls; }});
    ASSERT_TRUE(PumpUntil([&] { return server.RequestCount("/slow") == 1; }));

    request.Abort();
    EXPECT_TRUE(request.IsDone());
    EXPECT_EQ(request.Result(), HttpResult::ConnectionError);
    EXPECT_EQ(client.ActiveCount(), 0);
    for (int i = 0; i < 5; ++i) client.Poll();
    request.Abort();
    EXPECT_EQ(*calls, 0);
    EXPECT_EQ(request.Result(), HttpResult::ConnectionError);

    // Aborting before the first Poll, and aborting a finished request, are both harmless.
    HttpRequest early =
        client.Get(server.BaseUrl() + "/hello", {.onComplete = [calls](const HttpRequest&) { ++*calls; }});
    early.Abort();
    HttpRequest done = client.Get(server.BaseUrl() + "/hello");
    ASSERT_TRUE(PumpUntilDone(done));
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
    ASSERT_TRUE(PumpUntilDone(first));
    EXPECT_TRUE(slow.IsDone());
    ASSERT_TRUE(second);
    ASSERT_TRUE(PumpUntilDone(second));
    EXPECT_EQ(second.Text(), "world");
}

TEST_F(HttpClientTest, DroppedHandleStillCompletesAndClientShutdownEndsTransfers) {
    bool called = false;
    client.Get(server.BaseUrl() + "/hello",
               {.onComplete = [&](const HttpRequest& r) { called = r.Text() == "world"; }});
    ASSERT_TRUE(PumpUntil([&] { return called; }));

    server.Route("/slow", HttpReply{200, "late", 3000ms, {}});
    HttpRequest orphan;
    {
        HttpClient shortLived;
        orphan =
            shortLived.Get(server.BaseUrl() + "/slow", {.onComplete = [&](const HttpRequest&) { called = false; }});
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
