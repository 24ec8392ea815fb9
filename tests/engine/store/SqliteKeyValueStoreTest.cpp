/*
 * Runs the SQLite store against real files, so locking, write-ahead logging and crash recovery are
 * the operating system's and SQLite's own behaviour rather than mocks. Most tests stage changes,
 * flush them, then compare what the store answers with what a separate read-only connection or a
 * newly opened store finds in the file. Inner blocks end the life of one store before the same
 * file is opened again. Tests about locks and crashes fork a child that owns the store, and the
 * backup tests drive time through a clock function in the policy.
 */
#include "engine/store/SqliteKeyValueStore.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using engine::SqliteKeyValueStore;

class SqliteKeyValueStoreTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so the string must be writable and
        // holds the real folder name afterwards.
        std::string pattern = testing::TempDir() + "kvstore-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // Neither data nor deepdig exists at this point, so a first Open succeeds only if it
        // creates both levels.
        path = folder + "/data/deepdig/progress.db";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Fails the test with the store's own message but still returns null, because a gtest ASSERT
    // cannot be used in a function that returns a value. Callers therefore assert on the result
    // before they dereference it.
    std::unique_ptr<SqliteKeyValueStore> OpenOrFail() {
        std::string error;
        auto store = SqliteKeyValueStore::Open(path, error);
        EXPECT_NE(store, nullptr) << error;
        return store;
    }

    // Reads the file with a connection of its own, the way another tool would see it.
    std::string QueryText(const std::string& sql) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        // This value stays when the statement does not compile or yields no row, so a missing
        // table or key shows up as a readable mismatch. A row holding SQL NULL gives "<null>"
        // instead.
        std::string result = "<error>";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            // The text belongs to the statement and dies with sqlite3_finalize, so it is copied
            // into the string first.
            result = text ? text : "<null>";
        }
        // The statement goes before the connection, since sqlite3_close refuses to close while one
        // is still open. Finalizing a null statement after a failed prepare does nothing.
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return result;
    }

    static std::string ReadFile(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteFile(const std::string& file, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the caller goes on to open it.
        std::ofstream(file, std::ios::binary) << bytes;
    }

    std::string folder;
    std::string path;
};

