#include "engine/ui/CanvasGroup.h"

#include <typeinfo>

#include "engine/core/SceneObject.h"

namespace engine {

namespace {

void Tell(SceneObject& node) {
    // Index loops: a listener may add components or children.
    for (std::size_t i = 0; i < node.Components().size(); ++i) {
        node.Components()[i]->OnCanvasGroupChanged();
    }
    for (std::size_t i = 0; i < node.Children().size(); ++i) {
        Tell(*node.Children()[i]);
    }
}

} // namespace

void CanvasGroup::Changed() {
    Tell(Object());
}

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
