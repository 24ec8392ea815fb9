#pragma once

#include "RedisConnection.h"

#include <chrono>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace boost::asio {
class io_context;
} // namespace boost::asio

// A Redis connection that belongs to one event loop and is read and written by that loop's thread only. The
// commands of every request the loop runs in one turn go out in one write; the replies are read as they come and
// each request is answered on the loop as soon as its own are in, so no other thread takes part in a read. A
// failed connection fails the requests it carried and the next request opens a new one.
class RedisLoopLink {
public:
    struct Target {
        std::string Host;
        int Port = 6379;
        // Bounds the connect and every wait for a reply.
        std::chrono::milliseconds Timeout{1000};
        std::string Password;
    };
    using Replies = std::vector<RedisConnection::Reply>;
    // Runs on the loop's thread; it may run further commands on the link.
    using Done = std::function<void(std::exception_ptr, Replies)>;

    // The link that `owner` uses on `loop`, made on first use. It lives as long as the loop (or until another
    // owner takes the same address after this one's target is gone). Only on the loop's own thread.
    static RedisLoopLink& Of(boost::asio::io_context& loop, const void* owner,
                             const std::shared_ptr<const Target>& target);

    RedisLoopLink(boost::asio::io_context& loop, std::shared_ptr<const Target> target);
    RedisLoopLink(const RedisLoopLink&) = delete;
    RedisLoopLink& operator=(const RedisLoopLink&) = delete;
    ~RedisLoopLink();

    // Queues `count` commands already in Redis's wire form. An error reply fails only this request (after every
    // one of its replies is read); a lost connection or a timeout fails it with the others the connection held.
    void Run(std::string_view wire, std::size_t count, Done done);
    // State the owner keeps per loop next to its link, touched on the loop's thread only.
    std::shared_ptr<void>& Slot() { return slot; }

    class State;

private:
    std::shared_ptr<State> state;
    std::shared_ptr<void> slot;
};
