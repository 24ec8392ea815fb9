// Load shapes that closed-loop tools cannot show, against a service on 127.0.0.1. Every run is bounded in time
// and connection count and ends by itself.
//
//   load_probe open-loop --port P --rate R --seconds S [--path PATH]
//       opens R new keep-alive clients a second; each sends one request and keeps its connection open. The
//       latency of each first answer counts from the connection attempt, so a service that is slow to accept
//       shows it.
//   load_probe held --port P --idle N --slow M --seconds S [--rate Q] [--path PATH]
//       holds N idle keep-alive connections (each has sent one request) and M slowloris clients (one header line
//       every 2 s, reconnecting when closed), while a normal client opens Q new connections a second and
//       measures its latency.
//   load_probe headers --port P --pid PID --bytes B
//       sends B bytes of header lines on one connection and B bytes without a newline on another, and reports
//       the service's peak resident memory while it does.
//
// Clients connect from many loopback addresses (127.0.x.y), as phones come from many, so a per-address
// connection limit sees a realistic spread.
#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

enum class Role { Measured, Idle, Slow };

struct Connection {
    int Fd = -1;
    Role Kind = Role::Measured;
    Clock::time_point Started;
    Clock::time_point NextLine;
    std::string Received;
    bool Connected = false;
    bool Answered = false;
    std::string Pending;
};

struct Options {
    std::string Mode;
    int Port = 0;
    double Rate = 100;
    double Seconds = 10;
    int Idle = 0;
    int Slow = 0;
    long long Bytes = 0;
    int Pid = 0;
    std::string Path = "/leaderboard/miner_getvalues_50.php";
};

struct Stats {
    std::vector<double> LatencyMs;
    long long Attempts = 0;
    long long ConnectErrors = 0;
    long long ClosedUnanswered = 0;
    long long BadStatus = 0;
};

double Percentile(std::vector<double>& values, double p) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const auto index = static_cast<size_t>(p / 100.0 * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

class Loop {
public:
    explicit Loop(const Options& options) : options(options), epoll(epoll_create1(0)) {}
    ~Loop() {
        for (auto& [fd, connection] : connections) {
            close(fd);
        }
        close(epoll);
    }

    Connection* Open(Role kind) {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (fd < 0) {
            return nullptr;
        }
        sockaddr_in source{};
        source.sin_family = AF_INET;
        const unsigned spread = nextSource++ % 60000;
        source.sin_addr.s_addr = htonl((127u << 24) | ((spread / 250) << 8) | (spread % 250 + 2));
        bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source);
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_port = htons(static_cast<uint16_t>(options.Port));
        target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        auto connection = std::make_unique<Connection>();
        connection->Fd = fd;
        connection->Kind = kind;
        connection->Started = Clock::now();
        if (kind == Role::Slow) {
            connection->Pending = "GET " + options.Path + " HTTP/1.1\r\nHost: x\r\n";
            connection->NextLine = connection->Started + std::chrono::seconds(2);
        } else {
            connection->Pending = "GET " + options.Path + " HTTP/1.1\r\nHost: x\r\n\r\n";
        }
        if (connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0 && errno != EINPROGRESS) {
            close(fd);
            return nullptr;
        }
        epoll_event event{};
        event.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP;
        event.data.fd = fd;
        epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &event);
        auto* raw = connection.get();
        connections[fd] = std::move(connection);
        return raw;
    }

    // Runs until `until`, calling `tick` about every millisecond.
    template <class Tick> void Run(Clock::time_point until, Tick tick) {
        epoll_event events[256];
        while (Clock::now() < until) {
            tick();
            const int ready = epoll_wait(epoll, events, 256, 1);
            for (int i = 0; i < ready; ++i) {
                Handle(events[i]);
            }
        }
    }

    void Drop(Connection& connection) {
        const int fd = connection.Fd;
        epoll_ctl(epoll, EPOLL_CTL_DEL, fd, nullptr);
        close(fd);
        connections.erase(fd);
    }

    size_t Count(Role kind) const {
        return static_cast<size_t>(std::count_if(connections.begin(), connections.end(),
                                                 [kind](const auto& entry) { return entry.second->Kind == kind; }));
    }

    // Slowloris clients send their next header line when it is due.
    void Trickle() {
        const auto now = Clock::now();
        for (auto& [fd, connection] : connections) {
            if (connection->Kind == Role::Slow && connection->Connected && now >= connection->NextLine) {
                const std::string line = "X-Slow: " + std::to_string(now.time_since_epoch().count() % 1000) + "\r\n";
                send(fd, line.data(), line.size(), MSG_NOSIGNAL);
                connection->NextLine = now + std::chrono::seconds(2);
            }
        }
    }

    Stats Measured;
    long long SlowClosed = 0;
    long long IdleClosed = 0;

