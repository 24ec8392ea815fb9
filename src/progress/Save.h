#pragma once

#include "engine/core/Component.h"
#include "engine/platform/PlayerNotice.h"

#include <string>

// Commits the store to the device once a second of game time, so that what the progress record last wrote
// reaches the disk soon after. Lives in the game scene. While flushes fail, the player sees a short notice
// (shown again every NoticeRepeatSeconds) and each flush retries everything still staged.
class Save : public engine::Component {
public:
    static constexpr float FlushIntervalSeconds = 1.0f;
    static constexpr float NoticeRepeatSeconds = 30.0f;

    // "Progress not saved (the disk is full). Retrying..." from the store's message, in the words the notice's
    // wording gives.
    static std::string NoticeText(const std::string& storeError, const engine::PlayerNotice& notice);

protected:
    void Update() override;

private:
    float timer = 0; // seconds of frame time since the last flush
    bool lastFlushFailed = false;
    float sinceNotice = 0; // seconds of flush attempts since the notice was last shown
};
