#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A tiny HTTP/1.1 server on 127.0.0.1 with a free port, answering from its own thread. The handler gets the
// request target and returns the whole raw response (status line, headers, body), so a test can send exactly
// the bytes it wants; returning Hang keeps the connection open without a word until the server stops.
class LocalHttpServer {
public:
    using Handler = std::function<std::string(const std::string& target)>;
    static const std::string Hang;

    explicit LocalHttpServer(Handler handler);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int Port() const { return port; }
    std::string Url(const std::string& target) const;
    std::vector<std::string> Targets() const;

    // A port on which nothing listens: connecting to it is refused.
    static int ClosedPort();

private:
    void Serve();
    void Answer(int fd);

    Handler handler;
    int listenFd = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::vector<int> hungFds;
    mutable std::mutex mutex;
    std::vector<std::string> targets;
    std::thread thread;
};