// Runs `body` in a forked child and returns its exit status; a child killed by a signal gives 128 + signal.
template <class Body> int RunInChild(Body body) {
    pid_t pid = fork();
    if (pid == 0) {
        // Reported when the body throws, which keeps an exception apart from the small codes the
        // bodies return themselves.
        int code = 99;
        try {
            code = body();
        } catch (...) {
        }
        // Leaves without running destructors of outer frames or exit handlers. A plain return
        // would let the child carry on as a second copy of the test runner.
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

TEST_F(SqliteKeyValueStoreTest, CreatesFoldersAndTheDocumentedFileShape) {
    // The explicit length of 10 (3 + 1 + 6) keeps the embedded NUL and what follows it; built from
    // the bare literal the string would stop at "nul". The quotes and the DROP TABLE text would
    // break any SQL that pasted the key in instead of binding it.
    const std::string awkward = std::string("nul\0inside", 10) + " 日本語 '\"; DROP TABLE kv; --\r\n";
    {
        auto store = OpenOrFail();
        ASSERT_NE(store, nullptr);
        store->SetString("Progress+Settings+_settings", "<Settings />");
        store->SetString(awkward, awkward);
        ASSERT_TRUE(store->Flush());
        // WAL mode is recorded in the database file itself, so a foreign connection reports it
        // too.
        EXPECT_EQ(QueryText("PRAGMA journal_mode"), "wal");
    }
    // sqlite_master keeps the text of the CREATE statement, so even a change of spacing between
    // the columns fails here. The layout is treated as a contract with other readers of the file.
    EXPECT_EQ(QueryText("SELECT sql FROM sqlite_master WHERE name = 'kv'"),
              "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
    EXPECT_EQ(QueryText("SELECT value FROM kv WHERE key = 'Progress+Settings+_settings'"), "<Settings />");

    auto reopened = OpenOrFail();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetString("Progress+Settings+_settings"), "<Settings />");
    EXPECT_EQ(reopened->GetString(awkward), awkward);
}

TEST_F(SqliteKeyValueStoreTest, DeleteAllAndFlushEmptiesTheTable) {
    auto store = OpenOrFail();
    ASSERT_NE(store, nullptr);
    store->SetString("a", "1");
    store->SetString("b", "2");
    ASSERT_TRUE(store->Flush());
    ASSERT_EQ(QueryText("SELECT count(*) FROM kv"), "2");
    store->DeleteAll();
    // DeleteAll is only staged: the foreign connection must still count both rows until the next
    // Flush commits.
    EXPECT_EQ(QueryText("SELECT count(*) FROM kv"), "2") << "nothing reaches the file before the flush";
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(QueryText("SELECT count(*) FROM kv"), "0");
}

TEST_F(SqliteKeyValueStoreTest, LargeValuesRoundTrip) {
    std::string big(50 * 1024 * 1024, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) {
        // 7919 leaves 15 when divided by 26, so the letters run a, p, e, t and so on, and repeat
        // after 26 bytes. A shifted or cut value is thus noticed, which a run of one letter would
        // not reveal for a shift.
        big[i] = static_cast<char>('a' + i * 7919 % 26);
    }
    {
        auto store = OpenOrFail();
        ASSERT_NE(store, nullptr);
        store->SetString("big", big);
        ASSERT_TRUE(store->Flush()) << store->LastError();
    }
    auto store = OpenOrFail();
    ASSERT_NE(store, nullptr);
    auto read = store->GetString("big");
    ASSERT_TRUE(read.has_value());
    // Compared inside EXPECT_TRUE so that a mismatch does not print two strings of 50 MiB.
    EXPECT_TRUE(*read == big);
}

TEST_F(SqliteKeyValueStoreTest, ASecondProcessIsRefusedWhileTheFirstHoldsTheFile) {
    // Two pipes put the processes in step: the child reports on ready once its Open has returned,
    // then blocks on release, holding the store until the parent has made its own attempt.
    int ready[2];
    int release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    pid_t pid = fork();
    if (pid == 0) {
        std::string error;
        auto store = SqliteKeyValueStore::Open(path, error);
        char byte = store ? 'y' : 'n';
        (void)!write(ready[1], &byte, 1);
        (void)!read(release[0], &byte, 1);
        // _exit skips the destructor of the store, so the lock has to vanish through the end of
        // the process and not through an orderly close.
        _exit(store ? 0 : 1);
    }
    char byte = 0;
    // Blocks until the child has tried to open the file; without this wait the parent could win
    // the race and get the store itself.
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'y') << "the child could not open the store";

    std::string error;
    auto second = SqliteKeyValueStore::Open(path, error);
    EXPECT_EQ(second, nullptr);
    EXPECT_NE(error.find("in use by another Deepdig process"), std::string::npos) << error;
    EXPECT_NE(error.find(path), std::string::npos) << error;

    (void)!write(release[1], "x", 1);
    int status = 0;
    // Reaping the child proves it has ended, so the Open that follows cannot meet a lock that is
    // still held.
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    auto afterwards = SqliteKeyValueStore::Open(path, error);
    EXPECT_NE(afterwards, nullptr) << "the lock must go with the process that held it: " << error;
    for (int fd : {ready[0], ready[1], release[0], release[1]}) {
        close(fd);
    }
}

TEST_F(SqliteKeyValueStoreTest, AKilledProcessKeepsWhatItFlushedAndNothingElse) {
    // The child returns 1, 2 or 3 for the step that failed, so the status checked below tells
    // where it stopped.
    int status = RunInChild([this] {
        std::string error;
        auto store = SqliteKeyValueStore::Open(path, error);
        if (!store) {
            return 1;
        }
        store->SetString("kept", "first");
        store->SetString("replaced", "old");
        if (!store->Flush()) {
            return 2;
        }
        store->SetString("replaced", "new");
        store->SetString("also-kept", "second");
        // Deleting a key and setting it again within one batch must end with the later value, so
        // "kept" is expected to read "third".
        store->DeleteKey("kept");
        store->SetString("kept", "third");
        if (!store->Flush()) {
            return 3;
        }
        // This last batch covers a new key, an overwrite and a delete, none of which is flushed,
        // so all three must be undone by the kill.
        store->SetString("unflushed", "lost");
        store->SetString("kept", "not flushed");
        store->DeleteKey("also-kept");
        // SIGKILL cannot be caught, so no destructor gets a chance to write the staged batch. The
        // return after it is reached only if the signal did not end the process.
        raise(SIGKILL);
        return 4;
    });
    ASSERT_EQ(status, 128 + SIGKILL);

    auto store = OpenOrFail();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetString("kept"), "third");
    EXPECT_EQ(store->GetString("replaced"), "new");
    EXPECT_EQ(store->GetString("also-kept"), "second");
    EXPECT_FALSE(store->HasKey("unflushed"));
}

