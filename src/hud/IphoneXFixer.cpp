#include "hud/IphoneXFixer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"

void IphoneXFixer::OnEnable() {
    if (GetWorld().GetPlatform().GetPlatformKind() != engine::PlatformKind::IPhone) {
        return;
    }
    // Both forms place the element from its anchor on this canvas.
    Object().GetTransform().AnchoredPosition = engine::Vector2{vectorIphone.X, vectorIphone.Y};
}
