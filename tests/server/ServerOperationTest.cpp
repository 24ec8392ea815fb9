// Start-up, shutdown, logging, slow clients and storage outages of the real executable.
#include "RedisProcess.h"
#include "ServerProcess.h"
#include "TempDir.h"

#include <arpa/inet.h>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// A file that cannot be opened reads as an empty string, so a missing log shows up as text not
// found.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

struct Run {
    int ExitCode;
    std::string Stdout;
    std::string Stderr;
};

// Runs the executable until it exits. Each run gets a stderr file with a random number in its
// name, to keep the messages of different runs apart, and it is read after the wait, when the
// process has written its last line. A run that does not end in time gives -999, which matches no
// expected exit code.
Run RunToEnd(const TempDir& dir, const std::vector<std::string>& arguments, const std::vector<std::string>& env) {
    const auto errPath = dir / ("stderr-" + std::to_string(std::rand()) + ".log");
    ChildProcess process(DEEPDIG_LEADERBOARD_EXE, arguments, env, errPath.string());
    auto out = process.ReadRest(10s);
    const auto code = process.Wait(10s);
    return {code.value_or(-999), out, ReadFile(errPath)};
}

TEST(ServerOperationTest, RefusesToStartWithoutAUsableConfiguration) {
    TempDir dir;
    // A key file that exists but holds just a line break, as opposed to the missing file of the
    // case before it.
    std::ofstream(dir / "empty-key") << "\n";
    const auto db = (dir / "board.db").string();
    struct Case {
        std::vector<std::string> Arguments;
        std::vector<std::string> Environment;
        std::string Message;
    };
    const std::vector<Case> cases{
        {{"--port", "0", "--db", db}, {"DEEPDIG_WRITE_KEY="}, "no write key configured"},
        {{"--port", "0", "--db", db, "--write-key-file", (dir / "missing").string()}, {}, "cannot read the write key"},
        {{"--port", "0", "--db", db, "--write-key-file", (dir / "empty-key").string()}, {}, "holds no key"},
        {{"--port", "70000"}, {}, "--port needs a whole number"},
        {{"--threads", "many"}, {}, "--threads needs a whole number"},
        {{"--bogus"}, {}, "unknown option '--bogus'"},
        {{"--db", db, "--redis", "127.0.0.1:6379"}, {}, "exclude each other"},
        {{"--redis", "nohostport"}, {}, "--redis needs HOST:PORT"},
        {{"--port"}, {}, "--port needs a value"},
    };
    // Each case must exit with 2, name its own problem on stderr and never announce that it is
    // listening. The cases with a database share one path, so a single check after the loop covers
    // them all.
    for (const auto& c : cases) {
        const auto run = RunToEnd(dir, c.Arguments, c.Environment);
        EXPECT_EQ(run.ExitCode, 2) << c.Message;
        EXPECT_NE(run.Stderr.find(c.Message), std::string::npos) << run.Stderr;
        EXPECT_EQ(run.Stdout.find("listening"), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(db)) << "nothing is created before the configuration is complete";

    const auto help = RunToEnd(dir, {"--help"}, {});
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_NE(help.Stdout.find("--write-key-file PATH"), std::string::npos);
    const auto version = RunToEnd(dir, {"--version"}, {});
    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_EQ(version.Stdout.rfind("deepdig-leaderboard ", 0), 0u) << version.Stdout;
}

TEST(ServerOperationTest, ASecondServiceCannotTakeAPortInUse) {
    TempDir dir;
    ServerProcess first({"--port", "0", "--db", (dir / "a.db").string()}, (dir / "a.log").string());
    // Port 0 lets the system choose a free port, and Port() gives the one chosen. The second
    // service has a key and a database of its own, which leaves the port as the one thing they
    // clash over.
    const auto second = RunToEnd(dir, {"--port", std::to_string(first.Port()), "--db", (dir / "b.db").string()},
                                 {std::string("DEEPDIG_WRITE_KEY=") + ServerProcess::Key});
    EXPECT_NE(second.ExitCode, 0);
    EXPECT_EQ(second.Stdout.find("listening"), std::string::npos) << second.Stdout;
    EXPECT_EQ(first.Get("/health")->status, 200);
}

TEST(ServerOperationTest, StopsCleanlyOnSignalsAndKeepsTheData) {
    TempDir dir;
    // The line break is not part of the key: the requests below send "lantern" alone and must get
    // 200.
    std::ofstream(dir / "key") << "lantern\n";
    const std::vector<std::string> arguments{
        "--db",       (dir / "board.db").string(),  "--write-key-file", (dir / "key").string(),
        "--log-file", (dir / "server.log").string()};
    // Both rounds use the same database and log file. The second start must therefore append to
    // the log, or the SIGTERM line looked for after the loop would be gone.
    for (const int signal : {SIGTERM, SIGINT}) {
        ServerProcess server(arguments, (dir / "stderr.log").string(), {"DEEPDIG_WRITE_KEY="});
        const auto device = "d" + std::to_string(signal);
        auto written = server.Get("/leaderboard/miner_setvalue.php?key=lantern&deviceid=" + device +
                                  "&username=N&score=" + std::to_string(signal));
        ASSERT_TRUE(written);
        ASSERT_EQ(written->status, 200);
        server.Process().Signal(signal);
        EXPECT_EQ(server.Process().Wait(5s), 0);
    }
    const auto log = ReadFile(dir / "server.log");
    EXPECT_NE(log.find("stopping on SIGTERM"), std::string::npos);
    EXPECT_NE(log.find("stopping on SIGINT"), std::string::npos);

    ServerProcess again(arguments, (dir / "stderr.log").string(), {"DEEPDIG_WRITE_KEY="});
    auto top = again.Get("/leaderboard/miner_getvalues_50.php");
    ASSERT_TRUE(top);
    // SIGTERM is 15 and SIGINT is 2 on Linux, and each number serves as both device suffix and
    // score, so d15 is listed ahead of d2.
    EXPECT_EQ(top->body, "d15[delim]N[delim]15[endl]d2[delim]N[delim]2[endl]");
}

// Score writes from several connections at once, each writer going on until `stop` is set, its connection
// is closed or it has made `perWriter` writes; keeps the rows of every write the service acknowledged.
class WriteBurst {
public:
    // The threads start here and run until Join. `stop` is held by reference and must outlive
    // them. Join has to be called before the object is destroyed, because destroying a std::thread
    // that was not joined ends the program.
    WriteBurst(int port, int writers, const std::string& prefix, std::chrono::seconds readTimeout, int perWriter,
               const std::atomic<bool>& stop) {
        for (int w = 0; w < writers; ++w) {
            // The constructor's own parameters are captured by copy, since the threads go on after
            // it returns. The members and `stop` are reached by reference.
            threads.emplace_back([&, port, w, prefix, readTimeout, perWriter] {
                httplib::Client client("127.0.0.1", port);
                client.set_read_timeout(readTimeout);
                for (int i = 0; i < perWriter && !stop; ++i) {
                    // Writer and count make each device unique, so no write replaces another's
                    // row. With prefix "w", writer 3's eighteenth write is device w3-17 with score
                    // 18.
                    const auto device = prefix + std::to_string(w) + "-" + std::to_string(i);
                    auto result = client.Get("/leaderboard/miner_setvalue.php?key=pickaxe&deviceid=" + device +
                                             "&username=N&score=" + std::to_string(i + 1));
                    // Without a response the fate of the write is unknown: it may or may not be
                    // stored. It is not recorded, and the writer ends.
                    if (!result) {
                        return;
                    }
                    if (result->status == 200) {
                        // All writers append to the same vector.
                        std::lock_guard lock(mutex);
                        acknowledged.push_back(device + "[delim]N[delim]" + std::to_string(i + 1));
                    }
                }
            });
        }
    }
    // Waits for every writer; the rows acknowledged.
    std::vector<std::string> Join() {
        // Once every thread is joined, nobody else writes to the vector, so it is read without the
        // lock.
        for (auto& thread : threads) {
            thread.join();
        }
        return acknowledged;
    }

private:
    std::mutex mutex;
    std::vector<std::string> acknowledged;
    std::vector<std::thread> threads;
};

// Starts the service again on the same arguments and reads every acknowledged row back.
void ExpectEveryRowReadBack(const TempDir& dir, const std::vector<std::string>& arguments,
                            const std::vector<std::string>& acknowledged) {
    ServerProcess server(arguments, (dir / "stderr.log").string());
    for (const auto& row : acknowledged) {
        // The device is the text before the first bracket: "w3-17[delim]N[delim]18" gives w3-17.
        // Prefixes must therefore hold no bracket. The whole row is then compared, so a wrong name
        // or score fails as well as a missing row.
        const auto device = row.substr(0, row.find('['));
        auto result = server.Get("/leaderboard/miner_getvalue.php?device=" + device);
        ASSERT_TRUE(result);
        ASSERT_EQ(result->body, row);
    }
}

TEST(ServerOperationTest, KillDuringAWriteBurstLosesNoAcknowledgedWrite) {
    TempDir dir;
    const std::vector<std::string> arguments{"--db", (dir / "board.db").string()};
    auto server = std::make_unique<ServerProcess>(arguments, (dir / "stderr.log").string());
    std::atomic<bool> stop{false};
    // The count is practically endless, so the writers are still busy when the kill comes.
    WriteBurst burst(server->Port(), 8, "w", std::chrono::seconds(5), std::numeric_limits<int>::max(), stop);
    std::this_thread::sleep_for(400ms);
    // SIGKILL cannot be caught, so the service gets no chance to write anything out on its way
    // down. What it acknowledged must already be stored.
    server->Process().Signal(SIGKILL);
    server->Process().Wait(5s);
    // Set after the kill, so that the writers do not fall idle before it. It ends those that have
    // not yet noticed the lost connection.
    stop = true;
    const auto acknowledged = burst.Join();
    // Guards against an empty proof: with few or no acknowledged rows, reading them back would
    // pass trivially.
    ASSERT_GT(acknowledged.size(), 50u) << "the burst was too small to show anything";

    // Lets go of the old process before a new one opens the same database.
    server.reset();
    ExpectEveryRowReadBack(dir, arguments, acknowledged);
}

TEST(ServerOperationTest, StopsCleanlyDuringAWriteBurstAndKeepsEveryAcknowledgedWrite) {
    TempDir dir;
    const std::vector<std::string> arguments{"--db", (dir / "board.db").string()};
    auto server = std::make_unique<ServerProcess>(arguments, (dir / "stderr.log").string());
    // Each writer goes on until the service closes its connection, so writes are waiting for their commit when
    // the stop comes.
    const std::atomic<bool> never{false};
    WriteBurst burst(server->Port(), 16, "t", std::chrono::seconds(10), 100000, never);
    std::this_thread::sleep_for(400ms);
    server->Process().Signal(SIGTERM);
    // A write in flight at the stop has two allowed ends: a 200, after which its row must be found
    // again, or no answer, and then it is not counted.
    EXPECT_EQ(server->Process().Wait(10s), 0);
    const auto acknowledged = burst.Join();
    ASSERT_GT(acknowledged.size(), 50u) << "the burst was too small to show anything";

    server.reset();
    ExpectEveryRowReadBack(dir, arguments, acknowledged);
}

TEST(ServerOperationTest, ReopensItsLogOnSighup) {
    TempDir dir;
    const auto log = dir / "server.log";
    ServerProcess server({"--db", (dir / "board.db").string(), "--log-file", log.string()},
                         (dir / "stderr.log").string());
    server.Get("/health");
    // A rename leaves an open file open, so the service goes on writing to server.log.1 until
    // SIGHUP makes it open the old name again.
    std::filesystem::rename(log, dir / "server.log.1");
    server.Process().Signal(SIGHUP);
    // The reopen is asynchronous; poll for the new file rather than guess a delay.
    for (int i = 0; i < 100 && !std::filesystem::exists(log); ++i) {
        std::this_thread::sleep_for(20ms);
    }
    // Sent once the new file exists, so its line belongs there, while /health was requested before
    // the rename and must stay in the old file. Both are read after the service has exited.
    server.Get("/leaderboard/miner_getvalues_50.php");
    server.Process().Signal(SIGTERM);
    EXPECT_EQ(server.Process().Wait(5s), 0);
    const auto rotated = ReadFile(dir / "server.log.1");
    const auto fresh = ReadFile(log);
    EXPECT_NE(rotated.find(" GET /health 200 "), std::string::npos) << rotated;
    EXPECT_NE(fresh.find(" GET /leaderboard/miner_getvalues_50.php 200 "), std::string::npos) << fresh;
    EXPECT_EQ(fresh.find("/health"), std::string::npos) << fresh;
}

TEST(ServerOperationTest, LogsOneLinePerRequestWithoutTheWriteKey) {
    TempDir dir;
    {
        // The block ends the service before the log is read.
        ServerProcess server({"--db", (dir / "board.db").string(), "--log-file", (dir / "server.log").string()},
                             (dir / "stderr.log").string());
        server.Get("/leaderboard/miner_setvalue.php?key=pickaxe&deviceid=d&username=N&score=3");
        // The server decodes parameter names, so this spelling is the write key too.
        server.Get("/leaderboard/miner_setvalue.php?k%65y=pickaxe&deviceid=d&username=N&score=3");
        // Spellings that the parser does not take for the key, and the key in other places.
        server.Get("/leaderboard/miner_setvalue.php??key=pickaxe&deviceid=d&username=N&score=3");
        // Here the key's value also turns up as a user name, and in the next request as the path.
        // The search of the log below allows it nowhere.
        server.Get("/leaderboard/miner_setvalue.php?&=key=pickaxe&key%09=pickaxe&%u006Bey=pickaxe&username=pickaxe");
        server.Get("/pickaxe");
        server.Get("/leaderboard/miner_getvalues_50.php");
        server.Get("/missing");
        server.Process().Signal(SIGTERM);
        server.Process().Wait(5s);
    }
    const auto log = ReadFile(dir / "server.log");
    EXPECT_EQ(log.find("pickaxe"), std::string::npos) << log;
    EXPECT_NE(log.find(" GET /leaderboard/miner_setvalue.php?key=[redacted]&deviceid=d&username=N&score=3 200 "),
              std::string::npos)
        << log;
    // The second question mark belongs to the parameter name, so the request carries no key and
    // gets 403. Its value is hidden in the log even so.
    EXPECT_NE(log.find(" GET /leaderboard/miner_setvalue.php?%3Fkey=[redacted]&deviceid=d&username=N&score=3 403 "),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(" GET /[redacted] 404 "), std::string::npos) << log;
    EXPECT_NE(log.find(" GET /leaderboard/miner_getvalues_50.php 200 "), std::string::npos) << log;
    EXPECT_NE(log.find(" GET /missing 404 "), std::string::npos) << log;
}

// Opens a connection and dribbles a request one byte per second, as a slow or hostile phone would.
class SlowClient {
public:
    explicit SlowClient(int port) {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        // Sending happens on a thread of its own, so the test can open many slow clients and make
        // normal requests meanwhile.
        sender = std::thread([this] {
            // These are 33 bytes, so at one byte a second the request takes about half a minute,
            // far beyond the read timeout of 400ms.
            const std::string request = "GET /health HTTP/1.1\r\nHost: x\r\n\r\n";
            for (char c : request) {
                if (stop || send(fd, &c, 1, MSG_NOSIGNAL) != 1) {
                    return;
                }
                // The second is slept in ten slices, so the destructor waits about 100ms at most
                // for the thread to see `stop`.
                for (int i = 0; i < 10 && !stop; ++i) {
                    std::this_thread::sleep_for(100ms);
                }
            }
        });
    }
    ~SlowClient() {
        stop = true;
        // The thread must have ended before the descriptor is closed. Otherwise it could send on a
        // number that the system has meanwhile given to another connection.
        sender.join();
        close(fd);
    }
    bool Connected() const { return connected; }
    // True once the server has closed this connection.
    bool ClosedByServer() {
        char byte;
        // Does not block. Zero means an orderly close. An open connection with nothing to read
        // gives -1, and a received byte gives 1, so both count as not closed.
        return recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
    }

private:
    int fd = -1;
    bool connected = false;
    std::atomic<bool> stop{false};
    std::thread sender;
};

TEST(ServerOperationTest, SlowClientsHoldNothingAndLoseTheirConnectionAtTheReadTimeout) {
    TempDir dir;
    // Far more slow clients than event threads: none of them may hold a thread.
    ServerProcess server({"--db", (dir / "board.db").string(), "--threads", "2", "--read-timeout-ms", "400"},
                         (dir / "stderr.log").string());
    std::vector<std::unique_ptr<SlowClient>> slow;
    // With 16 clients on 2 threads, a server that gave each connection a thread would have none
    // left for the request below.
    for (int i = 0; i < 16; ++i) {
        slow.push_back(std::make_unique<SlowClient>(server.Port()));
        ASSERT_TRUE(slow.back()->Connected());
    }
    std::this_thread::sleep_for(100ms);

    const auto start = std::chrono::steady_clock::now();
    auto result = server.Get("/health");
    const auto waited = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_LT(waited, 350ms) << "a request waited on slow clients";

    // They keep sending a byte a second, which resets any timeout that counts only silence.
    std::this_thread::sleep_for(700ms);
    for (auto& client : slow) {
        EXPECT_TRUE(client->ClosedByServer());
    }
}

TEST(ServerOperationTest, AnswersUnavailableWhileRedisIsDownAndRecovers) {
    if (!RedisProcess::IsAvailable()) {
        GTEST_SKIP() << "redis-server is not installed";
    }
    TempDir dir;
    RedisProcess redis;
    ServerProcess server({"--redis", "127.0.0.1:" + std::to_string(redis.Port()), "--redis-timeout-ms", "300"},
                         (dir / "stderr.log").string());
    const std::string write = "/leaderboard/miner_setvalue.php?key=pickaxe&deviceid=d&username=N&score=";
    // No response at all gives -1, so a dropped connection cannot pass for a 503.
    auto status = [&](const std::string& target) {
        auto result = server.Get(target);
        return result ? result->status : -1;
    };
    // Shows that writes work before the outage, so the 503s below come from stopping Redis.
    ASSERT_EQ(status(write + "5"), 200);

    redis.Stop();
    EXPECT_EQ(status("/health"), 503);
    EXPECT_EQ(status(write + "6"), 503);
    EXPECT_EQ(status("/leaderboard/miner_getvalue.php?device=d"), 503);
    EXPECT_EQ(status("/leaderboard/miner_getvalues_50.php"), 503);
    EXPECT_EQ(status("/analytics?name=E"), 503);

    redis.Start(); // same port, empty data
    EXPECT_EQ(status("/health"), 200);
    EXPECT_EQ(status(write + "7"), 200);
    // The same service process has found the restarted Redis again. Its data was empty, so this
    // row comes from the write of 7 alone.
    auto row = server.Get("/leaderboard/miner_get_score_and_position.php?device=d");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->body, "d[delim]N[delim]7[delim]1");
}

TEST(ServerOperationTest, RejectsOversizedRequests) {
    TempDir dir;
    ServerProcess server({"--db", (dir / "board.db").string(), "--payload-limit", "64"}, (dir / "stderr.log").string());
    httplib::Client client("127.0.0.1", server.Port());
    // 1000 bytes against a limit of 64. The body is refused with 413, while the overlong target
    // below has a status of its own, 414.
    auto large = client.Post("/leaderboard/miner_getvalues_50.php", std::string(1000, 'x'), "text/plain");
    ASSERT_TRUE(large);
    EXPECT_EQ(large->status, 413);
    auto longTarget = server.Get("/leaderboard/miner_getvalue.php?device=" + std::string(9000, 'd'));
    ASSERT_TRUE(longTarget);
    EXPECT_EQ(longTarget->status, 414);
    auto fine = server.Get("/health");
    ASSERT_TRUE(fine);
    EXPECT_EQ(fine->status, 200);
}

} // namespace
