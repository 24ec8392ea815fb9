#pragma once

#include "ConnectionWatch.h"
#include "HttpRequest.h"
#include "HttpResponse.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct MHD_Daemon;
struct MHD_Connection;

// The HTTP/1.1 server: libmicrohttpd with an epoll thread pool. A connection costs a socket and a small
// memory pool, never a thread, so phones may keep theirs open. Handlers run on the pool threads; one that must
// wait (a score write waiting for its commit) answers later through its completion, and the connection is
// parked meanwhile so that its thread serves the others.
class HttpEngine {
public:
    struct Settings {
        int Threads = 8;
        unsigned MaxConnections = 20000;
        // 0: no limit per address.
        unsigned MaxConnectionsPerIp = 1024;
        // The request line and the header lines together.
        size_t HeaderLimit = 8192;
        size_t HeaderCountLimit = 64;
        size_t PayloadLimit = 8192;
        // Longest time to send one request, head and body.
        std::chrono::milliseconds RequestTimeout{5000};
        // Longest silence on a connection, idle or not.
        unsigned IdleTimeoutSeconds = 5;
    };

    // Called once per request, from any thread, with the response to send.
    using Completion = std::function<void(HttpResponse)>;
    using Handler = std::function<void(const HttpRequest&, Completion)>;
    // Sees every response, the engine's own refusals included, just before it goes out.
    using Finisher = std::function<void(const HttpRequest&, HttpResponse&)>;

    HttpEngine(Settings settings, Handler handler, Finisher finisher);
    HttpEngine(const HttpEngine&) = delete;
    HttpEngine& operator=(const HttpEngine&) = delete;
    ~HttpEngine();

    // Binds and listens; port 0 picks a free one. Returns the bound port, or -1.
    int Bind(const std::string& host, int port);
    // Serves until Stop(); returns false when serving could not start.
    bool Listen();
    // Safe from any thread and before Listen(): lets Listen() return.
    void Stop();

    // One request on its way through the engine.
    class Exchange;

private:
    friend struct EngineCallbacks;

    void Begin(MHD_Connection* connection, Exchange& exchange, const char* url, const char* method);
    void Dispatch(MHD_Connection* connection, Exchange& exchange);
    void Send(MHD_Connection* connection, Exchange& exchange, HttpResponse response);
    void Accept();

    Settings settings;
    Handler handler;
    Finisher finisher;
    ConnectionWatch watch;
    int listenFd = -1;
    MHD_Daemon* daemon = nullptr;
    std::atomic<bool> accepting{false};
    std::thread acceptor;
    std::mutex stopMutex;
    std::condition_variable stopped;
    bool stopRequested = false;
    // Connections parked until their handler completes; the daemon must not stop under them.
    std::atomic<int> parked{0};
    // Set once the daemon is about to stop, under parkMutex, as is every decision to park.
    std::mutex parkMutex;
    bool closing = false;
};
