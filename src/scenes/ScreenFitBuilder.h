#pragma once

namespace engine {
class SceneObject;
}

// Puts the screen-fitting components on the built game scene: the camera and the canvas follow the screen's
// shape, pictures that belong with a button grey with it while it cannot be used, and the portal turns and
// breathes. Done from the scene, over what the panels built, as the panels' subsystems know nothing of the main
// screen's components.
class ScreenFitBuilder {
public:
    static constexpr float PortalTurn = 12.0f; // degrees per second
    static constexpr float GlowTurn = -20.0f;
    static constexpr float GlowBreath = 1.5f; // radians per second
    // The portal panel's body on a tablet: its lowest buttons and the second row of ten cards reach 1146 reference
    // pixels down, and a tablet's feature panel leaves 892 for the body.
    static constexpr float TabletPortalScale = 0.76f;

    static void Build(engine::SceneObject& root, engine::SceneObject& canvas);
};
