#pragma once

#include "engine/core/Component.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
} // namespace engine
class PriceButton;

// One pickaxe skin: its picture, its name coloured by its forge level, the level, what it grants, and the buttons
// to buy it, put it on or take it to the forge.
class UISkinPickaxe : public engine::Component {
public:
    int Index = 0;
    engine::Image* Picture = nullptr;
    engine::Text* TextName = nullptr;
    engine::Text* TextLevel = nullptr;
    engine::Text* TextDescription = nullptr;
    PriceButton* ButtonBuy = nullptr;
    engine::Button* ButtonActivate = nullptr;
    engine::Button* ButtonUpgrade = nullptr;
    engine::SceneObject* ObjActive = nullptr;

    static UISkinPickaxe& Build(engine::SceneObject& row);

    void Setup(int index);
};
