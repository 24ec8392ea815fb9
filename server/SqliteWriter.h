#pragma once

#include "SqliteConnection.h"

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The one thread that writes to the SQLite file. Writes that arrive while a commit is running wait for the
// next one, and each commit takes all of them in one transaction (group commit): under load a commit costs the
// same for one write as for hundreds, so writers neither queue on one another's locks nor on one another's
// commits. A write's completion runs after its transaction has committed, so an acknowledged write survives
// the process being killed. Completions run on a thread of their own, so that the writer starts on the next
// batch while the last one is being answered.
class SqliteWriter {
public:
    using Job = std::function<void(SqliteConnection&)>;
    using Done = std::function<void(std::exception_ptr)>;

    static constexpr std::size_t MaxBatch = 512;

    // For state the owner keeps beside the file, which must follow exactly what was committed. All run on the
    // writer thread with `exclusive` held; any may be left empty.
    struct Hooks {
        // First in every transaction, the retry of a batch included.
        Job Begin;
        // Last in every transaction.
        Job BeforeCommit;
        // After a commit, before any of its writes is answered. Must not throw: the commit stands.
        std::function<void()> Committed;
        // Around each write that runs in a savepoint: Mark before it, Undo with that mark when it was rolled back.
        std::function<std::size_t()> Mark;
        std::function<void(std::size_t)> Undo;
    };

    // `exclusive` is held around every transaction, so writes that bypass the writer (bulk loads, schema
    // changes) never meet a busy database. `checkpointer` copies the WAL back into the file on a thread of its
    // own, so no commit waits for a checkpoint and its sync.
    SqliteWriter(std::unique_ptr<SqliteConnection> connection, std::unique_ptr<SqliteConnection> checkpointer,
                 std::mutex& exclusive, Hooks hooks = {});
    SqliteWriter(const SqliteWriter&) = delete;
    SqliteWriter& operator=(const SqliteWriter&) = delete;
    // Commits what was submitted before.
    ~SqliteWriter();

    // `done` runs on the completion thread after the commit, with the job's own failure or the commit's;
    // completions run in the order of their commits.
    void Submit(Job job, Done done);
    // Submit and wait; throws what the job or the commit threw.
    void Run(Job job);

private:
    struct Pending {
        Job Work;
        Done Finished;
    };
    void Loop();
    void Commit(std::vector<Pending>& batch);
    // One transaction over the batch. Without savepoints the first failure rolls everything back and throws;
    // with them each failure lands in `errors` and the rest commits.
    void Attempt(std::vector<Pending>& batch, std::vector<std::exception_ptr>& errors, bool savepoints);
    void Checkpoints();
    // Copies the rest of the WAL with the writer held back, so that the WAL starts over.
    void Restart();
    static void SyncFile(const std::string& path);
    void Completions();

    std::unique_ptr<SqliteConnection> connection;
    std::unique_ptr<SqliteConnection> checkpointer;
    std::mutex& exclusive;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable checkpointWake;
    std::vector<Pending> queue;
    bool stopping = false;
    // The checkpoint thread waits for the writer's lock; the writer takes no new batch meanwhile.
    bool holdWanted = false;
    Hooks hooks;
    std::string databasePath;
    // How many frames of the file's page size make the WAL long (see LongWalBytes).
    int longWalFrames = 0;
    // Committed batches with each write's outcome, waiting to be answered.
    struct Committed {
        std::vector<Pending> Batch;
        std::vector<std::exception_ptr> Errors;
    };
    std::mutex completionMutex;
    std::condition_variable completionWake;
    std::vector<Committed> committed;
    bool completionsStopping = false;
    std::thread thread;
    std::thread checkpointing;
    std::thread completing;
};
