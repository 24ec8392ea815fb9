#include "engine/store/SqliteKeyValueStore.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using engine::SqliteKeyValueStore;

class SqliteKeyValueStoreTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = testing::TempDir() + "kvstore-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        path = folder + "/data/deepdig/progress.db";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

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
        std::string result = "<error>";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            result = text ? text : "<null>";
        }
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
        std::ofstream(file, std::ios::binary) << bytes;
    }

    std::string folder;
    std::string path;
};

// Runs `body` in a forked child and returns its exit status; a child killed by a signal gives 128 + signal.
template <class Body> int RunInChild(Body body) {
    pid_t pid = fork();
    if (pid == 0) {
        int code = 99;
        try {
            code = body();
        } catch (...) {
        }
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

TEST_F(SqliteKeyValueStoreTest, CreatesFoldersAndTheDocumentedFileShape) {
    const std::string awkward = std::string("nul\0inside", 10) + " 日本語 '\"; DROP TABLE kv; --\r\n";
    {
        auto store = OpenOrFail();
        ASSERT_NE(store, nullptr);
        store->SetString("Progress+Settings+_settings", "<Settings />");
        store->SetString(awkward, awkward);
        ASSERT_TRUE(store->Flush());
        EXPECT_EQ(QueryText("PRAGMA journal_mode"), "wal");
    }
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
    EXPECT_EQ(QueryText("SELECT count(*) FROM kv"), "2") << "nothing reaches the file before the flush";
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(QueryText("SELECT count(*) FROM kv"), "0");
}

TEST_F(SqliteKeyValueStoreTest, LargeValuesRoundTrip) {
    std::string big(50 * 1024 * 1024, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) {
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
    EXPECT_TRUE(*read == big);
}

TEST_F(SqliteKeyValueStoreTest, ASecondProcessIsRefusedWhileTheFirstHoldsTheFile) {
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
        _exit(store ? 0 : 1);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'y') << "the child could not open the store";

    std::string error;
    auto second = SqliteKeyValueStore::Open(path, error);
    EXPECT_EQ(second, nullptr);
    EXPECT_NE(error.find("in use by another Deepdig process"), std::string::npos) << error;
    EXPECT_NE(error.find(path), std::string::npos) << error;

    (void)!write(release[1], "x", 1);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    auto afterwards = SqliteKeyValueStore::Open(path, error);
    EXPECT_NE(afterwards, nullptr) << "the lock must go with the process that held it: " << error;
    for (int fd : {ready[0], ready[1], release[0], release[1]}) {
        close(fd);
    }
}

TEST_F(SqliteKeyValueStoreTest, AKilledProcessKeepsWhatItFlushedAndNothingElse) {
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
        store->DeleteKey("kept");
        store->SetString("kept", "third");
        if (!store->Flush()) {
            return 3;
        }
        store->SetString("unflushed", "lost");
        store->SetString("kept", "not flushed");
        store->DeleteKey("also-kept");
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
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    store->SetString("a", "2");
    store->SetString("b", "3");
    EXPECT_FALSE(store->Flush());
    EXPECT_NE(store->LastError().find(path), std::string::npos) << store->LastError();
    EXPECT_EQ(store->GetString("a"), "2");

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(QueryText("SELECT value FROM kv WHERE key = 'a'"), "1") << "a failed flush commits nothing";

    ASSERT_TRUE(store->Flush()) << store->LastError();
    EXPECT_EQ(store->LastError(), "");
    EXPECT_EQ(QueryText("SELECT value FROM kv WHERE key = 'a'"), "2");
    EXPECT_EQ(QueryText("SELECT value FROM kv WHERE key = 'b'"), "3");
}

TEST_F(SqliteKeyValueStoreTest, RefusesFilesThatAreNotAStoreAndLeavesThemAsTheyAre) {
    std::string realDatabase;
    {
        auto store = OpenOrFail();
        ASSERT_NE(store, nullptr);
        store->SetString("k", std::string(20000, 'v'));
        ASSERT_TRUE(store->Flush());
    }
    realDatabase = ReadFile(path);
    ASSERT_GT(realDatabase.size(), 8192u);
    std::string damagedPages = realDatabase;
    for (std::size_t i = 4096; i < damagedPages.size(); i += 7) {
        damagedPages[i] = static_cast<char>(0xA5);
    }

    struct Case {
        const char* Name;
        std::string Bytes;
    };
    const Case cases[] = {
        {"plain text", "this is not a database, it is a shopping list\n"},
        {"xml", "<?xml version=\"1.0\"?><Game/>"},
        {"sqlite header then garbage", std::string("SQLite format 3\0", 16) + std::string(4000, '\x7f')},
        {"truncated store", realDatabase.substr(0, realDatabase.size() / 2 + 100)},
        {"damaged pages", damagedPages},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove_all(std::filesystem::path(path).parent_path());
        WriteFile(path, c.Bytes);
        std::string error;
        auto store = SqliteKeyValueStore::Open(path, error);
        EXPECT_EQ(store, nullptr);
        EXPECT_NE(error.find("is not a readable Deepdig store"), std::string::npos) << error;
        EXPECT_TRUE(ReadFile(path) == c.Bytes) << "the file was changed";
        EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
    }
}

TEST_F(SqliteKeyValueStoreTest, RefusesAFolderAndAnEmptyPath) {
    std::filesystem::create_directories(path);
    std::string error;
    EXPECT_EQ(SqliteKeyValueStore::Open(path, error), nullptr);
    EXPECT_NE(error, "");
    EXPECT_EQ(SqliteKeyValueStore::Open("", error), nullptr);
    EXPECT_NE(error, "");
}

} // namespace
