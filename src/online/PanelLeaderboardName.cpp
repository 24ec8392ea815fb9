/*
 * Shows the player's name from one of two copies, the one loaded from the service or the one in
 * the progress record, the loaded one first. Refresh fills the input, locks it or hooks up the
 * end-of-edit handler; it runs whenever the panel is enabled and again when the name request
 * answers. An accepted edit changes both copies, then saves the score, then reloads the list after
 * a delay.
 */
#include "online/PanelLeaderboardName.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Utf8.h"
#include "online/Leaderboard.h"
#include "online/LeaderboardProtocol.h"
#include "online/LeaderboardUI.h"
#include "progress/Progress.h"

namespace {

// White space as the common keyboards and input methods type it.
bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

} // namespace

bool PanelLeaderboardName::HasTamperMark(std::string_view name) {
    return name.substr(0, TamperMark.size()) == TamperMark;
}

bool PanelLeaderboardName::IsBlank(std::string_view name) {
    std::size_t pos = 0;
    // Next moves pos past the code point it returns, which is what ends the loop. An empty name
    // never enters it and counts as blank.
    while (pos < name.size()) {
        if (!IsWhiteSpace(engine::Utf8::Next(name, pos))) {
            return false;
        }
    }
    return true;
}

bool PanelLeaderboardName::IsAcceptableName(std::string_view name) {
    return name.size() <= MaxNameBytes && !IsBlank(name) && !HasTamperMark(name) &&
           !Contains(name, LeaderboardProtocol::Delim) && !Contains(name, LeaderboardProtocol::Endl);
}

void PanelLeaderboardName::Awake() {
    // The answer may come after the panel is destroyed, so the guard is tested before anything of
    // the panel is touched. A hidden panel skips the refresh because OnEnable does it at the next
    // showing.
    std::weak_ptr<bool> guard = alive;
    Leaderboard::Instance()->LoadNickName([this, guard](const std::string&) {
        if (guard.lock() && IsActiveAndEnabled()) {
            Refresh();
        }
    });
}

void PanelLeaderboardName::OnEnable() {
    Refresh();
}

void PanelLeaderboardName::OnDisable() {
    // A name still being typed when the panel closes is taken as entered, before the handler goes.
    if (InputUserName != nullptr && InputUserName->IsFocused()) {
        InputUserName->DeactivateInputField();
    }
    DetachEndEdit();
}

void PanelLeaderboardName::DetachEndEdit() {
    if (InputUserName != nullptr && endEditToken != 0) {
        InputUserName->RemoveOnEndEdit(endEditToken);
    }
    endEditToken = 0;
}

void PanelLeaderboardName::Refresh() {
    if (InputUserName == nullptr) {
        return;
    }
    const std::string& loaded = Leaderboard::LoadedNickName();
    const bool hasLoaded = loaded != Leaderboard::EmptyNickName;
    const std::string& shown = hasLoaded ? loaded : Progress::game().UserName;
    // A longer name that came from elsewhere is shown whole: cutting it would rename the player on the next edit.
    InputUserName->CharacterLimit = std::max(MaxNameLength, static_cast<int>(engine::Utf8::CodePointCount(shown)));
    InputUserName->SetTextWithoutNotify(shown);
    // Removing the old handler first keeps one handler however often this runs; otherwise a single
    // edit would be saved several times. A locked name gets none back.
    DetachEndEdit();
    if (hasLoaded && HasTamperMark(loaded)) {
        InputUserName->DeactivateInputField();
        InputUserName->Interactable = false;
        return;
    }
    InputUserName->Interactable = true;
    endEditToken = InputUserName->AddOnEndEdit([this](const std::string& text) { OnEndEdit(text); });
}

void PanelLeaderboardName::OnEndEdit(const std::string& text) {
    if (!IsAcceptableName(text)) {
        InputUserName->SetTextWithoutNotify(Progress::game().UserName);
        return;
    }
    // The loaded copy must change too: Refresh prefers it, so the old name would come back at the
    // next showing.
    Leaderboard::LoadedNickName() = text;
    Progress::game().UserName = text;
    Leaderboard::Instance()->SaveUserScore();
    StartCoroutine(ReloadLater());
}

engine::Task PanelLeaderboardName::ReloadLater() {
    co_await engine::WaitSecondsUnscaled(ReloadDelaySeconds);
    if (LeaderboardUI != nullptr) {
        LeaderboardUI->Load();
    }
}