TEST_F(SqliteKeyValueStoreTest, AFailedFlushKeepsTheStagedChangesForTheNextOne) {
    auto store = OpenOrFail();
    ASSERT_NE(store, nullptr);
    store->SetString("a", "1");
    ASSERT_TRUE(store->Flush());

    // Another tool holding the write lock makes the flush fail for real.
    sqlite3* other = nullptr;
    // BEGIN IMMEDIATE takes SQLite's write lock straight away, without waiting for a first write,
    // so the store's flush is certain to find it taken.
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    store->SetString("a", "2");
    store->SetString("b", "3");
    EXPECT_FALSE(store->Flush());
    EXPECT_NE(store->LastError().find(path), std::string::npos) << store->LastError();
    // Reads on the store answer from the staged changes, even after the flush that should have
    // written them failed.
    EXPECT_EQ(store->GetString("a"), "2");

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(QueryText("SELECT value FROM kv WHERE key = 'a'"), "1") << "a failed flush commits nothing";

    ASSERT_TRUE(store->Flush()) << store->LastError();
    // A flush that succeeds also clears the message left by the failed one.
    EXPECT_EQ(store->LastError(), "");
    EXPECT_EQ(QueryText("SELECT value FROM kv WHERE key = 'a'"), "2");
    EXPECT_EQ(QueryText("SELECT value FROM kv WHERE key = 'b'"), "3");
}

TEST_F(SqliteKeyValueStoreTest, RefusesFilesThatAreNotAStoreAndLeavesThemAsTheyAre) {
    std::string realDatabase;
    {
        auto store = OpenOrFail();
        ASSERT_NE(store, nullptr);
        // 20000 bytes do not fit in one page of the usual size, so the file grows well past the
        // 8192 bytes required below and leaves pages to damage.
        store->SetString("k", std::string(20000, 'v'));
        ASSERT_TRUE(store->Flush());
    }
    // Read only after the store is closed: SQLite then folds the write-ahead log back into the
    // main file, and this reads nothing but the main file.
    realDatabase = ReadFile(path);
    ASSERT_GT(realDatabase.size(), 8192u);
    std::string damagedPages = realDatabase;
    // The first 4096 bytes stay intact, so the SQLite header still looks right and the damage
    // shows only when later content is examined. Overwritten offsets are 4096, 4103, 4110 and so
    // on.
    for (std::size_t i = 4096; i < damagedPages.size(); i += 7) {
        damagedPages[i] = static_cast<char>(0xA5);
    }

    struct Case {
        const char* Name;
        std::string Bytes;
    };
    // The header case needs its length of 16 because the signature includes the closing NUL. The
    // truncated case cuts 100 bytes past the middle, which never falls on a page boundary, so the
    // last page is incomplete.
    const Case cases[] = {
        {"plain text", "this is not a database, it is a shopping list\n"},
        {"xml", "<?xml version=\"1.0\"?><Game/>"},
        {"sqlite header then garbage", std::string("SQLite format 3\0", 16) + std::string(4000, '\x7f')},
        {"truncated store", realDatabase.substr(0, realDatabase.size() / 2 + 100)},
        {"damaged pages", damagedPages},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Removing the whole folder also takes away any -wal or -shm file of the previous case,
        // which SQLite might otherwise apply to the new bytes.
        std::filesystem::remove_all(std::filesystem::path(path).parent_path());
        WriteFile(path, c.Bytes);
        std::string error;
        auto store = SqliteKeyValueStore::Open(path, error);
        EXPECT_EQ(store, nullptr);
        EXPECT_NE(error.find("is not a readable Deepdig store"), std::string::npos) << error;
        EXPECT_TRUE(ReadFile(path) == c.Bytes) << "the file was changed";
        // A refused file must not gain a write-ahead log beside it, so the check has to come
        // before the switch to WAL leaves traces.
        EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
    }
}

