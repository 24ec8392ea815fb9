#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"

namespace engine {
class World;
}

// Moving the progress record between devices and back in time: one portable text with both documents, and
// the backups the store keeps. Every way in checks what it is given before it replaces anything, and keeps
// the record it replaces as a backup, so that no import or restore can lose a game.
//
// After an import or a restore the World's progress record is loaded again from the store; a running game
// scene then has to be started again (as after an evacuation) to show it.
class SaveTransfer {
public:
    static constexpr const char* RootName = "DeepdigSave";
    static constexpr int FormatVersion = 1;
    // Far larger than any real record; a bigger file is refused unread.
    static constexpr std::size_t MaxTextBytes = 16u * 1024 * 1024;

    using Entries = std::map<std::string, std::string>;

    // The record as it stands (the running game's included) as one text; false with `error` when there is no
    // saved game yet.
    static bool ExportText(engine::World& world, std::string& text, std::string& error);
    // Checks `text` and makes it the record, keeping the current one as a "before-import" backup. A damaged or
    // foreign text is refused with `error` and nothing changes.
    static bool ImportText(engine::World& world, const std::string& text, std::string& error);
    // The two documents of a text made by ExportText, once they have passed every check.
    static bool Check(engine::World& world, const std::string& text, Entries& documents, std::string& error);

    // The same through the system clipboard, for the settings panel.
    static bool CopyToClipboard(engine::World& world, std::string& error);
    static bool PasteFromClipboard(engine::World& world, std::string& error);

    // Newest first.
    static std::vector<engine::StoreBackup> ListBackups(engine::World& world);
    // Makes backup `id` the record, keeping the current one as a "before-restore" backup first.
    static bool Restore(engine::World& world, std::int64_t id, std::string& error);

    // The check value a text carries over its documents (FNV-1a, 16 hex digits).
    static std::string Checksum(const Entries& documents);

    static std::string SettingsKey();
    static std::string GameKey();

private:
    // Checks that each progress document among `entries` reads without a fault.
    static bool CheckDocuments(engine::World& world, const Entries& entries, std::string& error);
    // Commits what is staged, then replaces the whole store with `entries` in one transaction that also keeps
    // the old record as a backup of `asideKind`.
    static bool Replace(engine::World& world, const Entries& entries, const std::string& asideKind, std::string& error);
};
