#include "engine/ui/CanvasGroup.h"

#include <typeinfo>

#include "engine/core/SceneObject.h"

namespace engine {

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            // An exact type test is far cheaper than dynamic_cast, and buttons ask this every frame.
            if (typeid(*c) != typeid(CanvasGroup)) {
                continue;
            }
            auto* group = static_cast<const CanvasGroup*>(c.get());
            if (!group->Enabled()) {
                continue;
            }
            if (!group->Interactable) {
                return false;
            }
            if (group->IgnoreParentGroups) {
                return true;
            }
        }
    }
    return true;
}

} // namespace engine
