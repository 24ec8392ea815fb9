/*
 * Sets the size of the assigned camera, or else of one on its own object, when enabled. A later
 * resize has no effect until the next enabling. A limit belongs to the larger size: exactly 1.5
 * gives 7.
 */
#include "hud/CameraResolutionFixer.h"

#include "engine/core/SceneObject.h"
#include "hud/OrthographicCamera.h"
#include "hud/ScreenFit.h"

float CameraResolutionFixer::SizeFor(double aspect) {
    if (aspect < 1.5) {
        return 6.0f;
    }
    if (aspect < 1.7) {
        return 7.0f;
    }
    if (aspect < 1.9) {
        return 8.0f;
    }
    return 9.0f;
}

void CameraResolutionFixer::OnEnable() {
    OrthographicCamera* camera = Camera ? Camera : Object().GetComponent<OrthographicCamera>();
    if (camera) {
        camera->OrthographicSize = SizeFor(ScreenFit::Aspect(GetWorld()));
    }
}