TEST_F(SqliteKeyValueStoreTest, RefusesAFolderAndAnEmptyPath) {
    // Creates a directory at the very place where the database file is expected.
    std::filesystem::create_directories(path);
    std::string error;
    EXPECT_EQ(SqliteKeyValueStore::Open(path, error), nullptr);
    EXPECT_NE(error, "");
    EXPECT_EQ(SqliteKeyValueStore::Open("", error), nullptr);
    EXPECT_NE(error, "");
}

// A clock the test moves by hand, in seconds since 1970.
struct TestClock {
    std::int64_t Now = 1'000'000;
    // The returned function points back at this object, so the clock must outlive the stores that
    // use it and must not be moved. Later changes to Now are seen at the next call.
    std::function<std::int64_t()> Function() {
        return [this] { return Now; };
    }
};

TEST_F(SqliteKeyValueStoreTest, RollingBackupsAreWrittenWithTheirFlushAndKeptToTheirLimits) {
    TestClock clock;
    SqliteKeyValueStore::BackupPolicy policy;
    policy.Now = clock.Function();
    policy.Rolling = true;
    {
        auto store = OpenOrFail();
        ASSERT_NE(store, nullptr);
        store->SetBackupPolicy(policy);
        // One flush every minute for three hours: a backup each 5 minutes, the first of each hour kept longer.
        for (int minute = 0; minute < 180; ++minute) {
            store->SetString("minute", std::to_string(minute));
            ASSERT_TRUE(store->Flush()) << store->LastError();
            clock.Now += 60;
        }
        // The clock now stands at minute 180, when a backup would be due again. With no changes
        // staged the flush must not make one, so the newest entry below is still 175.
        EXPECT_TRUE(store->Flush()) << "nothing staged, nothing written";

        const auto backups = store->Backups();
        std::vector<std::string> seen;
        for (const auto& b : backups) {
            seen.push_back(b.Kind + "@" + store->BackupEntries(b.Id).value().at("minute"));
        }
        EXPECT_EQ(seen, (std::vector<std::string>{"recent@175", "recent@170", "recent@165", "recent@160", "recent@155",
                                                  "hourly@120", "hourly@60", "hourly@0"}));
        for (std::size_t i = 1; i < backups.size(); ++i) {
            EXPECT_GT(backups[i - 1].Id, backups[i].Id) << "newest first";
        }
        EXPECT_EQ(backups.front().MadeAt, 1'000'000 + 175 * 60);
        EXPECT_EQ(backups.front().Entries, 1u);
        // An unknown id gives an empty optional, unlike a backup that exists but has no entries.
        EXPECT_FALSE(store->BackupEntries(12345).has_value());
    }

    // The times of the last backups survive a restart: a flush soon after makes none.
    auto store = OpenOrFail();
    ASSERT_NE(store, nullptr);
    store->SetBackupPolicy(policy);
    // Moves from minute 180 back to 178, three minutes after the last backup and so within the
    // five-minute spacing. Without this step a backup would be due and the count would not stay at
    // 8.
    clock.Now -= 120;
    store->SetString("minute", "after restart");
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(store->Backups().size(), 8u);
    // A clock set back must not stop backups until it catches up.
    clock.Now -= 86400;
    store->SetString("minute", "clock set back");
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(store->Backups().front().Kind, "hourly");
    EXPECT_EQ(store->BackupEntries(store->Backups().front().Id)->at("minute"), "clock set back");
}

