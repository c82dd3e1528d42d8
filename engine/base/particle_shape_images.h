// The 14 built-in particle shape images (shapes 0 to 13), generated at build
// time by tools/particle_shapes: 64 x 64 "RAW " records, white, with the
// shape in the alpha channel.
#pragma once
#include <cstdint>

constexpr int kParticleShapeImageCount = 14;
constexpr int kParticleShapeImageSize = 16 + 64 * 64 * 4;
extern const uint8_t kParticleShapeImages[kParticleShapeImageCount][kParticleShapeImageSize];
