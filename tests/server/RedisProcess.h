#pragma once

#include "ChildProcess.h"
#include "TempDir.h"

#include <memory>
#include <string>

// A private redis-server on a free loopback port, without persistence, asking for `password` when one is given.
// Stop() kills it; Start() brings it back on the same port.
class RedisProcess {
public:
    static bool IsAvailable();

    explicit RedisProcess(std::string password = {});
    void Start();
    void Stop();
    int Port() const { return port; }

private:
    TempDir dir;
    std::string password;
    int port = 0;
    std::unique_ptr<ChildProcess> process;
};
