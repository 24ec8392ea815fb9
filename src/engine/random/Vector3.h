/*
 * Holds three single-precision coordinates that start at zero by default.
 */
#pragma once

namespace engine {

struct Vector3 {
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;
};

} // namespace engine
