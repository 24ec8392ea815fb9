#pragma once

namespace engine {
class SceneObject;
}

// Builds the leaderboard screen under a canvas: the hidden panel "PanelLeaderboard" with its title, the close
// button "ButtonClose", the name field "PanelLeaderboardName/InputUserName" and the list "LeaderboardUI" with its
// loading, not-loaded and loaded views and the rows "LeaderboardUIItem_1" .. "LeaderboardUIItem_51".
class LeaderboardPanelBuilder {
public:
    static constexpr const char* PanelName = "PanelLeaderboard";

    // Returns the panel, hidden.
    static engine::SceneObject& Build(engine::SceneObject& canvas);
    // Shows the panel built under the canvas, on top of its siblings; false when there is none.
    static bool Open(engine::SceneObject& canvas);
};
