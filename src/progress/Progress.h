#pragma once

#include "progress/ProgressBase.h"
#include "progress/ProgressGame.h"
#include "progress/ProgressSettings.h"

// Everything the player owns or has done: device settings and the game state, stored as two entries,
// "Progress+Settings+_settings" and "Progress+Game+_game". Reach the records with Progress::game() and
// Progress::settings(); the first use loads them and brings them up to date.
class Progress : public ProgressBase<Progress> {
public:
    using Settings = ProgressSettings;
    using Game = ProgressGame;

    static Game& game() { return Instance()._game; }
    static Settings& settings() { return Instance()._settings; }

    // Brings a loaded (or reset) record up to date: legacy values, starting weapons, the achievement list,
    // list lengths and the balance migration. Each step checks its own condition, so running it again on an
    // up-to-date record changes nothing.
    void SetupStartingProgressData() override;

    // Deletes every key of the store, commits that, and returns both records to their defaults.
    void Reset();
    // Reset, then the start-up set-up: the record of a first start.
    static void ResetProgress();

    template <class V> void StoredFields(V& v) {
        v("_settings", _settings);
        v("_game", _game);
    }

private:
    Settings _settings;
    Game _game;
};
