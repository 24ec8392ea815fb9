#include "hud/IphoneXFixer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/ui/RectTransform.h"

void IphoneXFixer::OnEnable() {
    if (GetWorld().GetPlatform().GetPlatformKind() != engine::PlatformKind::IPhone) {
        return;
    }
    engine::Transform& t = Object().GetTransform();
    if (NeedAnchoredPos) {
        t.AnchoredPosition = engine::Vector2{vectorIphone.X, vectorIphone.Y};
        return;
    }
    // The local position counts from the parent's pivot, the anchored one from the element's anchor: the same
    // point moves by the distance between the two in the parent's rectangle.
    engine::SceneObject* parent = Object().Parent();
    if (!parent) {
        t.AnchoredPosition = engine::Vector2{vectorIphone.X, vectorIphone.Y};
        return;
    }
    const engine::Rect area = engine::RectTransform::WorldRect(*parent);
    const engine::Vector2 pivot = parent->GetTransform().Pivot;
    const engine::Vector2 anchor{(t.AnchorMin.X + t.AnchorMax.X) * 0.5f, (t.AnchorMin.Y + t.AnchorMax.Y) * 0.5f};
    t.AnchoredPosition = engine::Vector2{vectorIphone.X + (pivot.X - anchor.X) * area.Width,
                                         vectorIphone.Y + (pivot.Y - anchor.Y) * area.Height};
}
