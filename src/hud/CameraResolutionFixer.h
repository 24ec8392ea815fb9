#pragma once

#include "engine/core/Component.h"

class OrthographicCamera;

// Shows more of the world on taller screens: camera size 6 below an aspect of 1.5, 7 below 1.7, 8 below 1.9 and
// 9 from there on.
class CameraResolutionFixer : public engine::Component {
public:
    OrthographicCamera* Camera = nullptr;

    static float SizeFor(double aspect);
    void OnEnable() override;
};
