#pragma once

#include "BeastHttpEngine.h"
#include "HttpEngine.h"
#include "HttpEngineKind.h"
#include "LeaderboardBackend.h"
#include "RequestLog.h"
#include "WriteKey.h"

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

// The HTTP face of the service: the game's leaderboard requests under /leaderboard/, the analytics counters,
// the health check, and a Date header on every response so that any URL can serve as the game's time server.
class LeaderboardServer {
public:
    using Settings = HttpEngine::Settings;
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    static constexpr int TopListSize = 50;

    LeaderboardServer(LeaderboardBackend& backend, WriteKey writeKey, RequestLog& log, Settings settings,
                      Clock clock = std::chrono::system_clock::now, HttpEngineKind engine = HttpEngineKind::Beast);
    LeaderboardServer(const LeaderboardServer&) = delete;
    LeaderboardServer& operator=(const LeaderboardServer&) = delete;

    // Binds the listening socket; port 0 picks a free one. Returns the bound port, or -1.
    int Bind(const std::string& host, int port);
    // Serves until Stop(); returns false when serving failed.
    bool Listen();
    // Safe from any thread: stops accepting and lets Listen() return.
    void Stop();

private:
    void Handle(const HttpRequest& request, HttpEngine::Completion done);
    void Finish(const HttpRequest& request, HttpResponse& response);

    // A failure of a request as its response: a refusal becomes 400, a storage outage 503, anything else 500.
    HttpResponse Failure(std::exception_ptr error);
    void GetValue(const HttpRequest& request, bool withPlace, HttpEngine::Completion done);
    void GetTop(HttpEngine::Completion done);
    void SetValue(const HttpRequest& request, HttpEngine::Completion done);
    HttpResponse SetInfo(const HttpRequest& request);
    HttpResponse CountEvent(const HttpRequest& request);
    HttpResponse Summary(const HttpRequest& request);
    HttpResponse Health();

    LeaderboardBackend& backend;
    WriteKey writeKey;
    RequestLog& log;
    Clock clock;
    // The last top list as text, kept while the storage hands out the same rows.
    struct TopBody {
        LeaderboardBackend::TopRows Rows;
        std::string Body;
    };
    std::mutex topBodyMutex;
    std::shared_ptr<const TopBody> topBody;
    // Exactly one of the two is set.
    std::unique_ptr<HttpEngine> microhttpd;
    std::unique_ptr<BeastHttpEngine> beast;
};
