/*
 * Runs CurlHttpClient against a small server on the local machine and checks what reaches the
 * callback for good answers, error statuses, timeouts, refused connections, oversized bodies and
 * unfit URLs. Get only queues a request; its callback runs from a later Poll, so each test has to
 * keep polling, mostly through Fetch. Ok tells whether the transfer completed, not whether the
 * status was a success. Where no HTTP answer came, Status is 0 and Error says why.
 */
#include "engine/net/CurlHttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "LocalHttpServer.h"

using engine::CurlHttpClient;
using engine::HttpRequestOptions;
using engine::HttpResponse;

namespace {

// The length is counted in bytes from the body, so "no such page" gives 12. Connection: close fits
// the server, which closes the socket after an answer.
std::string Reply(const std::string& status, const std::string& headers, const std::string& body) {
    return "HTTP/1.1 " + status + "\r\n" + headers + "Content-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// Polls like the frame loop does until the request is answered; the wall-clock limit only guards the test.
std::optional<HttpResponse> Fetch(CurlHttpClient& client, const std::string& url, HttpRequestOptions options = {}) {
    std::optional<HttpResponse> result;
    client.Get(url, options, [&](const HttpResponse& r) { result = r; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!result && std::chrono::steady_clock::now() < deadline) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Empty when the time limit ran out first, so callers assert on it before looking inside.
    return result;
}

TEST(CurlHttpClient, DeliversStatusLowerCasedHeadersAndBody) {
    LocalHttpServer server([](const std::string& target) {
        if (target == "/missing") {
            return Reply("404 Not Found", "", "no such page");
        }
        // One header has a mixed-case name and spaces on both sides of its value: the name must
        // arrive in lower case and the value trimmed. The body holds bytes above 0x7F that must
        // come through unchanged.
        return Reply("200 OK", "Date: Wed, 23 Dec 2026 12:00:00 GMT\r\nX-Custom-Thing:  spaced value \r\n",
                     "a[delim]b[endl]\xE6\x97\xA5");
    });
    CurlHttpClient client;

    // %26 is an escaped ampersand. The target list at the end shows that it was sent as written,
    // not decoded on the way.
    auto ok = Fetch(client, server.Url("/leaderboard/miner_getvalues_50.php?device=a%26b"));
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok->Ok);
    EXPECT_EQ(ok->Status, 200);
    EXPECT_EQ(ok->Body, "a[delim]b[endl]\xE6\x97\xA5");
    EXPECT_EQ(ok->Headers["date"], "Wed, 23 Dec 2026 12:00:00 GMT");
    EXPECT_EQ(ok->Headers["x-custom-thing"], "spaced value");
    EXPECT_TRUE(ok->Error.empty());

    // An error status is still a completed transfer; what it means is the caller's business.
    auto missing = Fetch(client, server.Url("/missing"));
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->Ok);
    EXPECT_EQ(missing->Status, 404);
    EXPECT_EQ(missing->Body, "no such page");

    EXPECT_EQ(server.Targets(),
              (std::vector<std::string>{"/leaderboard/miner_getvalues_50.php?device=a%26b", "/missing"}));
    EXPECT_EQ(client.PendingCount(), 0u);
}

TEST(CurlHttpClient, HungServerHitsTheTotalTimeout) {
    LocalHttpServer server([](const std::string&) { return LocalHttpServer::Hang; });
    CurlHttpClient client;
    HttpRequestOptions options;
    options.TotalTimeoutSeconds = 0.3;

    const auto start = std::chrono::steady_clock::now();
    auto r = Fetch(client, server.Url("/slow"), options);
    const auto took = std::chrono::steady_clock::now() - start;

    ASSERT_TRUE(r) << "the request never finished";
    EXPECT_FALSE(r->Ok);
    EXPECT_EQ(r->Status, 0);
    // Leaves out the first letter so that "Timeout" and "timeout" both match.
    EXPECT_NE(r->Error.find("imeout"), std::string::npos) << r->Error;
    // Far above the 0.3 s limit to allow for a slow machine, yet well below the 15 s at which
    // Fetch itself gives up.
    EXPECT_LT(took, std::chrono::seconds(5));
}

TEST(CurlHttpClient, RefusedConnectionIsATransportError) {
    CurlHttpClient client;
    auto r = Fetch(client, "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/");
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->Ok);
    // No status line was received, unlike with the 404 above, which counts as a completed
    // transfer.
    EXPECT_EQ(r->Status, 0);
    EXPECT_FALSE(r->Error.empty());
    EXPECT_TRUE(r->Body.empty());
}

