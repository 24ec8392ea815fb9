#pragma once

#include "RedisConnection.h"
#include "RedisLoopLink.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// Shares a few Redis connections among every request. Each connection has a thread of its own that sends, in one
// write, the commands of every request that queued for it while it waited for Redis, then reads the replies and
// hands each request its own, in order. Redis pays its cost per read and per reply write once for the whole group
// instead of once per request; no event thread waits for Redis when it asks asynchronously; and a request's
// commands still run one after another on one connection, after everything its caller saw acknowledged.
//
// Given a loop target, an asynchronous request made on one of the HTTP engine's event loops goes instead to that
// loop's own connection (RedisLoopLink), which the loop writes and reads itself: the request is answered on its
// own loop without waking another thread.
class RedisBatcher {
public:
    using Command = std::vector<std::string_view>;
    using Factory = std::function<std::unique_ptr<RedisConnection>()>;
    using Replies = std::vector<RedisConnection::Reply>;
    // Runs on the connection's thread with the replies or the failure. It must not wait for the batcher (a
    // further RunAsync is fine) and should be short: the connection's next group waits for it.
    using Done = std::function<void(std::exception_ptr, Replies)>;

    // `lanes` connections (at least 1), each opened on first use and again after a failure; with `loopTarget`,
    // also a connection per event loop that asks.
    RedisBatcher(Factory factory, int lanes, std::shared_ptr<const RedisLoopLink::Target> loopTarget = nullptr);
    RedisBatcher(const RedisBatcher&) = delete;
    RedisBatcher& operator=(const RedisBatcher&) = delete;
    // Answers everything queued, then stops the connections' threads.
    ~RedisBatcher();

    // Sends the commands back to back on one connection and returns their replies. Throws BackendUnavailable
    // when the connection fails (the whole group fails with it) or when one of these commands gets an error
    // reply (only this request fails).
    Replies Run(const std::vector<Command>& commands);
    // The same, reporting through `done`. The arguments are copied before it returns. `lane` picks the connection
    // (modulo their number); by default they take turns, or the calling event loop's own connection answers on
    // that loop.
    void RunAsync(const std::vector<Command>& commands, Done done, int lane = -1);
    // The slot the owner keeps next to the calling event loop's own connection, or null where RunAsync would not
    // use one.
    std::shared_ptr<void>* LoopSlot();
    int Lanes() const { return static_cast<int>(lanes.size()); }
    // Whether the caller runs on one of the connections' threads, where it must not wait for a reply.
    bool IsOwnThread() const;

private:
    struct Pending {
        // The commands in Redis's wire form, made on the caller's thread.
        std::string Wire;
        std::size_t Count = 0;
        Done Callback;
    };
    struct Lane {
        std::mutex Mutex;
        std::condition_variable Wake;
        bool Sleeping = false;
        bool Stopping = false;
        std::vector<Pending> Queue;
        std::unique_ptr<RedisConnection> Connection;
        std::thread Thread;
    };

    void Enqueue(const std::vector<Command>& commands, Done done, int lane);
    RedisLoopLink* CurrentLink();
    void Serve(Lane& lane);
    void Send(Lane& lane, std::vector<Pending>& group);

    Factory factory;
    std::shared_ptr<const RedisLoopLink::Target> loopTarget;
    std::vector<std::unique_ptr<Lane>> lanes;
    std::atomic<unsigned> next{0};
};
