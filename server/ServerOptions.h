#pragma once

#include "HttpEngineKind.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The command line of deepdig-leaderboard.
struct ServerOptions {
    std::string Listen = "127.0.0.1";
    int Port = 8765;
    HttpEngineKind Engine = HttpEngineKind::Beast;
    // 0: four times the cores, at most 64.
    int Threads = 0;
    int MaxConnections = 20000;
    int MaxConnectionsPerIp = 1024;
    std::int64_t HeaderLimit = 8192;
    int HeaderCountLimit = 64;
    int ReadTimeoutMs = 5000;
    int KeepAliveTimeoutSeconds = 5;
    std::int64_t PayloadLimit = 8192;
    std::string LogFile;
    std::string DbPath = "leaderboard.db";
    // Room set aside for the SQLite WAL at start, in MiB; 0 for none.
    int WalReserveMb = 0;
    std::string RedisHost;
    int RedisPort = 0;
    int RedisTimeoutMs = 1000;
    // Redis connections shared by all requests, each sending the commands waiting for it together.
    int RedisConnections = 4;
    // Answer places and top lists from an in-memory copy of the Redis ranking.
    bool RedisMirror = true;
    // Entries the Redis change stream keeps (about).
    int RedisChangeLog = 200000;
    std::string WriteKeyFile;
    std::int64_t SeedPlayers = -1;
    bool Help = false;
    bool Version = false;

    bool UsesRedis() const { return !RedisHost.empty(); }

    // Throws std::invalid_argument with a message for the user on an unknown flag or a bad value.
    static ServerOptions Parse(const std::vector<std::string>& arguments);
    static std::string Usage();
};