TEST(CurlHttpClient, BodyCapRefusesLargerBodiesWithOrWithoutALength) {
    const std::string big(1000, 'x');
    LocalHttpServer server([&](const std::string& target) {
        if (target == "/chunked") {
            // No length up front: the cap must be enforced while the bytes arrive.
            std::string chunks;
            for (int i = 0; i < 10; ++i) {
                // 64 is hexadecimal for 100, the size of the piece that follows. Ten pieces make
                // the same 1000 bytes as big, and a chunk of size 0 ends the body.
                chunks += "64\r\n" + big.substr(0, 100) + "\r\n";
            }
            return "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n" + chunks + "0\r\n\r\n";
        }
        return Reply("200 OK", "", big);
    });
    struct Case {
        std::string Target;
        std::size_t Cap;
        bool Accepted;
    };
    // The cap is inclusive: 999 is one byte short of the 1000-byte body and refuses it, while 1000
    // just lets it through, with the length declared or not.
    const Case cases[] = {
        {"/declared", 999, false},
        {"/chunked", 999, false},
        {"/declared", 1000, true},
        {"/chunked", 1000, true},
    };
    CurlHttpClient client;
    for (const auto& c : cases) {
        HttpRequestOptions options;
        options.MaxBodyBytes = c.Cap;
        auto r = Fetch(client, server.Url(c.Target), options);
        ASSERT_TRUE(r) << c.Target;
        EXPECT_EQ(r->Ok, c.Accepted) << c.Target << " cap " << c.Cap << ": " << r->Error;
        if (c.Accepted) {
            EXPECT_EQ(r->Body, big);
        } else {
            EXPECT_TRUE(r->Body.empty()) << "a refused body must not be passed on half-read";
            EXPECT_NE(r->Error.find("larger than 999 bytes"), std::string::npos) << r->Error;
        }
    }
}

TEST(CurlHttpClient, FetchesOnlyHttpUrls) {
    LocalHttpServer server([](const std::string&) { return Reply("200 OK", "", "served"); });
    const std::string port = std::to_string(server.Port());
    CurlHttpClient client;
    // The ftp and gopher URLs carry the test server's own port, so something is listening there
    // and a refused connection cannot be what makes them fail.
    for (const std::string& url : std::vector<std::string>{"file:///etc/hostname", "ftp://127.0.0.1:" + port + "/",
                                                           "gopher://127.0.0.1:" + port + "/", "not a url", ""}) {
        auto r = Fetch(client, url);
        ASSERT_TRUE(r) << url;
        EXPECT_FALSE(r->Ok) << url;
        EXPECT_TRUE(r->Body.empty()) << url;
        EXPECT_FALSE(r->Error.empty()) << url;
    }
    EXPECT_TRUE(server.Targets().empty());
}

TEST(CurlHttpClient, CallbacksRunOnlyInsidePollAndMayStartRequests) {
    LocalHttpServer server([](const std::string& target) { return Reply("200 OK", "", target); });
    CurlHttpClient client;
    std::vector<std::string> bodies;
    client.Get(server.Url("/first"), {}, [&](const HttpResponse& r) {
        bodies.push_back(r.Body);
        // Started from within a callback, thus inside Poll, so the client's set of requests grows
        // while it is handing out results.
        client.Get(server.Url("/second"), {}, [&](const HttpResponse& r2) { bodies.push_back(r2.Body); });
    });
    // A URL that can't be fetched fails at a poll too, never inside Get.
    client.Get("file:///etc/hostname", {}, [&](const HttpResponse& r) { bodies.push_back("failed:" + r.Error); });
    EXPECT_TRUE(bodies.empty());
    // The URL that cannot be fetched counts as pending too until a poll reports it.
    EXPECT_EQ(client.PendingCount(), 2u);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (bodies.size() < 3 && std::chrono::steady_clock::now() < deadline) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(bodies.size(), 3u);
    // Searching backwards from position 0 can only match at the very start, so this tests for a
    // prefix. The refused URL needs no network and is expected before "/first".
    EXPECT_EQ(bodies[0].rfind("failed:", 0), 0u);
    EXPECT_EQ(bodies[1], "/first");
    EXPECT_EQ(bodies[2], "/second");
    EXPECT_EQ(client.PendingCount(), 0u);
}

TEST(CurlHttpClient, DestroyingTheClientDropsOutstandingRequests) {
    LocalHttpServer server([](const std::string&) { return LocalHttpServer::Hang; });
    // Declared outside the block so that the callback's reference would still be valid if it ran
    // during the client's destruction.
    bool called = false;
    {
        CurlHttpClient client;
        client.Get(server.Url("/never"), {}, [&](const HttpResponse&) { called = true; });
        // About 20 ms of polling gets the request under way, so the client is destroyed with an
        // open transfer and not just a queued one.
        for (int i = 0; i < 20; ++i) {
            client.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    EXPECT_FALSE(called);
}

} // namespace
