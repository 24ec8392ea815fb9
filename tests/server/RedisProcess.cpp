/*
 * Runs redis-server as a child process and returns from Start() only once the server answers a
 * PING. The constructor picks the port once, so a later Start() comes back on the same one.
 * Snapshots and the append-only file are off, so data does not survive a Stop().
 */
#include "RedisProcess.h"

#include "FreePort.h"

#include <csignal>
#include <hiredis/hiredis.h>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

// Uses a connection of its own, with 200 ms to connect. The AUTH reply is not looked at: after a
// failed login PING returns an error, not a status, and the result is false.
bool Answers(int port, const std::string& password) {
    timeval timeout{0, 200000};
    redisContext* context = redisConnectWithTimeout("127.0.0.1", port, timeout);
    bool ok = false;
    if (context != nullptr && context->err == 0 && !password.empty()) {
        freeReplyObject(redisCommand(context, "AUTH %s", password.c_str()));
    }
    if (context != nullptr && context->err == 0) {
        auto* reply = static_cast<redisReply*>(redisCommand(context, "PING"));
        ok = reply != nullptr && reply->type == REDIS_REPLY_STATUS;
        if (reply != nullptr) {
            freeReplyObject(reply);
        }
    }
    // hiredis returns a context even when connecting failed, so it is freed on that path too.
    if (context != nullptr) {
        redisFree(context);
    }
    return ok;
}

} // namespace

bool RedisProcess::IsAvailable() {
    return std::string(DEEPDIG_REDIS_SERVER).size() > 0;
}

RedisProcess::RedisProcess(std::string password) : password(std::move(password)) {
    port = FreePort();
    Start();
}

void RedisProcess::Start() {
    std::vector<std::string> arguments{
        "--port", std::to_string(port), "--bind", "127.0.0.1", "--save",
        "",       "--appendonly",       "no",     "--dir",     dir.Path().string()};
    if (!password.empty()) {
        arguments.insert(arguments.end(), {"--requirepass", password});
    }
    process = std::make_unique<ChildProcess>(DEEPDIG_REDIS_SERVER, arguments, std::vector<std::string>{},
                                             (dir / "redis.log").string());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Answers(port, password)) {
        // Gives up after ten seconds, or at once when the child has already ended.
        if (std::chrono::steady_clock::now() > deadline || process->Wait(std::chrono::milliseconds(0))) {
            throw std::runtime_error("redis-server did not start on port " + std::to_string(port));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void RedisProcess::Stop() {
    if (process) {
        // Waiting for the killed process frees the port before Start() binds it again.
        process->Signal(SIGKILL);
        process->Wait(std::chrono::seconds(10));
        process.reset();
    }
}
