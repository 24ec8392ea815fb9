#include "progress/Save.h"

#include "engine/core/World.h"
#include "engine/platform/PlayerNotice.h"
#include "engine/store/KeyValueStore.h"
#include "progress/DamagedEntry.h"

namespace {

// The causes the store words after "here: ", with the keys that word them for the player. A cause the table
// lacks is shown as the store gave it.
struct Cause {
    std::string_view Store;
    std::string_view Key;
};
constexpr Cause Causes[] = {
    {"the disk is full", "save.cause.full"},
    {"the file or its folder is read-only", "save.cause.read_only"},
    {"another program holds the file", "save.cause.busy"},
    {"the disk reported an error", "save.cause.io"},
};

} // namespace

std::string Save::NoticeText(const std::string& error, const engine::PlayerNotice& notice) {
    // The player needs the cause, not the path.
    const std::string marker = " here: ";
    std::string cause;
    if (const auto at = error.find(marker); at != std::string::npos) {
        cause = error.substr(at + marker.size());
        cause = cause.substr(0, cause.find(" ("));
    }
    if (cause.empty()) {
        return notice.Word("save.failed_no_cause", "Progress not saved. Retrying...");
    }
    for (const Cause& known : Causes) {
        if (cause == known.Store) {
            cause = notice.Word(known.Key, known.Store);
            break;
        }
    }
    std::string text = notice.Word("save.failed", "Progress not saved ({0}). Retrying...");
    if (const auto at = text.find("{0}"); at != std::string::npos) {
        text.replace(at, 3, cause);
    }
    return text;
}

void Save::Update() {
    engine::World& world = GetWorld();
    // The notice is the saving's own, so it runs on the saving's frames, headless too.
    world.State<engine::PlayerNotice>().Tick(world.Time().UnscaledDeltaTime);
    timer += world.Time().DeltaTime;
    if (timer < FlushIntervalSeconds) {
        return;
    }
    timer = 0;
    engine::KeyValueStore& store = world.Store();
    const bool flushed = store.Flush();
    // A failing disk would otherwise log every second; say it once until a flush works again. Nothing staged is
    // dropped, so each later flush retries the same changes.
    auto& notice = world.State<engine::PlayerNotice>();
    if (!flushed && !lastFlushFailed) {
        world.Log(std::string(DamagedEntry::LogPrefix) + "could not write the store: " + store.LastError());
    }
    sinceNotice += FlushIntervalSeconds;
    if (!flushed && (!lastFlushFailed || sinceNotice >= NoticeRepeatSeconds)) {
        notice.Show(NoticeText(store.LastError(), notice));
        sinceNotice = 0;
    }
    if (flushed && lastFlushFailed) {
        notice.Show(notice.Word("save.saved_again", "Progress saved again."));
    }
    lastFlushFailed = !flushed;
}
