// The SQLite writer's group commit: a failing write fails alone, whatever batch it lands in.
#include "SqliteWriter.h"
#include "BackendUnavailable.h"
#include "SqliteConnection.h"
#include "TempDir.h"

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;

const std::string Insert = "INSERT INTO t(id) VALUES (?1)";

TEST(SqliteWriterTest, AFailingWriteFailsAloneAndLeavesNoTrace) {
    TempDir dir;
    const auto path = (dir / "writer.db").string();
    SqliteConnection reader(path);
    reader.Exec("CREATE TABLE t(id INTEGER PRIMARY KEY)");
    std::mutex exclusive;
    std::vector<std::future<std::exception_ptr>> results;
    {
        SqliteWriter writer(std::make_unique<SqliteConnection>(path), std::make_unique<SqliteConnection>(path),
                            exclusive);
        auto submit = [&](SqliteWriter::Job job) {
            auto promise = std::make_shared<std::promise<std::exception_ptr>>();
            results.push_back(promise->get_future());
            writer.Submit(std::move(job), [promise](std::exception_ptr error) { promise->set_value(error); });
        };
        // The first write holds the writer, so that the rest meet in one batch behind it.
        submit([](SqliteConnection& db) {
            std::this_thread::sleep_for(100ms);
            db.Query(Insert).Bind(1, std::int64_t{1}).Run();
        });
        for (std::int64_t id = 2; id <= 20; ++id) {
            if (id == 7) {
                // Writes a row, then fails: the row must go with it.
                submit([](SqliteConnection& db) {
                    db.Query(Insert).Bind(1, std::int64_t{700}).Run();
                    throw BackendUnavailable("refused");
                });
            } else if (id == 11) {
                // A constraint failure from SQLite itself.
                submit([](SqliteConnection& db) { db.Query(Insert).Bind(1, std::int64_t{2}).Run(); });
            } else {
                submit([id](SqliteConnection& db) { db.Query(Insert).Bind(1, id).Run(); });
            }
        }
    }
    int failed = 0;
    for (auto& result : results) {
        ASSERT_EQ(result.wait_for(5s), std::future_status::ready);
        failed += result.get() != nullptr ? 1 : 0;
    }
    EXPECT_EQ(failed, 2);
    auto count = reader.Query("SELECT COUNT(*), SUM(id = 700) FROM t");
    ASSERT_TRUE(count.Step());
    EXPECT_EQ(count.Int(0), 18);
    EXPECT_EQ(count.Int(1), 0);
}

} // namespace
