#pragma once

namespace engine {
class SceneObject;
}

// Builds the shop panel ("PanelShop") under the canvas, hidden.
class ShopPanelBuilder {
public:
    static engine::SceneObject& Build(engine::SceneObject& canvas);
};
