#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "online/LeaderboardData.h"

namespace engine {
class SceneObject;
class ScrollRect;
} // namespace engine
class LeaderboardUIItem;

// The leaderboard screen: the top 50 and, below them when the player is further down, the player's own row.
// Showing the screen loads the list; the load runs as a timed sequence of the screen, so hiding the screen drops
// it and the requests it is waiting for.
class LeaderboardUI : public engine::Component {
public:
    // The service sends at most this many rows; a row past them is the player's own, with its place on the board.
    static constexpr std::size_t TopCount = 50;
    // The top rows and the player's row.
    static constexpr std::size_t MinItemCount = TopCount + 1;
    // Turns per second of the loading indicator.
    static constexpr float LoaderTurnsPerSecond = 0.75f;

    engine::ScrollRect* Scroll = nullptr;
    // The row widgets in display order, at least MinItemCount of them.
    std::vector<LeaderboardUIItem*> Items;
    engine::SceneObject* ObjLoaded = nullptr;
    engine::SceneObject* ObjNotLoaded = nullptr;
    // Shown when a read failed although the network was there: the service is down or answered badly.
    engine::SceneObject* ObjLoadFailed = nullptr;
    engine::SceneObject* ObjLoader = nullptr;
    // The picture of ObjLoader that turns while it is shown; optional.
    engine::SceneObject* LoaderIcon = nullptr;

    // Starts the load again, dropping one that is still running. Does nothing while the screen is hidden. The
    // retry button of the failure view calls it.
    void Load();

    void OnEnable() override;
    void Update() override;

private:
    engine::Task LoadLeaderboard();
    // Fills the row widgets from the top list and the player's row; returns the last position of the player's row.
    std::size_t ShowRows(std::vector<LeaderboardData> rows, const LeaderboardData& player);
    void ScrollToPosition(std::size_t playerPosition);
    void RefreshLayout();
};
