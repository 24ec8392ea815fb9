#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Task.h"

namespace engine {
class InputField;
}
class LeaderboardUI;

// The player's public name on the leaderboard screen. The first time it is shown it asks the service for the
// name; typing a new one saves it in the progress record, writes it with the best level and reloads the list a
// second later.
//
// The service marks a device caught tampering by giving it a name that starts with TamperMark (set on the
// service's side by hand). Such a name locks the input, so the mark cannot be typed away; for the same reason a
// typed name that carries the mark is refused.
class PanelLeaderboardName : public engine::Component {
public:
    static constexpr std::string_view TamperMark = "[cheater]";
    // What the player may type: 16 code points of UTF-8 always fit the service's 64 bytes.
    static constexpr int MaxNameLength = 16;
    static constexpr std::size_t MaxNameBytes = 64;
    static constexpr float ReloadDelaySeconds = 1.0f;

    ::LeaderboardUI* LeaderboardUI = nullptr;
    engine::InputField* InputUserName = nullptr;

    static bool HasTamperMark(std::string_view name);
    // Empty, or nothing but white space (as typed on any keyboard, the ideographic space included).
    static bool IsBlank(std::string_view name);
    // Whether a typed name may become the player's name: not blank, no tamper mark, and nothing the service
    // refuses (longer than MaxNameBytes, or holding its row separators), which would keep every later score write
    // from landing.
    static bool IsAcceptableName(std::string_view name);

    // Shows the loaded name, or the record's name while none has been loaded, and locks or unlocks the input.
    void Refresh();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnEndEdit(const std::string& text);
    void DetachEndEdit();
    engine::Task ReloadLater();

    std::uint64_t endEditToken = 0;
    // The name request outlives a hidden panel; its answer reaches the panel only while this is alive.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
