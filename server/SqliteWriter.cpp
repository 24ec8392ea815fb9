#include "SqliteWriter.h"

#include "SqliteTransaction.h"

#include <future>

namespace {

const std::string Savepoint = "SAVEPOINT write";
const std::string Release = "RELEASE write";
const std::string RollbackTo = "ROLLBACK TO write";

} // namespace

SqliteWriter::SqliteWriter(std::unique_ptr<SqliteConnection> connection, std::unique_ptr<SqliteConnection> checkpointer,
                           std::mutex& exclusive)
    : connection(std::move(connection)), checkpointer(std::move(checkpointer)), exclusive(exclusive) {
    // The background checkpoints keep the WAL short (see Checkpoints). Should writes come back to back for
    // long, the writer checkpoints itself once the WAL passes 1 GiB, between two commits.
    this->connection->Exec("PRAGMA wal_autocheckpoint=262144");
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
}

void SqliteWriter::Checkpoints() {
    std::unique_lock lock(mutex);
    while (true) {
        const bool last = checkpointWake.wait_for(lock, std::chrono::milliseconds(100), [this] { return stopping; });
        lock.unlock();
        try {
            // While commits go on back to back, a checkpoint never reaches the end of the WAL, and only one
            // that does lets the WAL start over; the first lull in the writes does. The writer is never held
            // back for a checkpoint: with scattered pages its sync takes far longer than a commit.
            checkpointer->Checkpoint();
        } catch (const std::exception&) {
            // Busy with a backup or a checkpoint of another process; the next round catches up.
        }
        if (last) {
            return;
        }
        lock.lock();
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
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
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

void SqliteWriter::Commit(std::vector<Pending>& batch) {
    std::vector<std::exception_ptr> errors(batch.size());
    try {
        std::lock_guard lock(exclusive);
        SqliteTransaction transaction(*connection);
        for (std::size_t i = 0; i < batch.size(); ++i) {
            // A savepoint per write: one bad write fails alone and leaves no trace, the others still commit.
            connection->Query(Savepoint).Run();
            try {
                batch[i].Work(*connection);
                connection->Query(Release).Run();
            } catch (...) {
                errors[i] = std::current_exception();
                connection->Query(RollbackTo).Run();
                connection->Query(Release).Run();
            }
        }
        transaction.Commit();
    } catch (...) {
        // Nothing of the batch was committed.
        const auto error = std::current_exception();
        for (auto& each : errors) {
            each = error;
        }
    }
    for (std::size_t i = 0; i < batch.size(); ++i) {
        batch[i].Finished(errors[i]);
    }
}
