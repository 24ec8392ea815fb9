#pragma once

#include "RedisConnection.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <semaphore>
#include <string_view>
#include <vector>

// Shares a few Redis connections among every request thread. A request that finds its connection idle sends
// its commands itself; requests that arrive while the connection is busy queue up, and the next of them to lead
// sends, in one write, the commands of all requests waiting at that moment, then reads the replies and hands
// each request its own, in order. Redis pays its cost per read and per reply write once for the whole group
// instead of once per request, an unloaded request costs no handover to another thread, and a request's
// commands still run one after another on one connection, after everything its caller saw acknowledged.
class RedisBatcher {
public:
    using Command = std::vector<std::string_view>;
    using Factory = std::function<std::unique_ptr<RedisConnection>()>;

    // `lanes` connections (at least 1), each opened on first use and again after a failure.
    RedisBatcher(Factory factory, int lanes);
    RedisBatcher(const RedisBatcher&) = delete;
    RedisBatcher& operator=(const RedisBatcher&) = delete;

    // Sends the commands back to back on one connection and returns their replies. Throws BackendUnavailable
    // when the connection fails (the whole group fails with it) or when one of these commands gets an error
    // reply (only this request fails). The arguments must stay valid until it returns.
    std::vector<RedisConnection::Reply> Run(const std::vector<Command>& commands);

private:
    struct Pending {
        const std::vector<Command>* Commands = nullptr;
        std::vector<RedisConnection::Reply> Replies;
        std::exception_ptr Error;
        // Woken either answered or, with Lead set, to send for the queue.
        bool Lead = false;
        std::binary_semaphore Done{0};
    };
    struct Lane {
        std::mutex Mutex;
        // A request is sending on this connection; newcomers queue.
        bool Busy = false;
        std::vector<Pending*> Queue;
        std::unique_ptr<RedisConnection> Connection;
    };

    // Sends for the lane's queue, which holds at least the leader's own request, and hands the lead on.
    void Lead(Lane& lane);
    void Send(Lane& lane, std::vector<Pending*>& group);

    Factory factory;
    std::vector<std::unique_ptr<Lane>> lanes;
    std::atomic<unsigned> next{0};
};