TEST_F(SqliteKeyValueStoreTest, ARecordKeptAsideHoldsTheEntriesFromBeforeTheFlushEvenAfterAFailedOne) {
    auto store = OpenOrFail();
    ASSERT_NE(store, nullptr);
    store->SetString("a", "old a");
    store->SetString("b", "old b");
    ASSERT_TRUE(store->Flush());
    EXPECT_TRUE(store->Backups().empty()) << "no rolling backups unless asked for";
    EXPECT_FALSE(store->KeepCommittedAside("recent")) << "the rolling kinds are the store's own";

    // Only registers the request: the copy is written by the next flush that succeeds, in the same
    // transaction as the new entries. It must hold what was committed before, not what is staged.
    ASSERT_TRUE(store->KeepCommittedAside("before-import"));
    store->DeleteAll();
    store->SetString("a", "new a");

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(store->Flush());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(QueryText("SELECT count(*) FROM backups"), "0") << "the failed flush wrote no half of it";

    ASSERT_TRUE(store->Flush()) << store->LastError();
    const auto backups = store->Backups();
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(backups[0].Kind, "before-import");
    // Both old values are here, including "b", although DeleteAll was staged and a flush had
    // failed before the copy was made.
    EXPECT_EQ(store->BackupEntries(backups[0].Id),
              (std::map<std::string, std::string>{{"a", "old a"}, {"b", "old b"}}));
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"a"});
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(store->Backups().size(), 1u) << "one request keeps one copy";
}

