/*
 * Picks one of three values by the current screen class and writes it to the element's transform.
 * Apply reads the class afresh on each call and touches only the parts whose flag is set.
 */
#include "hud/AspectRatioScaleFixer.h"

#include "engine/core/SceneObject.h"
#include "hud/ScreenFit.h"

namespace {

// Returns a reference to one of its arguments, so they must outlive the result; the component's
// fields do.
template <class V> const V& ForClass(engine::ScreenClass c, const V& normal, const V& tablet, const V& tall) {
    switch (c) {
    case engine::ScreenClass::Tablet:
        return tablet;
    case engine::ScreenClass::Tall:
        return tall;
    case engine::ScreenClass::Normal:
        break;
    }
    return normal;
}

} // namespace

void AspectRatioScaleFixer::Apply() {
    const engine::ScreenClass c = ScreenFit::Class(GetWorld());
    engine::Transform& t = Object().GetTransform();
    if (NeedChangePosition) {
        // The canvas has no depth: a local position is where the element sits from its anchor.
        const engine::Vector3& p = ForClass(c, LocalPositionNormal, LocalPositionIPad, LocalPositionIPhoneX);
        t.AnchoredPosition = engine::Vector2{p.X, p.Y};
    }
    if (NeedChangeSize) {
        const engine::Vector3& s = ForClass(c, RectSizeNormal, RectSizeIPad, RectSizeIPhoneX);
        t.LocalScale = engine::Vector2{s.X, s.Y};
    }
    // Comes last because it writes the same field as the local position: with both flags set, this
    // value wins.
    if (NeedChangeAnchoredPosition) {
        t.AnchoredPosition = ForClass(c, AnchoredPositionNormal, AnchoredPositionIPad, AnchoredPositionIPhoneX);
    }
}
