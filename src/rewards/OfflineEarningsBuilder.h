#pragma once

namespace engine {
class SceneObject;
}

// The offline-earnings offer: its component under the canvas, always active, and the modal box it shows.
class OfflineEarningsBuilder {
public:
    static void Build(engine::SceneObject& canvas);
};
