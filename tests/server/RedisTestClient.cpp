/*
 * Keeps one blocking hiredis connection to a Redis on the loopback address. The constructor and
 * Reconnect open it, and Command sends an argument list over it and turns a missing or error reply
 * into a test failure.
 */
#include "RedisTestClient.h"

#include <gtest/gtest.h>

RedisTestClient::RedisTestClient(int port) : port(port), context(redisConnect("127.0.0.1", port)) {}

RedisTestClient::~RedisTestClient() {
    if (context != nullptr) {
        redisFree(context);
    }
}

void RedisTestClient::Reconnect() {
    if (context != nullptr) {
        redisFree(context);
    }
    context = redisConnect("127.0.0.1", port);
}

long long RedisTestClient::Command(const std::vector<std::string>& arguments) {
    std::vector<const char*> argv;
    // Sent beside the pointers so that arguments with spaces or null bytes arrive whole. The
    // pointers in argv borrow from arguments.
    std::vector<size_t> lengths;
    for (const auto& argument : arguments) {
        argv.push_back(argument.c_str());
        lengths.push_back(argument.size());
    }
    auto* reply =
        static_cast<redisReply*>(redisCommandArgv(context, static_cast<int>(argv.size()), argv.data(), lengths.data()));
    EXPECT_TRUE(reply != nullptr && reply->type != REDIS_REPLY_ERROR)
        << arguments.front() << ": " << (reply != nullptr && reply->str != nullptr ? reply->str : "");
    const long long value = reply != nullptr && reply->type == REDIS_REPLY_INTEGER ? reply->integer : 0;
    freeReplyObject(reply);
    return value;
}
