#pragma once

#include <hiredis/hiredis.h>

#include <string>
#include <vector>

// A plain connection for tests that set Redis up, or look into it, behind the service's back.
class RedisTestClient {
public:
    explicit RedisTestClient(int port);
    RedisTestClient(const RedisTestClient&) = delete;
    RedisTestClient& operator=(const RedisTestClient&) = delete;
    ~RedisTestClient();

    bool Ok() const { return context != nullptr && context->err == 0; }
    // Connects afresh, after the Redis on this port was restarted.
    void Reconnect();
    // Runs one command; no reply or an error reply fails the test. The integer reply, 0 for any other.
    long long Command(const std::vector<std::string>& arguments);

private:
    int port = 0;
    redisContext* context = nullptr;
};
