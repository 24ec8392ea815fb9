#include "SqliteWriter.h"

#include "SqliteTransaction.h"

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <unistd.h>

namespace {

const std::string Savepoint = "SAVEPOINT write";
const std::string Release = "RELEASE write";
const std::string RollbackTo = "ROLLBACK TO write";

} // namespace

namespace {

// Copying a stretch of the WAL back ends with two syncs, which take up to a few hundred milliseconds on a busy
// disk, so the writer is held back for a copy only when the WAL has grown this long (1 GiB) with no lull in
// which it could start over by itself. Then the copy running beside the writer has usually caught up, and the
// writer only waits for the last stretch.
constexpr std::int64_t LongWalBytes = std::int64_t{1} << 30;
// Copies that leave more than this behind go on at once.
constexpr int CatchUpFrames = 1024;
constexpr auto CheckpointPeriod = std::chrono::milliseconds(100);
// Rounds of syncing and copying beside the writer before it is held for the rest; a round this short leaves
// little for the hold.
constexpr int CatchUpRounds = 8;
constexpr auto ShortRound = std::chrono::milliseconds(15);
constexpr int ReaderWaitMs = 20;

} // namespace

SqliteWriter::SqliteWriter(std::unique_ptr<SqliteConnection> connection, std::unique_ptr<SqliteConnection> checkpointer,
                           std::mutex& exclusive, Hooks hooks)
    : connection(std::move(connection)), checkpointer(std::move(checkpointer)), exclusive(exclusive),
      hooks(std::move(hooks)), databasePath(this->checkpointer->FileName()) {
    // No commit ever copies the WAL back itself: with scattered pages that copy and its sync take far longer
    // than a commit, and every write waiting behind it would wait as long. The thread below does it.
    this->connection->Exec("PRAGMA wal_autocheckpoint=0");
    this->checkpointer->BusyTimeout(ReaderWaitMs);
    longWalFrames = static_cast<int>(LongWalBytes / std::max<std::int64_t>(512, this->checkpointer->PageSize()));
    completing = std::thread([this] { Completions(); });
    thread = std::thread([this] { Loop(); });
    checkpointing = std::thread([this] { Checkpoints(); });
}

SqliteWriter::~SqliteWriter() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    checkpointWake.notify_all();
    thread.join();
    checkpointing.join();
    // Every batch has been committed; answer the last ones.
    {
        std::lock_guard lock(completionMutex);
        completionsStopping = true;
    }
    completionWake.notify_all();
    completing.join();
}

void SqliteWriter::Completions() {
    std::vector<Committed> answering;
    while (true) {
        {
            std::unique_lock lock(completionMutex);
            completionWake.wait(lock, [this] { return completionsStopping || !committed.empty(); });
            if (committed.empty()) {
                return;
            }
            answering.swap(committed);
        }
        for (auto& done : answering) {
            for (std::size_t i = 0; i < done.Batch.size(); ++i) {
                done.Batch[i].Finished(done.Errors[i]);
            }
        }
        answering.clear();
    }
}

void SqliteWriter::Checkpoints() {
    using Mode = SqliteConnection::CheckpointMode;
    std::unique_lock lock(mutex);
    bool behind = false;
    while (true) {
        // Behind, it copies on at once; caught up, it looks again a little later.
        const bool last = checkpointWake.wait_for(lock, behind ? std::chrono::milliseconds(0) : CheckpointPeriod,
                                                  [this] { return stopping; });
        lock.unlock();
        try {
            // While commits go on back to back, a copy that runs beside them never reaches the end of the WAL,
            // and only one that does lets the WAL start over.
            const auto copied = checkpointer->Checkpoint(Mode::Passive);
            behind = copied.Left > CatchUpFrames;
            // Past twice the length the file must not grow further, however long the writer waits.
            if ((copied.WalFrames >= longWalFrames && !behind) || copied.WalFrames >= 2 * longWalFrames || last) {
                Restart();
                behind = false;
            }
        } catch (const std::exception&) {
            // Busy with a backup or a checkpoint of another process; the next round catches up.
            behind = false;
        }
        if (last) {
            return;
        }
        lock.lock();
    }
}

