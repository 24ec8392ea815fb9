#include "LeaderboardServer.h"
#include "PlayerSeeder.h"
#include "RedisBackend.h"
#include "RequestLog.h"
#include "ServerOptions.h"
#include "SqliteBackend.h"
#include "SqliteConnection.h"
#include "WriteKey.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <thread>

namespace {

constexpr const char* Program = "deepdig-leaderboard";

// Every connection is a descriptor; the usual soft limit of 1024 would refuse phones long before the
// connection limit does.
void RaiseOpenFileLimit(int connections) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return;
    }
    const rlim_t wanted = static_cast<rlim_t>(connections) + 256;
    if (limit.rlim_cur < wanted) {
        limit.rlim_cur = std::min(wanted, limit.rlim_max);
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

int Fail(const std::string& message, int code) {
    std::fprintf(stderr, "%s: %s\n", Program, message.c_str());
    return code;
}

std::unique_ptr<LeaderboardBackend> MakeBackend(const ServerOptions& options) {
    if (options.UsesRedis()) {
        RedisBackend::Settings settings;
        settings.Host = options.RedisHost;
        settings.Port = options.RedisPort;
        settings.Timeout = std::chrono::milliseconds(options.RedisTimeoutMs);
        settings.Connections = options.RedisConnections;
        // Seeding writes only.
        settings.Mirror = options.RedisMirror && options.SeedPlayers < 0;
        settings.ChangeLogLength = options.RedisChangeLog;
        settings.Note = [](const std::string& message) { std::fprintf(stderr, "%s: %s\n", Program, message.c_str()); };
        if (const char* password = std::getenv("DEEPDIG_REDIS_PASSWORD")) {
            settings.Password = password;
        }
        return std::make_unique<RedisBackend>(settings);
    }
    // Seeding is one long transaction: no room is needed for bursts.
    const auto walReserve = options.SeedPlayers < 0 ? std::int64_t{options.WalReserveMb} << 20 : 0;
    return std::make_unique<SqliteBackend>(options.DbPath, std::chrono::milliseconds(1000), walReserve);
}

WriteKey LoadWriteKey(const ServerOptions& options) {
    if (!options.WriteKeyFile.empty()) {
        return WriteKey::FromFile(options.WriteKeyFile);
    }
    if (const char* text = std::getenv("DEEPDIG_WRITE_KEY")) {
        return WriteKey::FromText(text);
    }
    throw std::runtime_error("no write key configured: pass --write-key-file PATH or set DEEPDIG_WRITE_KEY");
}

int Seed(LeaderboardBackend& backend, std::int64_t count) {
    PlayerSeeder::Seed(backend, count, 1, [count](std::int64_t done) {
        if (done % 100000 == 0 || done == count) {
            std::printf("seeded %lld of %lld players\n", static_cast<long long>(done), static_cast<long long>(count));
            std::fflush(stdout);
        }
    });
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    SqliteConnection::ConfigureLibrary();
    ServerOptions options;
    try {
        options = ServerOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& error) {
        return Fail(error.what(), 2);
    }
    if (options.Help) {
        std::fputs(ServerOptions::Usage().c_str(), stdout);
        return 0;
    }
    if (options.Version) {
        std::printf("%s %s\n", Program, DEEPDIG_LEADERBOARD_VERSION);
        return 0;
    }

    // Only the watcher thread below takes these; every thread started later inherits the blocked mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    std::optional<WriteKey> writeKey;
    if (options.SeedPlayers < 0) {
        try {
            writeKey = LoadWriteKey(options);
        } catch (const std::runtime_error& error) {
            return Fail(error.what(), 2);
        }
    }

    std::unique_ptr<LeaderboardBackend> backend;
    std::unique_ptr<RequestLog> log;
    try {
        backend = MakeBackend(options);
        log = options.LogFile.empty() ? std::make_unique<RequestLog>() : std::make_unique<RequestLog>(options.LogFile);
    } catch (const std::exception& error) {
        return Fail(error.what(), 1);
    }

    if (options.SeedPlayers >= 0) {
        try {
            return Seed(*backend, options.SeedPlayers);
        } catch (const std::exception& error) {
            return Fail(std::string("seeding failed: ") + error.what(), 1);
        }
    }

    if (!backend->IsReachable()) {
        log->Message(backend->Describe() + " is not reachable yet; answering 503 until it is");
    }

    RaiseOpenFileLimit(options.MaxConnections);
    LeaderboardServer::Settings settings;
    // SQLite reads hold their thread while the storage answers, so that pool is larger than the cores. Redis reads
    // from the in-memory copy cost Redis a few shared checks whatever the loops: 8 loops served a tenth more than
    // 4 with 64 connections on a 15-core machine, and 15 no more than 8. Without the copy, each event loop's own
    // Redis connection sends the commands of all the loop's requests in one write per turn: fewer loops send
    // larger groups, and 4 served the most reads (2 and 8 fewer, 8 and 15 with a p99 past 10 ms). New connections
    // come through one accepting thread and wake only the pool thread that takes them.
    const auto cores = std::max(2u, std::thread::hardware_concurrency());
    const auto redisThreads = options.RedisMirror ? 8u : 4u;
    settings.Threads = options.Threads > 0   ? options.Threads
                       : options.UsesRedis() ? static_cast<int>(std::min(redisThreads, cores))
                                             : static_cast<int>(std::clamp(4u * cores, 2u, 64u));
    settings.MaxConnections = static_cast<unsigned>(options.MaxConnections);
    settings.MaxConnectionsPerIp = static_cast<unsigned>(options.MaxConnectionsPerIp);
    settings.HeaderLimit = static_cast<size_t>(options.HeaderLimit);
    settings.HeaderCountLimit = static_cast<size_t>(options.HeaderCountLimit);
    settings.PayloadLimit = static_cast<size_t>(options.PayloadLimit);
    settings.RequestTimeout = std::chrono::milliseconds(options.ReadTimeoutMs);
    settings.IdleTimeoutSeconds = static_cast<unsigned>(options.KeepAliveTimeoutSeconds);
    log->Conceal(writeKey->Text());
    LeaderboardServer server(*backend, std::move(*writeKey), *log, settings, std::chrono::system_clock::now,
                             options.Engine);

    const int port = server.Bind(options.Listen, options.Port);
    if (port < 0) {
        return Fail("cannot listen on " + options.Listen + ":" + std::to_string(options.Port), 1);
    }
    std::printf("listening on %s:%d\n", options.Listen.c_str(), port);
    std::fflush(stdout);
    log->Message("serving " + backend->Describe() + " on " + options.Listen + ":" + std::to_string(port));

    std::atomic<bool> listening{true};
    std::atomic<bool> stoppedBySignal{false};
    std::thread watcher([&] {
        const timespec poll{0, 200'000'000};
        while (listening) {
            const int signal = sigtimedwait(&stopSignals, nullptr, &poll);
            if (signal == SIGHUP) {
                log->Reopen();
                log->Message("log reopened on SIGHUP");
            } else if (signal == SIGINT || signal == SIGTERM) {
                log->Message(std::string("stopping on ") + (signal == SIGINT ? "SIGINT" : "SIGTERM"));
                stoppedBySignal = true;
                // Repeat until Listen() returns: a stop that lands before the accept loop starts is not kept.
                while (listening) {
                    server.Stop();
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
            }
        }
    });
    const bool served = server.Listen();
    listening = false;
    watcher.join();
    log->Message("stopped");
    return served || stoppedBySignal ? 0 : 1;
}
