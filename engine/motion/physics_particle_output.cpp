// Particle data into buffers and particle quads into the vertex batch.
#include "motion/physics_particle_output.h"

#include <algorithm>
#include <cmath>

#include "data/buffer.h"
#include "graphics/draw_settings.h"
#include "graphics/vertex_batch.h"
#include "motion/physics_particle_system.h"

namespace physics_particle_output_detail {

// Sends particle state out of the simulation in two forms, as typed values in a buffer and as
// textured quads in the vertex batch. Both divide stored positions by scale to get pixels.
// PhysicsParticles_Draw and PhysicsParticles_DrawExt only work out four corner offsets and leave
// selection, colour and vertices to DrawQuads. That counts the matching particles before it
// reserves memory, so its two passes must agree on what Matches accepts.
void Put(IBuffer* buffer, int32_t type, double value) {
    RValue v = RValue_MakeReal(value);
    buffer->Write(type, &v);
}

// The category is sign-extended before the comparison, so -1 matches user data with all bits set.
// Category 0 switches the test off and so cannot select particles whose user data is 0.
bool Matches(const CPhysicsParticleSystem& s, size_t i, uint32_t typeMask, int32_t category) {
    const uint32_t flags = s.m_flags[i];
    return (flags == 0 || (flags & typeMask) != 0) &&
           (category == 0 || s.m_userData[i] == static_cast<uintptr_t>(static_cast<intptr_t>(category)));
}

// Written straight into batch memory, so the order and size of the fields are the vertex format:
// six fields of four bytes.
struct QuadVertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(QuadVertex) == 24, "the batch's textured vertex");

// The most vertices asked for at once. Whole quads make that 2730 per request, so 5000 particles
// take two, of 2730 and 2270.
constexpr int32_t kBatchVertices = 16384;

// Writes the quads of the matching particles: corner offsets cx/cy (top-left,
// top-right, bottom-right, bottom-left) around each particle; colour per
// particle unless one is given.
void DrawQuads(const CPhysicsParticleSystem& s, float scale, uint32_t typeMask, int32_t category,
               const PhysicsParticleFrame& frame, const float cx[4], const float cy[4], const uint32_t* colour) {
    // Written as a negation so that a scale that is not a number is turned away too.
    if (frame.texture == nullptr || !(scale > 0.0f)) return;
    int32_t matching = 0;
    for (size_t i = 0; i < s.m_flags.size(); ++i) matching += Matches(s, i, typeMask, category) ? 1 : 0;
    if (matching == 0) return;
    const float inv = 1.0f / scale, z = g_DrawSettings.depth;
    const float u[4] = {frame.u0, frame.u1, frame.u1, frame.u0}, v[4] = {frame.v0, frame.v0, frame.v1, frame.v1};
    // Two triangles that share the diagonal from top-left to bottom-right.
    static constexpr int kOrder[6] = {0, 1, 2, 2, 3, 0};
    size_t i = 0;
    while (matching > 0) {
        const int32_t quads = std::min(matching, kBatchVertices / 6);
        auto* out = static_cast<QuadVertex*>(AllocVerts(PR_TRIANGLELIST, frame.texture, 24, quads * 6));
        // Gives up on the remaining particles; batches already filled stay.
        if (out == nullptr) return;
        // i advances over every particle but q only over matching ones, and i carries on into the
        // next batch.
        for (int32_t q = 0; q < quads; ++i) {
            if (!Matches(s, i, typeMask, category)) continue;
            const PhysicsParticleColour& c = s.m_colour[i];
            // Red is lowest: (255, 128, 0, 255) packs to 0xFF0080FF. A given colour replaces the
            // particle's alpha as well.
            const uint32_t rgba = colour != nullptr ? *colour
                                                    : c.r | static_cast<uint32_t>(c.g) << 8 |
                                                          static_cast<uint32_t>(c.b) << 16 | static_cast<uint32_t>(c.a) << 24;
            const float px = s.m_position[i].x * inv, py = s.m_position[i].y * inv;
            for (int k = 0; k < 6; ++k) {
                const int corner = kOrder[k];
                *out++ = QuadVertex{px + cx[corner], py + cy[corner], z, rgba, u[corner], v[corner]};
            }
            ++q;
        }
        matching -= quads;
    }
}

}  // namespace physics_particle_output_detail

using namespace physics_particle_output_detail;