private:
    void Handle(const epoll_event& event) {
        const auto found = connections.find(event.data.fd);
        if (found == connections.end()) {
            return;
        }
        auto& connection = *found->second;
        if (event.events & EPOLLOUT) {
            int error = 0;
            socklen_t length = sizeof error;
            getsockopt(connection.Fd, SOL_SOCKET, SO_ERROR, &error, &length);
            if (error != 0) {
                if (connection.Kind == Role::Measured) {
                    ++Measured.ConnectErrors;
                }
                Drop(connection);
                return;
            }
            connection.Connected = true;
            if (!connection.Pending.empty()) {
                send(connection.Fd, connection.Pending.data(), connection.Pending.size(), MSG_NOSIGNAL);
                connection.Pending.clear();
            }
            epoll_event quiet{};
            quiet.events = EPOLLIN | EPOLLRDHUP;
            quiet.data.fd = connection.Fd;
            epoll_ctl(epoll, EPOLL_CTL_MOD, connection.Fd, &quiet);
        }
        if (event.events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)) {
            char buffer[16384];
            while (true) {
                const auto got = recv(connection.Fd, buffer, sizeof buffer, 0);
                if (got > 0) {
                    connection.Received.append(buffer, static_cast<size_t>(got));
                    continue;
                }
                if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                    Closed(connection);
                    return;
                }
                break;
            }
            Parse(connection);
        }
    }

    void Parse(Connection& connection) {
        if (connection.Answered) {
            connection.Received.clear();
            return;
        }
        const auto end = connection.Received.find("\r\n\r\n");
        if (end == std::string::npos) {
            return;
        }
        size_t length = 0;
        const auto at = connection.Received.find("Content-Length: ");
        if (at != std::string::npos && at < end) {
            length = std::stoul(connection.Received.substr(at + 16));
        }
        if (connection.Received.size() < end + 4 + length) {
            return;
        }
        connection.Answered = true;
        if (connection.Kind == Role::Measured) {
            Measured.LatencyMs.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - connection.Started).count());
            if (connection.Received.compare(0, 12, "HTTP/1.1 200") != 0) {
                ++Measured.BadStatus;
            }
        }
        connection.Received.clear();
    }

    void Closed(Connection& connection) {
        if (connection.Kind == Role::Measured && !connection.Answered) {
            ++Measured.ClosedUnanswered;
        } else if (connection.Kind == Role::Slow) {
            ++SlowClosed;
        } else if (connection.Kind == Role::Idle) {
            ++IdleClosed;
        }
        Drop(connection);
    }

    const Options& options;
    int epoll;
    unsigned nextSource = 0;
    std::unordered_map<int, std::unique_ptr<Connection>> connections;
};

void Report(const char* label, Stats& stats, double seconds) {
    const auto answered = stats.LatencyMs.size();
    const auto unanswered = stats.Attempts - static_cast<long long>(answered);
    std::printf("%s: %lld clients in %.0f s, %zu answered, %lld unanswered (connect errors %lld, closed %lld), "
                "%lld non-200\n",
                label, stats.Attempts, seconds, answered, unanswered, stats.ConnectErrors, stats.ClosedUnanswered,
                stats.BadStatus);
    std::printf("%s latency ms: p50 %.2f  p90 %.2f  p99 %.2f  max %.2f\n", label, Percentile(stats.LatencyMs, 50),
                Percentile(stats.LatencyMs, 90), Percentile(stats.LatencyMs, 99), Percentile(stats.LatencyMs, 100));
}

// Opens Measured clients at `rate` a second from now until `seconds` have passed, then waits up to 5 s for the
// answers still outstanding.
void Arrivals(Loop& loop, double rate, double seconds) {
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    long long opened = 0;
    loop.Run(end, [&] {
        const auto due = static_cast<long long>(std::chrono::duration<double>(Clock::now() - start).count() * rate);
        for (; opened < due; ++opened) {
            ++loop.Measured.Attempts;
            if (loop.Open(Role::Measured) == nullptr) {
                ++loop.Measured.ConnectErrors;
            }
        }
        loop.Trickle();
    });
    const auto grace = Clock::now() + std::chrono::seconds(5);
    loop.Run(grace, [&] { loop.Trickle(); });
}

long long ResidentKiB(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stoll(line.substr(6));
        }
    }
    return -1;
}

