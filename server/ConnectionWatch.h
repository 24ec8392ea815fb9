#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

// Closes connections that take too long to send a request. The engine's own timeout only counts silence, so a
// client that trickles one header byte every few seconds would hold its connection, and its slot in the
// connection limit, for as long as it likes; this watch gives every request a deadline instead.
//
// A connection's deadline starts when it opens and again when a response has gone out (then plus the idle
// allowance, so a quiet keep-alive connection is left to the engine's idle timeout). It is lifted once the
// whole request, head and body, has arrived.
class ConnectionWatch {
public:
    using Clock = std::chrono::steady_clock;

    class Entry {
    public:
        explicit Entry(int fd) : fd(fd) {}
        int Fd() const { return fd; }
        // Clock ticks; 0 means no deadline.
        std::atomic<std::int64_t> Deadline{0};

    private:
        int fd;
    };

    ConnectionWatch(std::chrono::milliseconds requestTime, std::chrono::milliseconds idleAllowance);
    ConnectionWatch(const ConnectionWatch&) = delete;
    ConnectionWatch& operator=(const ConnectionWatch&) = delete;
    ~ConnectionWatch();

    // The engine calls Opened before it reads from the socket and Closed before it closes it, so the watch
    // never touches a descriptor that may already belong to someone else.
    Entry* Opened(int fd);
    void Closed(Entry* entry);

    // Connections between Opened and Closed.
    std::size_t OpenCount() const { return open.load(); }

    void RequestReceived(Entry* entry);
    void ResponseSent(Entry* entry);

private:
    void Run();
    static std::int64_t Ticks(Clock::time_point time) { return time.time_since_epoch().count(); }

    const std::chrono::milliseconds requestTime;
    const std::chrono::milliseconds idleAllowance;
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::unordered_map<Entry*, std::unique_ptr<Entry>> entries;
    std::atomic<std::size_t> open{0};
    std::thread reaper;
};
