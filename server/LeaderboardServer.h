#pragma once

#include "HttpServer.h"
#include "LeaderboardBackend.h"
#include "RequestLog.h"
#include "WriteKey.h"

#include <chrono>
#include <functional>
#include <string>

// The HTTP face of the service: the game's leaderboard requests under /leaderboard/, the analytics counters,
// the health check, and a Date header on every response so that any URL can serve as the game's time server.
class LeaderboardServer {
public:
    struct Settings {
        int Threads = 64;
        std::chrono::milliseconds ReadTimeout{5000};
        std::chrono::milliseconds WriteTimeout{5000};
        int KeepAliveTimeoutSeconds = 5;
        size_t KeepAliveMaxCount = 100000;
        size_t PayloadLimit = 8192;
    };
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    static constexpr int TopListSize = 50;

    LeaderboardServer(LeaderboardBackend& backend, WriteKey writeKey, RequestLog& log, Settings settings,
                      Clock clock = std::chrono::system_clock::now);
    LeaderboardServer(const LeaderboardServer&) = delete;
    LeaderboardServer& operator=(const LeaderboardServer&) = delete;

    // Binds the listening socket; port 0 picks a free one. Returns the bound port, or -1.
    int Bind(const std::string& host, int port);
    // Serves until Stop(); returns false when serving failed.
    bool Listen();
    // Safe from any thread: stops accepting and lets Listen() return.
    void Stop();

private:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
    void Route(const std::string& pattern, Handler handler);
    void RegisterRoutes();

    void GetValue(const httplib::Request& request, httplib::Response& response, bool withPlace);
    void GetTop(const httplib::Request& request, httplib::Response& response);
    void SetValue(const httplib::Request& request, httplib::Response& response);
    void SetInfo(const httplib::Request& request, httplib::Response& response);
    void CountEvent(const httplib::Request& request, httplib::Response& response);
    void Summary(const httplib::Request& request, httplib::Response& response);
    void Health(const httplib::Request& request, httplib::Response& response);

    LeaderboardBackend& backend;
    WriteKey writeKey;
    RequestLog& log;
    Settings settings;
    Clock clock;
    HttpServer http;
};
