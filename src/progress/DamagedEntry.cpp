#include "progress/DamagedEntry.h"

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/time/Clock.h"

namespace {

std::string Stamp(const engine::DateTime& now) {
    return fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}", now.Year(), now.Month(), now.Day(), now.Hour(), now.Minute(),
                       now.Second());
}

// Names the unreadable fields for the log, a few at most, so that a badly damaged list stays one short line.
std::string Describe(const engine::xml::ReadReport& report) {
    std::string what = report.Parsed ? std::string("some fields are unreadable") : report.Error;
    if (!report.UnreadableFields.empty()) {
        constexpr std::size_t shown = 8;
        what += "; unreadable: ";
        for (std::size_t i = 0; i < report.UnreadableFields.size() && i < shown; ++i) {
            what += (i ? ", " : "") + report.UnreadableFields[i];
        }
        if (report.UnreadableFields.size() > shown) {
            what += fmt::format(" and {} more", report.UnreadableFields.size() - shown);
        }
    }
    return what;
}

} // namespace

std::string DamagedEntry::Keep(engine::World& world, const std::string& key, const std::string& text,
                               const engine::xml::ReadReport& report) {
    engine::KeyValueStore& store = world.Store();
    const std::string prefix = BackupPrefix(key);

    // The same damaged text met again (say, after a crash before the first save) needs no second copy.
    for (const std::string& existing : store.Keys()) {
        if (existing.compare(0, prefix.size(), prefix) == 0 && store.GetString(existing) == text) {
            world.Log(fmt::format("{}{} could not be read in full ({}); its defaults fill the gaps. The original "
                                  "text is already kept under {}",
                                  LogPrefix, key, Describe(report), existing));
            return existing;
        }
    }

    const std::string base = prefix + Stamp(world.GetClock().Now());
    std::string backup = base;
    for (int n = 2; store.HasKey(backup); ++n) {
        backup = fmt::format("{}-{}", base, n);
    }
    store.SetString(backup, text);
    world.Log(fmt::format("{}{} could not be read in full ({}); its defaults fill the gaps. The original text "
                          "is kept under {}",
                          LogPrefix, key, Describe(report), backup));
    if (!store.Flush()) {
        // Still staged: it is committed together with the save that replaces the original, never after it.
        world.Log(fmt::format("{}could not commit {} yet: {}", LogPrefix, backup, store.LastError()));
    }
    return backup;
}
