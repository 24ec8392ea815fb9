#pragma once

#include "ConnectionPool.h"
#include "LeaderboardBackend.h"
#include "RedisBatcher.h"
#include "RedisLoopPost.h"
#include "RedisMirror.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

// The scale path: Redis through hiredis.
//
// Keys (the "{deepdig}" hash tag keeps them in one slot, so the scripts also run on Redis Cluster):
//   {deepdig}:scores            sorted set, member = device, score = RedisScore encoding of score and reach order
//   {deepdig}:rows              hash, device -> "<score>:<name>", score in decimal, so that one lookup gives both
//   {deepdig}:reached           hash, score -> how many devices have reached it (the reach ordinal)
//   {deepdig}:top_version       counter moved on by every write that changes the top 50
//   {deepdig}:version           counter moved on by every score write
//   {deepdig}:changes           stream, entry 0-<version> = the device's row and sorted-set score after that write
//   {deepdig}:epoch             token set by the first copy to load; a Redis that lost its data gets a new one
//   {deepdig}:stats:<device>    hash of the latest statistics line
//   {deepdig}:analytics:<day>   hash, "name\tparam\tvalue" -> count
// Older services kept the name in {deepdig}:names and the score text in {deepdig}:best; a start moves those into
// {deepdig}:rows, and a device without a row is still read from them.
//
// The score write runs as one Lua script (atomic, sent by its hash); reads use MULTI/EXEC or plain commands. All
// of them but the score writes go through a few shared connections that send the commands of every request
// waiting at the moment in one go (RedisBatcher), and the asynchronous reads are answered from those
// connections' threads, or, when asked on an event loop of the Beast engine, through that loop's own connection
// and on that loop. The top 50 is cached per instance and checked against the top version before each use;
// requests that arrive while one check is on its way share the next, so instances sharing one Redis never serve
// a top list older than an acknowledged write. Connections are opened on demand; a failed one is dropped and the
// next request reconnects.
//
// Mirror: each instance loads a copy of the ranking (RedisMirror) in the background and keeps it in step through
// the change stream. A read then waits for the next check of the version and epoch sent after it came (a check
// serves every read of the process waiting at the time, and at most one is on its way per shared connection),
// applies the entries the version moved past, and is answered from memory. A gap in the stream, a version that went
// back or a new epoch makes it load again; until a copy is ready, reads take the Redis path above.
class RedisBackend : public LeaderboardBackend {
public:
    struct Settings {
        std::string Host = "127.0.0.1";
        int Port = 6379;
        std::chrono::milliseconds Timeout{1000};
        std::string Password;
        // Longest use of one cached top list, for changes that did not come through the script. 0 also turns the
        // in-memory copy off: every read asks Redis.
        std::chrono::milliseconds TopCacheTime{1000};
        // Connections shared by all requests, each batching the commands waiting for it.
        int Connections = 4;
        // Reads made on an event loop of the Beast engine use a connection of that loop's own instead.
        bool LoopConnections = true;
        // Answer places and top lists from an in-memory copy of the ranking (changes made past the script show
        // once the version moves).
        bool Mirror = true;
        // Entries the change stream keeps (about); an instance further behind than this loads again.
        int ChangeLogLength = 200000;
        // Told when the copy is loaded or dropped; from the loader's or a connection's thread.
        std::function<void(const std::string&)> Note;
    };

    // Moves the rows of an older service's layout into the current one when Redis answers (see above).
    explicit RedisBackend(Settings settings);
    ~RedisBackend() override;

    std::optional<PlayerRow> GetPlayer(std::string_view deviceId) override;
    std::optional<PlayerRow> GetPlayerWithPlace(std::string_view deviceId) override;
    std::vector<PlayerRow> GetTop(int limit) override;
    void GetPlayerAsync(std::string_view deviceId, bool withPlace, RowDone done) override;
    void GetTopAsync(int limit, TopDone done) override;
    void SaveScore(const ScoreWrite& write) override;
    void SaveScores(std::span<const ScoreWrite> writes) override;
    void SaveStatistics(const StatisticsLine& line) override;
    std::optional<StatisticsLine> GetStatistics(std::string_view deviceId) override;
    void CountEvent(std::string_view day, const AnalyticsEvent& event) override;
    std::vector<AnalyticsEvent> GetEventCounts(std::string_view day) override;
    bool IsReachable() override;
    std::string Describe() const override;

    // Moves an older layout's names and scores into the rows; returns how many rows it wrote. Safe to run while
    // other instances serve, and again after an interruption.
    std::int64_t MigrateLayout();