void PhysicsParticles_WriteData(const CPhysicsParticleSystem& s, float scale, IBuffer* buffer, uint32_t d,
                                int32_t first, int32_t last) {
    const int32_t count = s.Count();
    // An empty system fails at first >= count, while last equal to first passes and writes
    // nothing.
    if (buffer == nullptr || first < 0 || first >= count || last < first || last > count || !(scale > 0.0f)) return;
    const int32_t position = buffer->m_position;
    const float inv = 1.0f / scale;
    for (int32_t n = first; n < last; ++n) {
        const size_t i = static_cast<size_t>(n);
        // Values travel as doubles, which hold any 32-bit integer exactly.
        if (d & kParticleDataFlags) Put(buffer, BUFFER_U32, s.m_flags[i]);
        if (d & kParticleDataPosition) {
            Put(buffer, BUFFER_F32, s.m_position[i].x * inv);
            Put(buffer, BUFFER_F32, s.m_position[i].y * inv);
        }
        if (d & kParticleDataVelocity) {
            Put(buffer, BUFFER_F32, s.m_velocity[i].x * inv);
            Put(buffer, BUFFER_F32, s.m_velocity[i].y * inv);
        }
        if (d & kParticleDataColour) {
            const PhysicsParticleColour& c = s.m_colour[i];
            // Red and blue are swapped compared with DrawQuads: (255, 128, 0, 255) becomes
            // 0xFFFF8000 here.
            Put(buffer, BUFFER_U32, c.b | static_cast<uint32_t>(c.g) << 8 | static_cast<uint32_t>(c.r) << 16 |
                                        static_cast<uint32_t>(c.a) << 24);
        }
        if (d & kParticleDataCategory) Put(buffer, BUFFER_S32, static_cast<int32_t>(static_cast<intptr_t>(s.m_userData[i])));
    }
    buffer->Seek(0, position);  // from the start
}

void PhysicsParticles_Draw(const CPhysicsParticleSystem& s, float scale, uint32_t typeMask, int32_t category,
                           const PhysicsParticleFrame& f) {
    const float w = f.width != 0.0f ? f.width : 1.0f, h = f.height != 0.0f ? f.height : 1.0f;
    // With origin 16, offset 4 and width 24 the quad runs from -12 to 12 around the particle.
    const float left = f.xOffset - f.xOrigin, top = f.yOffset - f.yOrigin;
    const float cx[4] = {left, left + w, left + w, left}, cy[4] = {top, top, top + h, top + h};
    DrawQuads(s, scale, typeMask, category, f, cx, cy, nullptr);
}

void PhysicsParticles_DrawExt(const CPhysicsParticleSystem& s, float scale, uint32_t typeMask, int32_t category,
                              const PhysicsParticleFrame& f, float xScale, float yScale, float angle, uint32_t colour) {
    const float w = f.width != 0.0f ? f.width : 1.0f, h = f.height != 0.0f ? f.height : 1.0f;
    // Distances from the origin to each side, hence the minus signs on the left and top corners.
    // The same frame at xScale 2 gives 24 both ways; a negative scale mirrors the quad.
    const float l = (f.xOrigin - f.xOffset) * xScale, r = (w - (f.xOrigin - f.xOffset)) * xScale;
    const float t = (f.yOrigin - f.yOffset) * yScale, b = (h - (f.yOrigin - f.yOffset)) * yScale;
    float cx[4] = {-l, r, r, -l}, cy[4] = {-t, -t, b, b};
    if (std::fabs(angle) >= 0.001f) {
        const float c = std::cos(angle), sn = std::sin(angle);
        for (int k = 0; k < 4; ++k) {
            const float x = cx[k], y = cy[k];
            // Screen y points down, so a quarter turn takes (1, 0) to (0, -1), which is upwards.
            cx[k] = c * x + sn * y;
            cy[k] = -sn * x + c * y;
        }
    }
    DrawQuads(s, scale, typeMask, category, f, cx, cy, &colour);
}

namespace physics_particle_output_detail {
// The initial target of the hook below, so it can be called before a real lookup is installed.
bool NoFrame(int32_t, int32_t, PhysicsParticleFrame*) { return false; }
}  // namespace physics_particle_output_detail

bool (*g_PhysicsParticleSpriteFrame)(int32_t sprite, int32_t subImage, PhysicsParticleFrame* out) =
    physics_particle_output_detail::NoFrame;
