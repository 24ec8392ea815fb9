#pragma once

#include "ChildProcess.h"
#include "TempDir.h"

#include <memory>

// A private redis-server on a free loopback port, without persistence. Stop() kills it; Start() brings it
// back on the same port.
class RedisProcess {
public:
    static bool IsAvailable();

    RedisProcess();
    void Start();
    void Stop();
    int Port() const { return port; }

private:
    TempDir dir;
    int port = 0;
    std::unique_ptr<ChildProcess> process;
};