// Every flush writes the record as one generation: each of its keys holds the same number. A kill at any
// moment must leave the table and its newest backup equal, and every backup one whole generation.
TEST_F(SqliteKeyValueStoreTest, KilledMidFlushTheRecordAndItsBackupsStayWholeAndInStep) {
    // Stays at -1 until some round has found a record. The file is kept between rounds, so each
    // child resumes from what the killed one left.
    std::int64_t lastSeen = -1;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        pid_t pid = fork();
        if (pid == 0) {
            std::string error;
            auto store = SqliteKeyValueStore::Open(path, error);
            if (!store) {
                _exit(1);
            }
            std::int64_t generation = 0;
            if (auto stored = store->GetString("k0")) {
                // stoll stops at the first 'x', so the padding after the number does no harm.
                generation = std::stoll(*stored);
            }
            SqliteKeyValueStore::BackupPolicy policy;
            // The generation doubles as the clock, one second per flush, and a spacing of 0 makes
            // each flush due for a backup. That is why the newest backup can be compared with the
            // record itself.
            policy.Now = [&generation] { return generation; };
            policy.Rolling = true;
            policy.RecentSpacingSeconds = 0;
            store->SetBackupPolicy(policy);
            for (;;) {
                ++generation;
                for (int k = 0; k < 20; ++k) {
                    // The padding makes a generation about 10 KB, which gives the kill more chance
                    // to land in the middle of a write.
                    store->SetString("k" + std::to_string(k), std::to_string(generation) + std::string(500, 'x'));
                }
                store->Flush();
            }
        }
        // Waits from 20 ms in the first round to 97 ms in the last, so the kills hit different
        // points of the open and flush cycle.
        usleep(static_cast<useconds_t>(20'000 + round * 7'000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        // Also catches a child that could not open the file its predecessor left: it exits with 1
        // and is not signalled.
        ASSERT_TRUE(WIFSIGNALED(status));

        auto store = OpenOrFail();
        ASSERT_NE(store, nullptr);
        // Gives the shared number if there are exactly 20 entries and all carry the same one,
        // otherwise -1. "12xxx" counts as 12; one key left at 11 would make two numbers and so -1.
        auto generationOf = [](const std::map<std::string, std::string>& entries) {
            std::set<std::string> numbers;
            for (const auto& [key, value] : entries) {
                numbers.insert(value.substr(0, value.find('x')));
            }
            return numbers.size() == 1 && entries.size() == 20 ? std::stoll(*numbers.begin()) : -1;
        };
        std::map<std::string, std::string> current;
        for (const auto& key : store->Keys()) {
            current[key] = *store->GetString(key);
        }
        // An empty table is acceptable only while no round has yet seen a record; later it would
        // mean that committed data was lost.
        if (current.empty() && lastSeen < 0) {
            EXPECT_TRUE(store->Backups().empty()) << "killed before its first flush";
            continue;
        }
        const std::int64_t generation = generationOf(current);
        ASSERT_GT(generation, 0) << "the record is one whole generation";
        // Equality is allowed because a child may be killed before its first flush of the round.
        EXPECT_GE(generation, lastSeen);
        lastSeen = generation;
        const auto backups = store->Backups();
        ASSERT_FALSE(backups.empty());
        // At most 5 recent and 24 hourly backups may remain.
        EXPECT_LE(backups.size(), 5u + 24u);
        EXPECT_EQ(store->BackupEntries(backups.front().Id), current) << "the newest backup is the record";
        for (const auto& b : backups) {
            EXPECT_GT(generationOf(*store->BackupEntries(b.Id)), 0);
        }
    }
    EXPECT_GT(lastSeen, 1) << "the writer never got going";
}

// A sound store in a place that cannot take writes is the place's fault, and the message must say so rather
// than call the file foreign. Needs a small tmpfs (root); elsewhere the case is skipped.
TEST_F(SqliteKeyValueStoreTest, AFullOrReadOnlyDiskIsToldApartFromAFileThatIsNotAStore) {
    const std::string mountPoint = folder + "/small";
    std::filesystem::create_directories(mountPoint);
    if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=256k") != 0) {
        GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
    }
    // Runs on any way out of the test after the mount, failed assertions included, and before
    // TearDown deletes the folder. MNT_DETACH lets the unmount succeed even while a file there is
    // still open.
    struct Unmount {
        std::string Point;
        ~Unmount() { umount2(Point.c_str(), MNT_DETACH); }
    } unmount{mountPoint};
    const std::string file = mountPoint + "/progress.db";
    std::string error;
    {
        auto store = SqliteKeyValueStore::Open(file, error);
        ASSERT_NE(store, nullptr) << error;
        store->SetString("kept", "before the disk filled");
        ASSERT_TRUE(store->Flush());

        // Fill the disk to the last byte.
        {
            std::ofstream filler(mountPoint + "/filler", std::ios::binary);
            const std::string block(4096, 'f');
            // The stream turns false once a write fails for lack of room, which ends the loop; the
            // enclosing block then closes the file.
            while (filler.write(block.data(), block.size())) {
            }
        }
        store->SetString("kept", std::string(64 * 1024, 'n'));
        store->SetString("more", std::string(64 * 1024, 'm'));
        EXPECT_FALSE(store->Flush());
        EXPECT_NE(store->LastError().find("cannot write the save file " + file + " here: the disk is full"),
                  std::string::npos)
            << store->LastError();
        EXPECT_EQ(store->GetString("more")->size(), 64u * 1024) << "nothing staged is dropped";

        // Room again: the same changes go through on the next flush.
        std::filesystem::remove(mountPoint + "/filler");
        EXPECT_TRUE(store->Flush()) << store->LastError();
    }
    {
        // A new store has nothing staged, so this value can only come from the file.
        auto store = SqliteKeyValueStore::Open(file, error);
        ASSERT_NE(store, nullptr) << error;
        EXPECT_EQ(store->GetString("more")->size(), 64u * 1024);
    }

    // The kernel refuses a read-only remount while a file there is open for writing, so the store
    // above has to be closed by now.
    ASSERT_EQ(mount("tmpfs", mountPoint.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0) << std::strerror(errno);
    EXPECT_EQ(SqliteKeyValueStore::Open(file, error), nullptr);
    EXPECT_NE(error.find("cannot write the save file " + file + " here: the file or its folder is read-only"),
              std::string::npos)
        << error;
    EXPECT_EQ(error.find("not a"), std::string::npos) << error;
    // Here the folder is missing too, so the failure comes from creating it and must be explained
    // in the same way.
    EXPECT_EQ(SqliteKeyValueStore::Open(mountPoint + "/new/progress.db", error), nullptr);
    EXPECT_NE(error.find("read-only"), std::string::npos) << error;
}

} // namespace
