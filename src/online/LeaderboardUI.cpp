#include "online/LeaderboardUI.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Reachability.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "online/Leaderboard.h"
#include "online/LeaderboardUIItem.h"

namespace {

void Show(engine::SceneObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

// Only the read of the player's place sends one; other reads of the same row leave it at -1.
bool HasPlace(const std::optional<LeaderboardData>& row) {
    return row.has_value() && row->Place != -1;
}

} // namespace

void LeaderboardUI::OnEnable() {
    Load();
}

void LeaderboardUI::Load() {
    if (!IsActiveAndEnabled()) {
        return;
    }
    // The requests of an earlier load run on this screen too; their answers are about to be asked for again.
    StopAllCoroutines();
    StartCoroutine(LoadLeaderboard());
}

void LeaderboardUI::Update() {
    if (LoaderIcon == nullptr || ObjLoader == nullptr || !ObjLoader->ActiveInHierarchy()) {
        return;
    }
    float& rotation = LoaderIcon->GetTransform().Rotation;
    rotation = std::fmod(rotation + 360.0f * LoaderTurnsPerSecond * GetWorld().Time().UnscaledDeltaTime, 360.0f);
}

engine::Task LeaderboardUI::LoadLeaderboard() {
    engine::World& world = GetWorld();
    Show(ObjLoadFailed, false);
    if (!world.GetReachability().IsReachable()) {
        Show(ObjLoaded, false);
        Show(ObjLoader, false);
        Show(ObjNotLoaded, true);
        co_return;
    }

    Show(ObjLoader, true);
    Show(ObjLoaded, false);
    Show(ObjNotLoaded, false);
    const std::string device = world.GetPlatform().DeviceId();
    const std::uint64_t failuresBefore = Leaderboard::Instance()->ReadFailures;
    {
        Leaderboard* client = Leaderboard::Instance();
        client->UsersData.clear();
        client->PlayerData.reset();
        client->GetTopScores(this);
        client->GetPlayerScoreAndPlace(device, this);
    }

    // Each read ends within the request timeouts; one that failed ends the wait with the failure view, whose
    // retry button loads again. An endless loader would tell the player nothing.
    // The name field's read of the same row answers without a place and may land after ours; a row without a
    // place is then asked for again, or the player's own row would be shown with no place at all.
    std::optional<LeaderboardData> seen;
    while (true) {
        Leaderboard* client = Leaderboard::Instance();
        if (HasPlace(client->PlayerData) && !client->UsersData.empty()) {
            break;
        }
        if (client->ReadFailures != failuresBefore) {
            Show(ObjLoader, false);
            Show(ObjLoadFailed, true);
            co_return;
        }
        if (client->PlayerData && !HasPlace(client->PlayerData) && client->PlayerData != seen) {
            client->GetPlayerScoreAndPlace(device, this);
        }
        seen = client->PlayerData;
        co_await engine::NextFrame();
    }
    std::vector<LeaderboardData> rows = Leaderboard::Instance()->UsersData;
    const LeaderboardData player = *Leaderboard::Instance()->PlayerData;
    Show(ObjLoaded, true);
    co_await engine::NextFrame();

    const std::size_t playerPosition = ShowRows(std::move(rows), player);
    co_await engine::NextFrame();

    ScrollToPosition(playerPosition);
    Show(ObjLoader, false);
}

std::size_t LeaderboardUI::ShowRows(std::vector<LeaderboardData> rows, const LeaderboardData& player) {
    const bool listed = std::any_of(rows.begin(), rows.end(),
                                    [&](const LeaderboardData& row) { return row.DeviceID == player.DeviceID; });
    if (!listed) {
        rows.push_back(player);
    }

    for (LeaderboardUIItem* item : Items) {
        if (item != nullptr) {
            item->Object().SetActive(false);
        }
    }

    std::size_t playerPosition = 0;
    // A service that sends more rows than there are widgets gets the rows that fit.
    const std::size_t count = std::min(rows.size(), Items.size());
    for (std::size_t p = 0; p < count; ++p) {
        LeaderboardUIItem* item = Items[p];
        if (item == nullptr) {
            continue;
        }
        const LeaderboardData& row = rows[p];
        const bool isPlayer = row.DeviceID == player.DeviceID;
        const std::int32_t place = p < TopCount ? static_cast<std::int32_t>(p + 1) : player.Place;
        item->Setup(place, row.UserName, row.Score, isPlayer);
        item->Object().SetActive(true);
        if (isPlayer) {
            playerPosition = p;
        }
    }
    return playerPosition;
}

void LeaderboardUI::RefreshLayout() {
    if (Scroll == nullptr || Scroll->Content == nullptr) {
        return;
    }
    if (auto* layout = Scroll->Content->GetComponent<engine::VerticalLayoutGroup>()) {
        layout->Rebuild();
    }
}

void LeaderboardUI::ScrollToPosition(std::size_t playerPosition) {
    if (Scroll == nullptr) {
        return;
    }
    RefreshLayout();
    Scroll->ScrollTo(1.0f - static_cast<float>(playerPosition) / static_cast<float>(TopCount));
    RefreshLayout();
}
