#pragma once

#include <functional>
#include <memory>
#include <mutex>

namespace boost::asio {
class io_context;
} // namespace boost::asio

// Runs work on one event loop of the Beast engine from any thread, and refuses once that loop is gone. Answers
// made elsewhere for many of a loop's requests go to it in one post, instead of a wake-up of the loop each.
class RedisLoopPost {
public:
    // The calling thread's event loop, or null off the engine's loops.
    static std::shared_ptr<RedisLoopPost> Current();

    explicit RedisLoopPost(boost::asio::io_context& loop) : loop(&loop) {}

    // False, without running it, once the loop is gone.
    bool Post(std::function<void()> work);
    // Called as the loop shuts down.
    void Close();

private:
    std::mutex mutex;
    boost::asio::io_context* loop;
};
