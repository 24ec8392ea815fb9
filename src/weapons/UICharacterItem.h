#pragma once

#include <string>

#include "engine/core/Component.h"
#include "weapons/Quality.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
} // namespace engine
class QualityMarker;

// One weapon of the weapon panel's list: its quality, picture, name and level, a mark when it is the one shown
// in the details, a locked look when not owned and a badge with its spare duplicates.
class UICharacterItem : public engine::Component {
public:
    std::string ID;
    Quality Tier = Quality::Common;
    engine::Button* Button = nullptr;
    QualityMarker* Marker = nullptr;
    engine::Image* Picture = nullptr;
    engine::Text* TextName = nullptr;
    engine::Text* TextLevel = nullptr;
    engine::SceneObject* ObjSelected = nullptr;
    engine::SceneObject* ObjLocked = nullptr;
    engine::SceneObject* ObjDuplicates = nullptr;
    engine::Text* TextDuplicates = nullptr;

    static UICharacterItem& Build(engine::SceneObject& row);

    // Shows the weapon `id`, marked when it is `current`.
    void Setup(const std::string& id, const std::string& current);
};