void SqliteWriter::Restart() {
    // The copy that lets the WAL start over ends with a sync of the WAL and one of the database. Copies that
    // did not reach the end of the WAL never synced the database, so its file holds every page they wrote, and
    // syncing those took hundreds of milliseconds on a busy disk with every write waiting. Syncing both files
    // first, beside the writer, leaves the syncs inside the hold only the last stretch to write. One such round
    // took 450 ms at 27k writes a second, and the hold then synced what came meanwhile (200 ms); each further
    // round only covers what came during the last one, so rounds grow shorter until one is short enough.
    SyncFile(databasePath);
    for (int round = 0; round < CatchUpRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        SyncFile(databasePath + "-wal");
        checkpointer->Checkpoint(SqliteConnection::CheckpointMode::Passive);
        SyncFile(databasePath);
        if (std::chrono::steady_clock::now() - start <= ShortRound) {
            break;
        }
    }
    // The writer takes the lock again at once after each commit; without giving way it kept the copy waiting
    // for half a second while the WAL grew.
    {
        std::lock_guard lock(mutex);
        holdWanted = true;
    }
    auto giveBack = [this] {
        {
            std::lock_guard lock(mutex);
            holdWanted = false;
        }
        wake.notify_all();
    };
    try {
        std::lock_guard hold(exclusive);
        checkpointer->Checkpoint(SqliteConnection::CheckpointMode::Restart);
    } catch (...) {
        giveBack();
        throw;
    }
    giveBack();
}

void SqliteWriter::SyncFile(const std::string& path) {
    // Any descriptor of a file syncs all of its pages.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fdatasync(fd);
        ::close(fd);
    }
}

void SqliteWriter::Submit(Job job, Done done) {
    {
        std::lock_guard lock(mutex);
        queue.push_back(Pending{std::move(job), std::move(done)});
    }
    wake.notify_one();
}

void SqliteWriter::Run(Job job) {
    std::promise<void> finished;
    auto result = finished.get_future();
    Submit(std::move(job), [&finished](std::exception_ptr error) {
        if (error) {
            finished.set_exception(error);
        } else {
            finished.set_value();
        }
    });
    result.get();
}

void SqliteWriter::Loop() {
    std::vector<Pending> batch;
    while (true) {
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return (stopping || !queue.empty()) && !holdWanted; });
            if (queue.empty()) {
                return;
            }
            if (queue.size() <= MaxBatch) {
                batch.swap(queue);
            } else {
                batch.assign(std::make_move_iterator(queue.begin()), std::make_move_iterator(queue.begin() + MaxBatch));
                queue.erase(queue.begin(), queue.begin() + MaxBatch);
            }
        }
        Commit(batch);
        batch.clear();
    }
}

void SqliteWriter::Attempt(std::vector<Pending>& batch, std::vector<std::exception_ptr>& errors, bool savepoints) {
    SqliteTransaction transaction(*connection);
    if (hooks.Begin) {
        hooks.Begin(*connection);
    }
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (!savepoints) {
            batch[i].Work(*connection);
            continue;
        }
        const auto mark = hooks.Mark ? hooks.Mark() : 0;
        connection->Query(Savepoint).Run();
        try {
            batch[i].Work(*connection);
            connection->Query(Release).Run();
        } catch (...) {
            errors[i] = std::current_exception();
            connection->Query(RollbackTo).Run();
            connection->Query(Release).Run();
            if (hooks.Undo) {
                hooks.Undo(mark);
            }
        }
    }
    if (hooks.BeforeCommit) {
        hooks.BeforeCommit(*connection);
    }
    transaction.Commit();
}

void SqliteWriter::Commit(std::vector<Pending>& batch) {
    std::vector<std::exception_ptr> errors(batch.size());
    try {
        std::lock_guard lock(exclusive);
        try {
            Attempt(batch, errors, false);
        } catch (...) {
            // Something failed and nothing was kept. Run the batch again with a savepoint per write, so that a
            // bad write fails alone and the others still commit. Savepoints cost a third of the writer's time,
            // so only a batch that needs them pays for them.
            std::fill(errors.begin(), errors.end(), nullptr);
            Attempt(batch, errors, true);
        }
        if (hooks.Committed) {
            hooks.Committed();
        }
    } catch (...) {
        // Nothing of the batch was committed.
        const auto error = std::current_exception();
        for (auto& each : errors) {
            each = error;
        }
    }
    {
        std::lock_guard lock(completionMutex);
        committed.push_back(Committed{std::move(batch), std::move(errors)});
    }
    completionWake.notify_one();
}
