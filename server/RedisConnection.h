#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct redisContext;
struct redisReply;

// One hiredis connection with connect and command timeouts. Arguments are always sent as separate binary-safe
// strings, never formatted into a command line.
class RedisConnection {
public:
    struct ReplyDeleter {
        void operator()(redisReply* reply) const;
    };
    using Reply = std::unique_ptr<redisReply, ReplyDeleter>;

    // Throws BackendUnavailable when Redis cannot be reached or refuses the password.
    RedisConnection(const std::string& host, int port, std::chrono::milliseconds timeout, const std::string& password);
    RedisConnection(const RedisConnection&) = delete;
    RedisConnection& operator=(const RedisConnection&) = delete;
    ~RedisConnection();

    // Sends one command and waits for its reply. An error reply throws BackendUnavailable as well.
    Reply Command(const std::vector<std::string_view>& arguments);
    // Sends all commands first and then reads every reply, in one round trip.
    std::vector<Reply> Pipeline(const std::vector<std::vector<std::string_view>>& commands);

    // Whether Redis has closed this connection while it sat idle (a restart, or Redis's idle timeout). Commands
    // sent on it would fail without having run, so the caller opens a fresh one instead.
    bool IsClosedByPeer() const;

    // Queues a command to be sent with the next read.
    void Append(const std::vector<std::string_view>& arguments);
    // Queues commands already in Redis's wire form.
    void AppendWire(std::string_view wire);
    // Sends what is queued now, without waiting for a reply, so that Redis works while the caller does.
    void Flush();
    // Sends what is queued, if anything, and reads the next reply; an error reply is returned, not thrown.
    // Throws BackendUnavailable when the connection fails.
    Reply ReceiveAny();

private:
    [[noreturn]] void Fail(const std::string& what) const;
    Reply Receive();

    std::string address;
    struct ContextDeleter {
        void operator()(redisContext* context) const;
    };
    std::unique_ptr<redisContext, ContextDeleter> context;
};
