#include "progress/Save.h"

#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "progress/DamagedEntry.h"

void Save::Update() {
    engine::World& world = GetWorld();
    timer += world.Time().DeltaTime;
    if (timer < FlushIntervalSeconds) {
        return;
    }
    timer = 0;
    engine::KeyValueStore& store = world.Store();
    const bool flushed = store.Flush();
    // A failing disk would otherwise log every second; say it once until a flush works again.
    if (!flushed && !lastFlushFailed) {
        world.Log(std::string(DamagedEntry::LogPrefix) + "could not write the store: " + store.LastError());
    }
    lastFlushFailed = !flushed;
}