    // Whether reads are answered from the in-memory copy at the moment; for tests and the log.
    bool IsMirrorReady() const { return mirrorReady.load(); }

private:
    struct TopWaiter {
        int Limit = 0;
        TopDone Done;
    };
    using Waiters = std::shared_ptr<std::vector<TopWaiter>>;
    // Top list requests take turns among a few of these, one per connection, so that answering them is spread
    // over the connections' threads; on an event loop with its own connection, the loop has one of its own.
    // While a shard's version check is on its way, requests arriving at it wait in Next for the one after it.
    struct CheckShard {
        // -1: the loop's own connection.
        int Lane = 0;
        std::mutex Mutex;
        bool Checking = false;
        Waiters Next = std::make_shared<std::vector<TopWaiter>>();
    };
    struct TopCache {
        std::string Version;
        std::chrono::steady_clock::time_point ReadAt;
        TopRows Rows;
    };

    struct MirrorRead {
        std::string Device;
        bool WithPlace = false;
        // Above 0: a top list of this many rows.
        int Limit = 0;
        RowDone RowAnswer;
        TopDone TopAnswer;
        // The event loop the read came from, which answers it; null: any thread.
        std::shared_ptr<RedisLoopPost> Loop;
    };
    using MirrorReads = std::shared_ptr<std::vector<MirrorRead>>;
    enum class Applied { Done, Broken };

    void ReadPlayer(std::string device, bool withPlace, RowDone done);
    void ReadTop(int limit, TopDone done);
    void Enqueue(MirrorRead read);
    void CheckMirror(MirrorReads reads, int lane);
    void NextCheck(int lane);
    void CatchUp(std::int64_t target, MirrorReads reads, int lane);
    // Hands each loop its reads in one go; reads from no loop are answered here.
    void AnswerOnLoops(const MirrorReads& reads);
    void AnswerFromMirror(const MirrorReads& reads);
    void AnswerFromRedis(const MirrorReads& reads);
    static void FailReads(std::exception_ptr error, const MirrorReads& reads);
    // Drops the copy and asks the loader for a new one.
    void Reload();
    void Load();
    std::unique_ptr<RedisMirror> LoadMirror(RedisConnection& connection);
    static Applied ApplyChanges(RedisMirror& mirror, const redisReply* entries);
    std::string NextToken();
    void ReadOldLayout(std::string device, bool withPlace, RowDone done);
    void CheckTopVersion(std::shared_ptr<CheckShard> shard, Waiters waiters);
    // Reads the best `limit` rows afresh, with the top version read before them, for every waiter.
    void FetchTop(int limit, Waiters waiters);
    void FinishTop(int limit, std::chrono::steady_clock::time_point started, std::string version,
                   std::vector<PlayerRow> rows, const Waiters& waiters);
    static void ServeTop(const TopRows& rows, const Waiters& waiters);
    static void FailTop(std::exception_ptr error, const Waiters& waiters);
    std::string ScriptSha();
    std::unique_ptr<RedisConnection> Connect() const;
    void SaveScoreBatch(std::span<const ScoreWrite> writes);
    void ExpectOffOwnThread();

    Settings settings;
    // The copy, swapped whole by the loader and moved on by the checks.
    mutable std::shared_mutex mirrorMutex;
    std::unique_ptr<RedisMirror> mirror;
    // The best rows of the copy as it stands, made once per change; guarded by mirrorMutex (shared) and topRowsMutex.
    std::mutex topRowsMutex;
    TopRows mirrorTop;
    std::atomic<bool> mirrorReady{false};
    std::mutex checkMutex;
    // Checks on their way, at most one per shared connection.
    int mirrorChecks = 0;
    unsigned checkLane = 0;
    std::vector<MirrorRead> mirrorNext;
    std::mutex loadMutex;
    std::condition_variable loadWake;
    bool loadWanted = false;
    bool stopping = false;
    std::string tokenPrefix;
    std::atomic<std::uint64_t> tokenCount{0};
    std::mutex topMutex;
    std::shared_ptr<const TopCache> topCache;
    std::vector<std::shared_ptr<CheckShard>> checkShards;
    std::atomic<unsigned> nextShard{0};
    std::mutex shaMutex;
    std::string scriptSha;
    // Score writes: a connection per writing thread.
    ConnectionPool<RedisConnection> writers;
    // Everything else: a few connections shared by all requests.
    RedisBatcher batcher;
    // Last: it uses everything above.
    std::thread loader;
};
