#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

// A tiny HTTP/1.1 server on 127.0.0.1 with a free port, answering from its own thread. The handler gets the
// request target and returns the whole raw response (status line, headers, body), so a test can send exactly
// the bytes it wants; returning Hang keeps the connection open without a word until the server stops.
// Header-only, so that every test program that needs a misbehaving peer can include it.
class LocalHttpServer {
public:
    using Handler = std::function<std::string(const std::string& target)>;
    static inline const std::string Hang = "\x01hang";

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

namespace local_http_detail {

inline int BoundSocket(int& port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        throw std::runtime_error("socket failed");
    }
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(fd);
        throw std::runtime_error("bind failed");
    }
    port = ntohs(address.sin_port);
    return fd;
}

inline void SendAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const auto n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return; // the client gave up, as it may when a body is too large
        }
        sent += static_cast<std::size_t>(n);
    }
}

} // namespace local_http_detail

inline LocalHttpServer::LocalHttpServer(Handler h) : handler(std::move(h)) {
    listenFd = local_http_detail::BoundSocket(port);
    if (listen(listenFd, 16) != 0) {
        close(listenFd);
        throw std::runtime_error("listen failed");
    }
    thread = std::thread([this] { Serve(); });
}

inline LocalHttpServer::~LocalHttpServer() {
    stopping = true;
    thread.join();
    for (int fd : hungFds) {
        close(fd);
    }
    close(listenFd);
}

inline std::string LocalHttpServer::Url(const std::string& target) const {
    return "http://127.0.0.1:" + std::to_string(port) + target;
}

inline std::vector<std::string> LocalHttpServer::Targets() const {
    std::lock_guard lock(mutex);
    return targets;
}

inline int LocalHttpServer::ClosedPort() {
    int port = 0;
    close(local_http_detail::BoundSocket(port));
    return port;
}

inline void LocalHttpServer::Serve() {
    while (!stopping) {
        pollfd p{listenFd, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) {
            continue;
        }
        const int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
            Answer(fd);
        }
    }
}

inline void LocalHttpServer::Answer(int fd) {
    std::string request;
    char chunk[4096];
    while (request.find("\r\n\r\n") == std::string::npos && !stopping) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) {
            continue;
        }
        const auto n = recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) {
            close(fd);
            return;
        }
        request.append(chunk, static_cast<std::size_t>(n));
    }
    // "GET /target HTTP/1.1"
    const auto first = request.find(' ');
    const auto second = request.find(' ', first + 1);
    const std::string target =
        first == std::string::npos || second == std::string::npos ? "" : request.substr(first + 1, second - first - 1);
    {
        std::lock_guard lock(mutex);
        targets.push_back(target);
    }
    const std::string response = handler(target);
    if (response == Hang) {
        hungFds.push_back(fd);
        return;
    }
    local_http_detail::SendAll(fd, response);
    close(fd);
}
