#include "SqliteWriter.h"

#include "SqliteTransaction.h"

#include <future>

SqliteWriter::SqliteWriter(std::unique_ptr<SqliteConnection> connection, std::mutex& exclusive)
    : connection(std::move(connection)), exclusive(exclusive), thread([this] { Loop(); }) {}

SqliteWriter::~SqliteWriter() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    thread.join();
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
            connection->Exec("SAVEPOINT write");
            try {
                batch[i].Work(*connection);
                connection->Exec("RELEASE write");
            } catch (...) {
                errors[i] = std::current_exception();
                connection->Exec("ROLLBACK TO write");
                connection->Exec("RELEASE write");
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
