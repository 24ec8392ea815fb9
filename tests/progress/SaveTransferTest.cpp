/*
 * Checks moving a whole game out as text and back in, by string or by clipboard, against a real
 * SQLite store in a temporary folder. Exported text is an XML root with a format number and a
 * checksum around one entry for each of the two documents. An import first has to accept the text,
 * then sets the replaced game aside as a backup, commits the new documents and loads the running
 * record again. A refusal must leave the store, the backups and the running record as they were,
 * which the damaged cases compare one by one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/store/MemoryKeyValueStore.h"
#include "engine/store/SqliteKeyValueStore.h"
#include "progress/Progress.h"
#include "progress/SaveTransfer.h"
#include "support/GameWorldFixture.h"

namespace {

// The game on a real store in a folder of its own, as the program runs it.
class SaveTransferTest : public GameWorldFixture {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "deepdig-transfer-XXXXXX").string();
        // mkdtemp writes the final name over the X characters in place, so it needs a mutable
        // buffer, and the string holds the real folder name only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        std::string error;
        auto store = engine::SqliteKeyValueStore::Open(folder + "/progress.db", error);
        ASSERT_NE(store, nullptr) << error;
        // Done before a test first touches Progress, so the record is loaded from and saved to
        // this store.
        GetWorld().SetStore(std::move(store));
    }
    void TearDown() override {
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::filesystem::remove_all(folder, ec);
    }

    // Saves the running record and commits it, as a pause does.
    void Commit() {
        Progress::Save();
        // A failure here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(GetWorld().Store().Flush()) << GetWorld().Store().LastError();
    }
    std::map<std::string, std::string> StoreContents() {
        std::map<std::string, std::string> all;
        for (const auto& key : GetWorld().Store().Keys()) {
            // The keys were listed just now, so each has a value and the optional can be
            // dereferenced.
            all[key] = *GetWorld().Store().GetString(key);
        }
        return all;
    }
    std::string Export() {
        std::string text;
        std::string error;
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(SaveTransfer::ExportText(GetWorld(), text, error)) << error;
        return text;
    }

    std::string folder;
};

TEST_F(SaveTransferTest, AnExportedGameComesBackOnImportAndTheReplacedOneIsKept) {
    Progress::game().UserName = "Exported";
    Progress::game().SetLevelValue(77);
    Progress::settings().IsSound = false;
    // Nothing was committed before this, so the export has to take the values from the running
    // record.
    const std::string text = Export();

    Progress::game().UserName = "Played on";
    Progress::game().SetLevelValue(120);
    Progress::settings().IsSound = true;
    // Committed so that the game about to be replaced is in the store and can be found in the
    // backup by its name.
    Commit();

    std::string error;
    ASSERT_TRUE(SaveTransfer::ImportText(GetWorld(), text, error)) << error;
    EXPECT_EQ(Progress::game().UserName, "Exported") << "the running record is loaded again";
    EXPECT_EQ(Progress::game().LevelValue(), 77);
    EXPECT_FALSE(Progress::settings().IsSound);

    // The import is committed, and the game it replaced is one restore away.
    engine::KeyValueStore& store = GetWorld().Store();
    std::vector<engine::StoreBackup> backups = SaveTransfer::ListBackups(GetWorld());
    const auto aside =
        std::find_if(backups.begin(), backups.end(), [](const auto& b) { return b.Kind == "before-import"; });
    // Fatal on failure, since the iterator is dereferenced right after.
    ASSERT_NE(aside, backups.end());
    EXPECT_NE(store.BackupEntries(aside->Id)->at(SaveTransfer::GameKey()).find("Played on"), std::string::npos);

    ASSERT_TRUE(SaveTransfer::Restore(GetWorld(), aside->Id, error)) << error;
    EXPECT_EQ(Progress::game().UserName, "Played on");
    EXPECT_EQ(Progress::game().LevelValue(), 120);
    // The assignment invalidates the iterator found above, so it is not used from here on.
    // Restoring sets the current game aside as well, under a kind of its own.
    backups = SaveTransfer::ListBackups(GetWorld());
    EXPECT_TRUE(std::any_of(backups.begin(), backups.end(), [](const auto& b) { return b.Kind == "before-restore"; }));

    // An unknown backup is refused with its number in the message, and the running game stays.
    EXPECT_FALSE(SaveTransfer::Restore(GetWorld(), 999, error));
    EXPECT_NE(error.find("no backup 999"), std::string::npos) << error;
    EXPECT_EQ(Progress::game().UserName, "Played on");
}

TEST_F(SaveTransferTest, TheClipboardCarriesTheSameText) {
    Progress::game().UserName = "Copied";
    std::string error;
    ASSERT_TRUE(SaveTransfer::CopyToClipboard(GetWorld(), error)) << error;
    Progress::game().UserName = "Changed";
    ASSERT_TRUE(SaveTransfer::PasteFromClipboard(GetWorld(), error)) << error;
    EXPECT_EQ(Progress::game().UserName, "Copied");

    // Foreign text on the clipboard is refused, and the game pasted before remains.
    GetPlatform().SetClipboardText("hello");
    EXPECT_FALSE(SaveTransfer::PasteFromClipboard(GetWorld(), error));
    EXPECT_NE(error.find("not a Deepdig save"), std::string::npos) << error;
    EXPECT_EQ(Progress::game().UserName, "Copied");
}

// Rebuilds a text around two documents with a correct checksum, so that only the documents are at fault.
std::string WithDocuments(const std::string& settings, const std::string& game) {
    SaveTransfer::Entries documents{{SaveTransfer::SettingsKey(), settings}, {SaveTransfer::GameKey(), game}};
    pugi::xml_document document;
    pugi::xml_node root = document.append_child(SaveTransfer::RootName);
    root.append_attribute("format").set_value(1);
    // The checksum covers exactly the documents passed in, so an import gets past that check and
    // has to judge their content. pugixml copies the value, so the temporary string may go.
    root.append_attribute("checksum").set_value(SaveTransfer::Checksum(documents).c_str());
    for (const auto& [key, value] : documents) {
        pugi::xml_node entry = root.append_child("Entry");
        entry.append_attribute("key").set_value(key.c_str());
        // Set as text, so the inner document is escaped on saving and travels as a string, not as
        // nested elements.
        entry.text().set(value.c_str());
    }
    std::ostringstream out;
    document.save(out);
    return out.str();
}

std::string WithoutFirstEntry(const std::string& text) {
    pugi::xml_document document;
    document.load_string(text.c_str());
    // Removes the first child of that name and leaves the checksum attribute alone; the expected
    // message is still the one about an incomplete text.
    document.document_element().remove_child("Entry");
    std::ostringstream out;
    document.save(out);
    return out.str();
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    // Replaces the first occurrence only. If the pattern is not found the text comes back
    // unchanged; such a text would import successfully, so the case using it fails instead of
    // passing by accident.
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST_F(SaveTransferTest, ADamagedOrForeignTextIsRefusedAndChangesNothing) {
    Progress::game().UserName = "Mine";
    Commit();
    const std::string good = Export();
    std::string settings = *GetWorld().Store().GetString(SaveTransfer::SettingsKey());
    std::string game = *GetWorld().Store().GetString(SaveTransfer::GameKey());

    struct Case {
        const char* Name;
        std::string Text;
        const char* Message;
    };
    // The messages also fix the order of the checks: unknown, repeated and missing entries are
    // reported as such, although the checksum attribute was not recomputed for them. The last
    // three cases carry a correct checksum, so their refusal comes from the documents.
    const Case cases[] = {
        {"empty", "", "not a Deepdig save"},
        {"plain text", "my shopping list", "not a Deepdig save"},
        {"a bare game document", game, "not a Deepdig save"},
        {"cut short", good.substr(0, good.size() / 2), "not a Deepdig save, or it is damaged"},
        {"a newer format", Replaced(good, "format=\"1\"", "format=\"2\""), "newer version"},
        {"no format", Replaced(good, "format=\"1\"", ""), "no format number"},
        {"edited by hand", Replaced(good, "Mine", "Mien"), "do not match its checksum"},
        {"no checksum", Replaced(good, "checksum=", "x="), "do not match its checksum"},
        {"an unknown entry", Replaced(good, "Progress+Settings+_settings", "kv; DROP TABLE kv"), "does not know"},
        {"the same document twice",
         Replaced(good, "Entry key=\"Progress+Game+_game", "Entry key=\"Progress+Settings+_settings"), "twice"},
        {"one document only", WithoutFirstEntry(good), "incomplete"},
        {"a game that is not XML", WithDocuments(settings, "<Game><UserName>cut"), "Game document is damaged"},
        {"a field that cannot be read",
         WithDocuments(settings, Replaced(game, "<IsNewBalance>true", "<IsNewBalance>maybe")),
         "unreadable fields (IsNewBalance)"},
        {"settings of another game", WithDocuments("<Options><Volume>3</Volume></Options>", game),
         "Settings document is damaged"},
    };
    // Taken after the commit and the export, so a later difference can only come from an import.
    const auto before = StoreContents();
    const auto backupsBefore = SaveTransfer::ListBackups(GetWorld()).size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string error;
        EXPECT_FALSE(SaveTransfer::ImportText(GetWorld(), c.Text, error));
        EXPECT_NE(error.find(c.Message), std::string::npos) << error;
        EXPECT_EQ(StoreContents(), before);
        // An unchanged count shows that a text is refused before a backup is made for it.
        EXPECT_EQ(SaveTransfer::ListBackups(GetWorld()).size(), backupsBefore);
        EXPECT_EQ(Progress::game().UserName, "Mine");
    }
    std::string error;
    // The counterpart to the cases built by the same helper: with both documents intact its text
    // is accepted, so those refusals are not caused by how the text is put together.
    EXPECT_TRUE(SaveTransfer::ImportText(GetWorld(), WithDocuments(settings, game), error)) << error;
}

TEST_F(SaveTransferTest, AStoreWithoutBackupsRefusesToReplaceTheRecord) {
    Progress::game().UserName = "Exported";
    const std::string text = Export();
    // The text was exported from the SQLite store, but the import now meets a store that cannot
    // set the current game aside.
    GetWorld().SetStore(std::make_unique<engine::MemoryKeyValueStore>());
    std::string error;
    EXPECT_FALSE(SaveTransfer::ImportText(GetWorld(), text, error));
    EXPECT_NE(error.find("keeps no backups"), std::string::npos) << error;
    // The value is read only if the key exists, so an absent record passes without dereferencing
    // an empty optional.
    EXPECT_FALSE(GetWorld().Store().HasKey(SaveTransfer::GameKey()) &&
                 GetWorld().Store().GetString(SaveTransfer::GameKey())->find("DeepdigSave") != std::string::npos);
}

} // namespace
