#pragma once

#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/World.h"

namespace engine {

class SceneObject;
class Graphic;

struct RaycastHit {
    SceneObject* Object = nullptr;
    Graphic* Target = nullptr;
};

// Which graphics lie under a canvas point. A graphic counts when it is enabled on an active object, is a raycast
// target, is not under a CanvasGroup that lets raycasts through, and the point is inside its rectangle and inside
// the enclosing scroll views. Rotation is not taken into account.
class UIRaycaster {
public:
    // Topmost first: the last drawn (a later sibling, a deeper child, the persistent root over the scene).
    static std::vector<RaycastHit> RaycastAll(World& world, Vector2 point);
    static SceneObject* Topmost(World& world, Vector2 point);
};

} // namespace engine
