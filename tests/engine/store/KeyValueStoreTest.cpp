/*
 * Holds the in-memory and the SQLite key-value store to the same behaviour by running one set of
 * tests on both. For each test the fixture makes a fresh folder, has the StoreKind parameter make
 * a store for it, and clears both away afterwards. Sets and deletes are staged until Flush commits
 * them, and reads have to give the same answers before and after. A separate test looks at the
 * commits and the flush count that the memory store exposes.
 */
#include "engine/store/MemoryKeyValueStore.h"
#include "engine/store/SqliteKeyValueStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::KeyValueStore;

// Both stores must agree on what a read sees before and after a flush, since tests run on one and the
// player on the other.
struct StoreKind {
    std::string Name;
    std::function<std::unique_ptr<KeyValueStore>(const std::string& folder)> Make;
};

class KeyValueStoreContract : public testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        std::string pattern = testing::TempDir() + "kvcontract-XXXXXX";
        // mkdtemp replaces the X's in place, so it needs a writable buffer, and the folder's real
        // name is known after the call. A failed assertion in SetUp makes GoogleTest skip the test
        // body.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        store = GetParam().Make(folder);
        ASSERT_NE(store, nullptr);
    }
    void TearDown() override {
        // The store goes first, so that it is destroyed before the folder it was given is deleted.
        store.reset();
        std::filesystem::remove_all(folder);
    }

    std::string folder;
    std::unique_ptr<KeyValueStore> store;
};

TEST_P(KeyValueStoreContract, ReadsSeeStagedChangesBeforeAndAfterFlush) {
    store->SetString("a", "1");
    store->SetString("b", "2");
    EXPECT_TRUE(store->HasKey("a"));
    EXPECT_EQ(store->GetString("b"), "2");
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"a", "b"}));
    ASSERT_TRUE(store->Flush());

    store->SetString("a", "changed");
    // With the lines around it, this makes the next flush carry a replaced, a removed and a new
    // key together.
    store->DeleteKey("b");
    store->SetString("c", "");
    EXPECT_EQ(store->GetString("a"), "changed");
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetString("b"), std::nullopt);
    EXPECT_TRUE(store->HasKey("c")) << "an empty value is still a value";
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"a", "c"}));
    ASSERT_TRUE(store->Flush());

    EXPECT_EQ(store->GetString("a"), "changed");
    EXPECT_EQ(store->GetString("b"), std::nullopt);
    EXPECT_EQ(store->GetString("c"), "");
    EXPECT_EQ(store->GetString("never"), std::nullopt);
    EXPECT_TRUE(store->Flush()) << "flushing nothing succeeds";
}

TEST_P(KeyValueStoreContract, DeleteAllDropsCommittedAndEarlierStagedButNotLaterSets) {
    store->SetString("old", "x");
    ASSERT_TRUE(store->Flush());
    store->SetString("staged-before", "y");
    store->DeleteAll();
    // Set after the wipe but before the flush, so the commit has to keep that order: wipe first,
    // then this key.
    store->SetString("after", "z");

    EXPECT_FALSE(store->HasKey("old"));
    EXPECT_FALSE(store->HasKey("staged-before"));
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"after"}));
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"after"}));

    store->DeleteAll();
    ASSERT_TRUE(store->Flush());
    EXPECT_TRUE(store->Keys().empty());
}

TEST_P(KeyValueStoreContract, KeepsArbitraryTextExactly) {
    // The length of 10 keeps the NUL and what follows it; without it the first part would end
    // after "nul". The text serves as both key and value, so each has to come through unchanged.
    const std::string awkward = std::string("nul\0inside", 10) + " 日本語 '\"; DROP TABLE kv; --\r\n<x/>";
    store->SetString(awkward, awkward);
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(store->GetString(awkward), awkward);
}

INSTANTIATE_TEST_SUITE_P(Stores, KeyValueStoreContract,
                         testing::Values(StoreKind{"Memory",
                                                   [](const std::string&) -> std::unique_ptr<KeyValueStore> {
                                                       return std::make_unique<engine::MemoryKeyValueStore>();
                                                   }},
                                         StoreKind{"Sqlite",
                                                   [](const std::string& folder) -> std::unique_ptr<KeyValueStore> {
                                                       std::string error;
                                                       auto store = engine::SqliteKeyValueStore::Open(
                                                           folder + "/progress.db", error);
                                                       // ASSERT_EQ returns without a value and would not
                                                       // compile in this lambda. A null store is caught by
                                                       // the assertion in SetUp.
                                                       EXPECT_EQ(error, "");
                                                       return store;
                                                   }}),
                         [](const testing::TestParamInfo<StoreKind>& info) { return info.param.Name; });

TEST(MemoryKeyValueStore, CountsFlushesAndCommitsOnlyOnFlush) {
    engine::MemoryKeyValueStore store;
    store.SetString("k", "v");
    EXPECT_TRUE(store.Committed().empty());
    EXPECT_EQ(store.FlushCount(), 0u);
    ASSERT_TRUE(store.Flush());
    // Nothing is staged by now, yet this flush has to succeed and be counted too.
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(store.FlushCount(), 2u);
    EXPECT_EQ(store.Committed().at("k"), "v");
}

} // namespace
