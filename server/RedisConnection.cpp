/*
 * Talks to Redis through a blocking hiredis context and turns connection failures into
 * BackendUnavailable. Commands first gather in the context's output buffer, and asking for a reply
 * sends them. Replies come back in the order of the commands, so a caller that queues with Append
 * or AppendWire has to read one reply for each command it queued before it uses the connection for
 * something else.
 */
#include "RedisConnection.h"

#include "BackendUnavailable.h"

#include <hiredis/hiredis.h>
#include <poll.h>

void RedisConnection::ReplyDeleter::operator()(redisReply* reply) const {
    freeReplyObject(reply);
}

void RedisConnection::ContextDeleter::operator()(redisContext* handle) const {
    redisFree(handle);
}

namespace {

timeval ToTimeval(std::chrono::milliseconds timeout) {
    timeval value{};
    value.tv_sec = static_cast<time_t>(timeout.count() / 1000);
    // The part below a second, in microseconds: 1500 ms becomes 1 s and 500000 us.
    value.tv_usec = static_cast<suseconds_t>((timeout.count() % 1000) * 1000);
    return value;
}

} // namespace

RedisConnection::RedisConnection(const std::string& host, int port, std::chrono::milliseconds timeout,
                                 const std::string& password)
    : address(host + ":" + std::to_string(port)) {
    context.reset(redisConnectWithTimeout(host.c_str(), port, ToTimeval(timeout)));
    if (!context) {
        throw BackendUnavailable("redis " + address + ": out of memory");
    }
    // hiredis reports a failed connect in a context that is not null, so both checks are needed.
    // When this throws, the context member still frees the handle.
    if (context->err != 0) {
        Fail(context->errstr);
    }
    if (redisSetTimeout(context.get(), ToTimeval(timeout)) != REDIS_OK) {
        Fail("cannot set the command timeout");
    }
    if (!password.empty()) {
        Command({"AUTH", password});
    }
}

RedisConnection::~RedisConnection() = default;

void RedisConnection::Fail(const std::string& what) const {
    throw BackendUnavailable("redis " + address + ": " + what);
}

RedisConnection::Reply RedisConnection::ReceiveAny() {
    void* raw = nullptr;
    // Takes a reply that is already buffered, or else sends what is queued and blocks up to the
    // command timeout.
    if (redisGetReply(context.get(), &raw) != REDIS_OK || raw == nullptr) {
        Fail(context->err != 0 ? context->errstr : "no reply");
    }
    return Reply(static_cast<redisReply*>(raw));
}

RedisConnection::Reply RedisConnection::Receive() {
    auto reply = ReceiveAny();
    if (reply->type == REDIS_REPLY_ERROR) {
        Fail(std::string(reply->str, reply->len));
    }
    return reply;
}

void RedisConnection::Append(const std::vector<std::string_view>& arguments) {
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    argv.reserve(arguments.size());
    lengths.reserve(arguments.size());
    for (auto argument : arguments) {
        // The lengths go beside the pointers, so an argument may contain zero bytes and needs no
        // terminator.
        argv.push_back(argument.data());
        lengths.push_back(argument.size());
    }
    if (redisAppendCommandArgv(context.get(), static_cast<int>(argv.size()), argv.data(), lengths.data()) != REDIS_OK) {
        Fail(context->err != 0 ? context->errstr : "cannot queue a command");
    }
}

void RedisConnection::AppendWire(std::string_view wire) {
    if (redisAppendFormattedCommand(context.get(), wire.data(), wire.size()) != REDIS_OK) {
        Fail(context->err != 0 ? context->errstr : "cannot queue a command");
    }
}

void RedisConnection::Flush() {
    int done = 0;
    // One call may write only part of the buffer; done becomes 1 once it is empty.
    while (done == 0) {
        if (redisBufferWrite(context.get(), &done) != REDIS_OK) {
            Fail(context->err != 0 ? context->errstr : "cannot send");
        }
    }
}

RedisConnection::Reply RedisConnection::Command(const std::vector<std::string_view>& arguments) {
    return std::move(Pipeline({arguments}).front());
}

std::vector<RedisConnection::Reply>
RedisConnection::Pipeline(const std::vector<std::vector<std::string_view>>& commands) {
    for (const auto& command : commands) {
        Append(command);
    }
    std::vector<Reply> replies;
    replies.reserve(commands.size());
    for (size_t i = 0; i < commands.size(); ++i) {
        replies.push_back(Receive());
    }
    return replies;
}

bool RedisConnection::IsClosedByPeer() const {
    if (context->err != 0) {
        return true;
    }
    // Readable while nothing was asked: the end of the stream, an error, or bytes nobody expects; none of them
    // leaves the connection usable.
    pollfd watched{context->fd, POLLIN | POLLRDHUP, 0};
    // The zero timeout makes this a look, not a wait. The answer means something only while no
    // reply is outstanding, since an awaited reply makes the socket readable too.
    return poll(&watched, 1, 0) > 0;
}