int Headers(const Options& options) {
    const auto before = ResidentKiB(options.Pid);
    long long peak = before;
    const std::string lines = [] {
        std::string text;
        while (text.size() < (1 << 20)) {
            text += "X-Filler: " + std::string(88, 'f') + "\r\n";
        }
        return text;
    }();
    const std::string noNewline(1 << 20, 'n');
    for (const auto* flood : {&lines, &noNewline}) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_port = htons(static_cast<uint16_t>(options.Port));
        target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        timeval timeout{2, 0};
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        if (connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0) {
            std::printf("headers: cannot connect\n");
            return 1;
        }
        const std::string head = "GET / HTTP/1.1\r\nHost: x\r\n";
        send(fd, head.data(), head.size(), MSG_NOSIGNAL);
        long long sent = 0;
        while (sent < options.Bytes) {
            const auto n = send(fd, flood->data(), flood->size(), MSG_NOSIGNAL);
            if (n <= 0) {
                break;
            }
            sent += n;
            peak = std::max(peak, ResidentKiB(options.Pid));
        }
        char status[13] = "";
        recv(fd, status, 12, MSG_DONTWAIT);
        std::printf("headers: %s: %lld of %lld bytes taken before the service stopped reading; answer '%s'\n",
                    flood == &lines ? "header lines" : "no newline", sent, options.Bytes, status);
        close(fd);
    }
    std::printf("headers: resident memory %lld KiB before, peak %lld KiB, %lld KiB after\n", before, peak,
                ResidentKiB(options.Pid));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (argc < 2) {
        std::fprintf(stderr, "usage: load_probe open-loop|held|headers --port P ... (see the source)\n");
        return 2;
    }
    options.Mode = argv[1];
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const std::string value = argv[i + 1];
        if (flag == "--port") {
            options.Port = std::stoi(value);
        } else if (flag == "--rate") {
            options.Rate = std::stod(value);
        } else if (flag == "--seconds") {
            options.Seconds = std::min(std::stod(value), 120.0);
        } else if (flag == "--idle") {
            options.Idle = std::min(std::stoi(value), 50000);
        } else if (flag == "--slow") {
            options.Slow = std::min(std::stoi(value), 5000);
        } else if (flag == "--bytes") {
            options.Bytes = std::stoll(value);
        } else if (flag == "--pid") {
            options.Pid = std::stoi(value);
        } else if (flag == "--path") {
            options.Path = value;
        }
    }
    if (options.Port <= 0) {
        std::fprintf(stderr, "load_probe: --port is required\n");
        return 2;
    }
    if (options.Mode == "headers") {
        return Headers(options);
    }
    Loop loop(options);
    if (options.Mode == "open-loop") {
        Arrivals(loop, options.Rate, options.Seconds);
        Report("open-loop", loop.Measured, options.Seconds);
        return 0;
    }
    if (options.Mode == "held") {
        // The crowd arrives over four seconds, then the normal client measures while it holds on.
        const auto setup = Clock::now() + std::chrono::seconds(4);
        int idle = 0;
        int slow = 0;
        loop.Run(setup, [&] {
            for (int i = 0; i < 200 && idle < options.Idle; ++i, ++idle) {
                loop.Open(Role::Idle);
            }
            for (int i = 0; i < 20 && slow < options.Slow; ++i, ++slow) {
                loop.Open(Role::Slow);
            }
            loop.Trickle();
        });
        std::printf("held: %zu idle and %zu slowloris connections open after set-up\n", loop.Count(Role::Idle),
                    loop.Count(Role::Slow));
        const auto slowTarget = static_cast<size_t>(options.Slow);
        long long reopened = 0;
        const auto start = Clock::now();
        const auto end =
            start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.Seconds));
        long long opened = 0;
        loop.Run(end, [&] {
            const auto due =
                static_cast<long long>(std::chrono::duration<double>(Clock::now() - start).count() * options.Rate);
            for (; opened < due; ++opened) {
                ++loop.Measured.Attempts;
                if (loop.Open(Role::Measured) == nullptr) {
                    ++loop.Measured.ConnectErrors;
                }
            }
            // Slowloris clients come back as soon as they are thrown out.
            for (size_t open = loop.Count(Role::Slow); open < slowTarget; ++open, ++reopened) {
                loop.Open(Role::Slow);
            }
            loop.Trickle();
        });
        loop.Run(Clock::now() + std::chrono::seconds(3), [&] { loop.Trickle(); });
        std::printf("held: %zu idle still open (%lld closed by the service), slowloris closed %lld times\n",
                    loop.Count(Role::Idle), loop.IdleClosed, loop.SlowClosed);
        Report("held normal client", loop.Measured, options.Seconds);
        return 0;
    }
    std::fprintf(stderr, "load_probe: unknown mode %s\n", options.Mode.c_str());
    return 2;
}
