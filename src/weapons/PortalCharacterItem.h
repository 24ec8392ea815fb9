#pragma once

#include <string>

#include "engine/core/Component.h"
#include "weapons/Quality.h"

namespace engine {
class Image;
class SceneObject;
class Text;
} // namespace engine
class QualityMarker;

// One card of a portal reveal: the drawn weapon's picture, name and quality, and a mark for a duplicate.
class PortalCharacterItem : public engine::Component {
public:
    Quality Tier = Quality::Common;
    std::string ID;
    engine::Text* TextName = nullptr;
    QualityMarker* Marker = nullptr;
    engine::SceneObject* ObjDuplicate = nullptr;
    engine::Image* Avatar = nullptr;
    // Where the card rests once it has flown out.
    float HomeX = 0.0f;
    float HomeY = 0.0f;

    static PortalCharacterItem& Build(engine::SceneObject& parent, const std::string& name, float x, float y, float w,
                                      float h);

    void Setup(Quality quality, const std::string& id);
    void SetDuplicate(bool on);
};
