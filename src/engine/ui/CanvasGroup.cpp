#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"

namespace engine {

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            if (!group || !group->Enabled()) {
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
