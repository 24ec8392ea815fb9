#pragma once

#include <string>

#include "common/LinkSettings.h"
#include "online/OnlineSettings.h"
#include "rewards/SeasonalSettings.h"
#include "shop/PromoSettings.h"

namespace engine {
class World;
}

// The settings of a build: where the online services are, the write key of the leaderboard, the time server,
// the links the game opens and the promo codes. Read from a TOML file (the shipped config/deepdig.toml documents every key);
// a key left out keeps its default. The write key can also come from the environment variable
// DEEPDIG_LEADERBOARD_WRITE_KEY, which wins over the file, so that it need not be written into a file at all.
struct BuildSettings {
    static constexpr const char* WriteKeyVariable = "DEEPDIG_LEADERBOARD_WRITE_KEY";

    OnlineSettings Online;
    LinkSettings Links;
    SeasonalSettings Seasonal;
    PromoSettings Promo;
    // Frames a second the window draws at most; 30 saves battery.
    int FrameCap = 60;
    static constexpr int MinFrameCap = 10;
    static constexpr int MaxFrameCap = 240;

    // Reads TOML text; false with a message naming the place or key at fault. Unknown keys are reported in
    // `warnings` and ignored.
    static bool Parse(const std::string& text, const std::string& sourceName, BuildSettings& out, std::string& error,
                      std::string* warnings = nullptr);
    static bool Load(const std::string& path, BuildSettings& out, std::string& error, std::string* warnings = nullptr);
    // Takes the write key from the environment when it is set there.
    void ApplyEnvironment();
    // Hands the values to the World's state objects.
    void Install(engine::World& world) const;
};
