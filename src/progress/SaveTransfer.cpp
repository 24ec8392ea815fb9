/*
 * Packs the settings and game documents into one checksummed XML text, reads such a text back, and
 * brings old records back from the store's backups. Import and restore follow the same order:
 * trial-read the incoming documents, save the running game into the store, swap the store's
 * contents in Replace, then reload the live Progress from it. Checking first means a refused text
 * or backup leaves the store untouched. Saving before the swap puts the latest play into the
 * backup that Replace takes. Failures return false with the reason in `error`.
 */
#include "progress/SaveTransfer.h"

#include <pugixml.hpp>

#include <cstdio>
#include <new>
#include <sstream>

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/store/KeyValueStore.h"
#include "engine/xml/Options.h"
#include "progress/Progress.h"
#include "progress/RecordDocument.h"

namespace {} // namespace

// FNV-1a over every key and value, each ended by a zero byte: catches a text damaged or edited by hand in a
// way that still reads as XML.
std::string SaveTransfer::Checksum(const Entries& entries) {
    // The arithmetic is unsigned, so the products wrap modulo 2^64, which the hash depends on.
    std::uint64_t hash = 14695981039346656037ull;
    auto add = [&hash](const std::string& bytes) {
        for (unsigned char c : bytes) {
            hash = (hash ^ c) * 1099511628211ull;
        }
        // The XOR with zero changes nothing; the multiplication is what marks the end of the
        // string. Without it the pairs "ab", "c" and "a", "bc" would feed the same bytes and hash
        // alike.
        hash = (hash ^ 0u) * 1099511628211ull;
    };
    // The map iterates in key order, so the result doesn't depend on the order in which the
    // entries stood in a text.
    for (const auto& [key, value] : entries) {
        add(key);
        add(value);
    }
    // Sixteen digits and the terminator. Zero padding keeps the length fixed, which matters
    // because Check compares the values as strings.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

namespace {

engine::xml::Options OptionsOf(engine::World& world) {
    return {world.GetClock().LocalOffset(), &world.GetClock()};
}

// Reads the document under `key` into a throwaway Record, so a fault shows before the live
// progress is touched. A missing key counts as clean: a backup may hold just one of the documents,
// while Check makes sure beforehand that an imported text has both.
template <class Record>
bool ReadsClean(engine::World& world, const SaveTransfer::Entries& entries, const std::string& key,
                std::string& error) {
    const auto it = entries.find(key);
    if (it == entries.end()) {
        return true;
    }
    Record record{};
    const engine::xml::ReadReport report = RecordDocument::Read(it->second, record, OptionsOf(world));
    if (!report.Parsed) {
        error = "its " + std::string(Record::XmlName) + " document is damaged (" + report.Error + ")";
        return false;
    }
    // The document parsed as a whole but some values could not be read. Accepting it would lose
    // those values, so it is refused with their names, joined as "A, B".
    if (!report.UnreadableFields.empty()) {
        std::string fields;
        for (const std::string& field : report.UnreadableFields) {
            fields += (fields.empty() ? "" : ", ") + field;
        }
        error = "its " + std::string(Record::XmlName) + " document has unreadable fields (" + fields + ")";
        return false;
    }
    return true;
}

// The store's entries as they stand now, staged changes included.
SaveTransfer::Entries AllEntries(engine::KeyValueStore& store) {
    SaveTransfer::Entries entries;
    for (const std::string& key : store.Keys()) {
        if (auto value = store.GetString(key)) {
            entries[key] = std::move(*value);
        }
    }
    return entries;
}

// Brings the store up to date with the game in memory. Progress is reached through static calls
// that take no World, so the scope has to stand before HasInstance is asked. With no instance,
// what the store already holds is the record.
void SaveRunningGame(engine::World& world) {
    engine::WorldScope scope(world);
    if (Progress::HasInstance()) {
        Progress::Save();
    }
}

// The counterpart of SaveRunningGame, for use once the store has been replaced. The starting data
// is set up after the load, so that it works on the loaded fields.
void ReloadRunningGame(engine::World& world) {
    engine::WorldScope scope(world);
    if (Progress::HasInstance()) {
        Progress& progress = Progress::Instance();
        Progress::LoadAllFields(progress);
        progress.SetupStartingProgressData();
    }
}

} // namespace

std::string SaveTransfer::SettingsKey() {
    return Progress::KeyOf<Progress::Settings>("_settings");
}

std::string SaveTransfer::GameKey() {
    return Progress::KeyOf<Progress::Game>("_game");
}

// Saves the running game first because the documents are then read from the store, not from
// Progress. Both must be present; a store with only one gives no text.
bool SaveTransfer::ExportText(engine::World& world, std::string& text, std::string& error) {
    SaveRunningGame(world);
    engine::KeyValueStore& store = world.Store();
    Entries documents;
    for (const std::string& key : {SettingsKey(), GameKey()}) {
        std::optional<std::string> value = store.GetString(key);
        if (!value) {
            error = "there is no saved game to export yet";
            return false;
        }
        documents[key] = std::move(*value);
    }
    pugi::xml_document document;
    pugi::xml_node root = document.append_child(RootName);
    root.append_attribute("format").set_value(FormatVersion);
    // Hashes the documents as they are, before XML escaping. Check hashes them after parsing has
    // undone the escaping, so both sides see the same strings.
    root.append_attribute("checksum").set_value(Checksum(documents).c_str());
    for (const auto& [key, value] : documents) {
        pugi::xml_node entry = root.append_child("Entry");
        entry.append_attribute("key").set_value(key.c_str());
        // Each document is itself XML; set as text, its markup is escaped and it stays one opaque
        // string inside the entry.
        entry.text().set(value.c_str());
    }
    std::ostringstream out;
    document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    text = out.str();
    return true;
}

// Works from cheap tests to costly ones: size, XML form, format, entries, checksum, and last the
// trial read. `documents` is cleared at the start and filled only after everything has passed, so
// a failure leaves it empty.
bool SaveTransfer::Check(engine::World& world, const std::string& text, Entries& documents, std::string& error) {
    documents.clear();
    if (text.size() > MaxTextBytes) {
        error = "this is not a Deepdig save: it is far too large";
        return false;
    }
    Entries found;
    try {
        pugi::xml_document document;
        const pugi::xml_parse_result parsed =
            document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
        const pugi::xml_node root = document.document_element();
        if (!parsed || std::string(root.name()) != RootName) {
            error = parsed && root
                        ? "this is not a Deepdig save"
                        : std::string("this is not a Deepdig save, or it is damaged (") + parsed.description() + ")";
            return false;
        }
        // A missing or non-numeric attribute reads as 0 and is refused below. With FormatVersion
        // 1, a 2 is reported as newer and only 1 goes on.
        const int format = root.attribute("format").as_int(0);
        if (format > FormatVersion) {
            error = "this save was made by a newer version of Deepdig";
            return false;
        }
        if (format < 1) {
            error = "this is not a Deepdig save: it has no format number";
            return false;
        }
        for (pugi::xml_node entry : root.children("Entry")) {
            const std::string key = entry.attribute("key").value();
            if (key != SettingsKey() && key != GameKey()) {
                // The key comes from the text itself, so it is cut to 80 characters to keep the
                // message short.
                error = "this save holds an entry Deepdig does not know (" + key.substr(0, 80) + ")";
                return false;
            }
            // emplace doesn't overwrite; it reports false when the key is already there, which is
            // how a repeated entry is noticed.
            if (!found.emplace(key, entry.text().get()).second) {
                error = "this save holds " + key + " twice";
                return false;
            }
        }
        // Unknown and repeated keys have been refused above, so a count of two can only mean one
        // of each document.
        if (found.size() != 2) {
            error = "this save is incomplete: it must hold both the settings and the game";
            return false;
        }
        if (Checksum(found) != root.attribute("checksum").value()) {
            error = "this save is damaged: its contents do not match its checksum";
            return false;
        }
    } catch (const std::bad_alloc&) {
        error = "this save is too large to read";
        return false;
    }
    std::string why;
    if (!CheckDocuments(world, found, why)) {
        error = "this save is damaged: " + why;
        return false;
    }
    documents = std::move(found);
    return true;
}

// The && stops at the first faulty document, so `error` describes that one.
bool SaveTransfer::CheckDocuments(engine::World& world, const Entries& entries, std::string& error) {
    return ReadsClean<Progress::Settings>(world, entries, SettingsKey(), error) &&
           ReadsClean<Progress::Game>(world, entries, GameKey(), error);
}

bool SaveTransfer::ImportText(engine::World& world, const std::string& text, std::string& error) {
    Entries documents;
    if (!Check(world, text, documents, error)) {
        return false;
    }
    // The other entries (copies of damaged documents) stay; only the two documents are replaced.
    SaveRunningGame(world);
    // Collected after the save above, so the merged set starts from the store's newest state.
    Entries merged = AllEntries(world.Store());
    for (auto& [key, value] : documents) {
        merged[key] = std::move(value);
    }
    // On failure the live Progress is left as it is; it is reloaded only when the store really
    // holds the new record.
    if (!Replace(world, merged, "before-import", error)) {
        return false;
    }
    ReloadRunningGame(world);
    return true;
}

bool SaveTransfer::CopyToClipboard(engine::World& world, std::string& error) {
    std::string text;
    if (!ExportText(world, text, error)) {
        return false;
    }
    if (!world.GetPlatform().SetClipboardText(text)) {
        error = "the clipboard cannot be written";
        return false;
    }
    return true;
}

bool SaveTransfer::PasteFromClipboard(engine::World& world, std::string& error) {
    std::optional<std::string> text = world.GetPlatform().GetClipboardText();
    if (!text || text->empty()) {
        error = "the clipboard holds no save";
        return false;
    }
    return ImportText(world, *text, error);
}

std::vector<engine::StoreBackup> SaveTransfer::ListBackups(engine::World& world) {
    return world.Store().Backups();
}

// Unlike an import, a restore merges nothing: the backup's entries become the whole store, and
// entries missing from it go away. The backup is checked before the running game is saved, so a
// bad one costs nothing.
bool SaveTransfer::Restore(engine::World& world, std::int64_t id, std::string& error) {
    std::optional<Entries> entries = world.Store().BackupEntries(id);
    if (!entries) {
        error = "there is no backup " + std::to_string(id) + " (see --list-backups)";
        return false;
    }
    std::string why;
    if (!CheckDocuments(world, *entries, why)) {
        error = "backup " + std::to_string(id) + " cannot be restored: " + why;
        return false;
    }
    SaveRunningGame(world);
    if (!Replace(world, *entries, "before-restore", error)) {
        return false;
    }
    ReloadRunningGame(world);
    return true;
}

bool SaveTransfer::Replace(engine::World& world, const Entries& entries, const std::string& asideKind,
                           std::string& error) {
    engine::KeyValueStore& store = world.Store();
    // What is kept aside next is the committed record, so staged changes have to be committed
    // first or the backup would lack them. Nothing has been deleted yet if this fails.
    if (!store.Flush()) {
        error = "the current record cannot be saved, so nothing was replaced: " + store.LastError();
        return false;
    }
    if (!store.KeepCommittedAside(asideKind)) {
        error = "this store keeps no backups, so the current record could not be kept; nothing was replaced";
        return false;
    }
    // Taken before DeleteAll, and equal to the committed state because the flush has just
    // succeeded; the rollback below depends on both.
    const Entries before = AllEntries(store);
    store.DeleteAll();
    for (const auto& [key, value] : entries) {
        store.SetString(key, value);
    }
    // The deletion and the new values are only staged until this flush commits them together.
    if (store.Flush()) {
        return true;
    }
    error = "the record cannot be written, so nothing was replaced: " + store.LastError();
    // Put the staged state back to what is committed, so that a later flush cannot finish the half-wanted
    // replacement behind the player's back.
    store.DeleteAll();
    for (const auto& [key, value] : before) {
        store.SetString(key, value);
    }
    return false;
}
