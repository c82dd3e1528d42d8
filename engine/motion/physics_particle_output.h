// What leaves the soft-body particle layer: particle data written into a
// binary buffer, and particles drawn as textured quads into the vertex batch.
#pragma once
#include <cstdint>

class CPhysicsParticleSystem;
class IBuffer;
struct GPUTexture;

// Bits of the data flags: which values each particle writes, in this order.
enum PhysicsParticleData : uint32_t {
    kParticleDataFlags = 1,      // u32
    kParticleDataPosition = 2,   // f32 x, y in pixels
    kParticleDataVelocity = 4,   // f32 x, y in pixels
    kParticleDataColour = 8,     // u32 blue | green << 8 | red << 16 | alpha << 24
    kParticleDataCategory = 16,  // s32
};

// Particles first .. last-1 into the buffer at its position, which is then
// put back where it was. Nothing unless 0 <= first < count and first <= last <= count.
void PhysicsParticles_WriteData(const CPhysicsParticleSystem& system, float scale, IBuffer* buffer, uint32_t dataFlags,
                                int32_t first, int32_t last);

// One sprite frame as the draws need it (pixels; texture coordinates 0..1).
struct PhysicsParticleFrame {
    GPUTexture* texture = nullptr;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    float xOffset = 0, yOffset = 0;  // of the target rectangle in the frame
    float width = 1, height = 1;     // target size (0 counts as 1)
    float xOrigin = 0, yOrigin = 0;  // of the sprite
};

// A particle is drawn when its flags are 0 or share a bit with the type mask,
// and the category is 0 or its user data. Each in its own colour.
void PhysicsParticles_Draw(const CPhysicsParticleSystem& system, float scale, uint32_t typeMask, int32_t category,
                           const PhysicsParticleFrame& frame);
// Scaled and turned (angle in radians, counter-clockwise on the screen), all
// in one colour (red lowest, alpha in the top byte).
void PhysicsParticles_DrawExt(const CPhysicsParticleSystem& system, float scale, uint32_t typeMask, int32_t category,
                              const PhysicsParticleFrame& frame, float xScale, float yScale, float angle,
                              uint32_t colour);

// The frame of a sprite for the particle draws; false when the sprite or its
// frame has no texture. Sprites keep no frame table yet: until the assets
// layer fills this, the draw built-ins draw nothing.
extern bool (*g_PhysicsParticleSpriteFrame)(int32_t sprite, int32_t subImage, PhysicsParticleFrame* out);
