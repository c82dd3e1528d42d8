// Arithmetic shared by the particle step and the particle drawing.
#pragma once
#include <cstdint>

constexpr float kParticleDegToRad = 0.017453292f;
constexpr float kParticleRadToDeg = 57.295776f;

// The wiggles' triangle wave: t = k x s, folded back above 2, from -1 to 1.
inline float Particle_Wave(int32_t k, float s) {
    float t = static_cast<float>(k) * s;
    if (t > 2) t = 4 - t;
    return t - 1;
}
