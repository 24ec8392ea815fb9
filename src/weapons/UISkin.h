#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "progress/TimedEventType.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
} // namespace engine
class PriceButton;

// One character skin of the skins panel: its look and name, its price in gems or event currency, and the buttons
// to buy or to put it on.
class UISkin : public engine::Component {
public:
    int Index = 0;
    bool IsEventSkin = false;
    std::optional<TimedEventType> EventType;
    std::string EventSkinName;
    engine::Image* Picture = nullptr;
    engine::Text* TextName = nullptr;
    PriceButton* ButtonBuy = nullptr;
    engine::Button* ButtonActivate = nullptr;
    engine::SceneObject* ObjActive = nullptr;
    engine::SceneObject* ObjPromo = nullptr;

    static UISkin& Build(engine::SceneObject& row);

    void Setup(int index);
};
