#include "progress/Save.h"

#include "engine/core/World.h"
#include "engine/platform/PlayerNotice.h"
#include "engine/store/KeyValueStore.h"
#include "progress/DamagedEntry.h"

std::string Save::NoticeText(const std::string& error) {
    // The store words the cause after "here: "; the player needs the cause, not the path.
    const std::string marker = " here: ";
    std::string cause;
    if (const auto at = error.find(marker); at != std::string::npos) {
        cause = error.substr(at + marker.size());
        cause = cause.substr(0, cause.find(" ("));
    }
    return "Progress not saved" + (cause.empty() ? std::string() : " (" + cause + ")") + ". Retrying...";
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
        notice.Show(NoticeText(store.LastError()));
        sinceNotice = 0;
    }
    if (flushed && lastFlushFailed) {
        notice.Show("Progress saved again.");
    }
    lastFlushFailed = !flushed;
}
