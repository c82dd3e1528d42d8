// Particle drawing: built-in shapes go straight into the batch as six
// vertices each, so a system of one shape needs no state change between
// particles; blending changes only when the additive setting does.
#include "motion/particle_draw.h"

#include <cmath>
#include <memory>

#include "graphics/draw_settings.h"
#include "graphics/render_state_setters.h"
#include "graphics/texture_draw.h"
#include "graphics/texture_table.h"
#include "graphics/vertex_batch.h"
#include "motion/particle_sprite_draw.h"
#include "motion/particle_maths.h"
#include "motion/particle_system.h"
#include "motion/particle_types.h"

namespace particle_draw_detail {

struct Vertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
// DrawShapeQuad passes 24 as the vertex size, so a new field here must change that number too.
static_assert(sizeof(Vertex) == 24, "the 24-byte layout");

// Both depth searches start from this value and answer it when nothing beats it, so a system at or
// below this depth is never found.
constexpr float kNoSystem = -1e9f;

// A non-null entry takes the place of the built-in texture of the same shape number.
ZoTPageEntry* g_shapeImages[PT_SHAPE_COUNT] = {};


// Packs the low 24 bits of the colour under an alpha byte. The alpha is clamped and cut rather
// than rounded: 0.5 gives 127.
uint32_t VertexColour(int32_t colour, float alpha) {
    float a = alpha * 255.0f;
    int32_t byte = a >= 255.0f ? 255 : (a > 0.0f ? static_cast<int32_t>(a) : 0);
    return (static_cast<uint32_t>(colour) & 0xFFFFFFu) | (static_cast<uint32_t>(byte) << 24);
}

// Takes half extents and an angle in degrees. With y growing downwards, a positive angle turns the
// quad counter-clockwise: at 90 degrees the corner offset (32, 0) would land at (0, -32).
void DrawShapeQuad(GPUTexture* texture, float x, float y, float hx, float hy, float angleDeg, uint32_t colour) {
    auto* v = static_cast<Vertex*>(AllocVerts(PR_TRIANGLELIST, texture, 24, 6));
    if (v == nullptr) return;
    // The centre snaps to a whole pixel towards zero, so 10.7 becomes 10 and -0.5 becomes 0.
    const float cx = std::trunc(x), cy = std::trunc(y);
    const float z = g_DrawSettings.depth;
    // Two triangles share the diagonal from top left to bottom right, so those two corners appear
    // twice. The texture coordinates below follow the same order.
    const float dx[6] = {-hx, hx, hx, hx, -hx, -hx}, dy[6] = {-hy, -hy, hy, hy, hy, -hy};
    const float u[6] = {0, 1, 1, 1, 0, 0}, w[6] = {0, 0, 1, 1, 1, 0};
    if (std::fabs(angleDeg) >= 0.0001f) {
        const float c = std::cos(angleDeg * kParticleDegToRad), s = std::sin(angleDeg * kParticleDegToRad);
        for (int k = 0; k < 6; ++k)
            v[k] = Vertex{cx + c * dx[k] + s * dy[k], cy - s * dx[k] + c * dy[k], z, colour, u[k], w[k]};
    } else {
        for (int k = 0; k < 6; ++k) v[k] = Vertex{cx + dx[k], cy + dy[k], z, colour, u[k], w[k]};
    }
}

void DrawInOrder(const CParticleSystem* s) {
    const int32_t count = static_cast<int32_t>(s->particles.size());
    // The end index is exclusive, hence -1 for the backward walk. An empty system gives equal
    // start and end both ways, so the loop does not run.
    if (s->oldToNew) ParticleSystem_DrawRange(s, 0, count, 1);
    else ParticleSystem_DrawRange(s, count - 1, -1, -1);
}

}  // namespace particle_draw_detail

using namespace particle_draw_detail;

// The loop ends only when the index equals `to`, so the distance between them must be a multiple
// of step, with the same sign.
void ParticleSystem_DrawRange(const CParticleSystem* s, int32_t from, int32_t to, int32_t step) {
    if (s == nullptr || step == 0) return;
    // Normal blending is assumed on entry; the first additive particle switches it.
    bool additive = false;
    // Each shape's texture is looked up at its first use in this call and then kept for the
    // following particles.
    GPUTexture* shapeTexture[PT_SHAPE_COUNT] = {};
    for (int32_t i = from; i != to; i += step) {
        const CParticle& p = s->particles[static_cast<size_t>(i)];
        // A particle without a lifetime ends this system's drawing.
        if (p.life <= 0) break;
        const CParticleType* t = ParticleType_Get(p.type);
        // A missing type skips this particle alone, whereas an empty sprite or a shape out of
        // range ends the whole range.
        if (t == nullptr) continue;
        // A sprite that does not exist also counts -1 frames, so the particle falls back to its
        // type's shape.
        const int32_t frames = t->sprite >= 0 ? ParticleSprite_FrameCount(t->sprite) : -1;
        const bool sprite = frames != -1;
        int32_t frame = 0;
        if (sprite) {
            if (frames <= 0) break;
            frame = p.firstFrame;
            // Stretching spreads the frames over the lifetime: age 15 of 60 with 4 frames adds 15
            // * 4 / 60 = 1. Otherwise the frame advances by one per unit of age. The 64-bit
            // product cannot overflow, and life is above zero here.
            if (t->animate) frame += t->stretch ? static_cast<int32_t>(static_cast<int64_t>(p.age) * frames / p.life) : p.age;
        } else if (t->shape < 0 || t->shape >= PT_SHAPE_COUNT) {
            break;
        }
        float angle = p.orientation;
        if (t->angRelative) angle += p.direction;
        // The wave repeats every 16 units of age, shifted by the particle's seed. The angle uses
        // twice the seed and the size below uses it once, so the two wiggles need not run in step.
        if (t->angWiggle != 0) angle += Particle_Wave((p.age + 2 * p.wiggleSeed) % 16, 0.25f) * t->angWiggle;
        float size = p.size;
        if (t->sizeWiggle != 0) size += Particle_Wave((p.age + p.wiggleSeed) % 16, 0.25f) * t->sizeWiggle;
        if (t->additive != additive) {
            additive = t->additive;
            GR_SetBlendMode(additive ? 1 : 0);
        }
        const float X = p.x + s->x, Y = p.y + s->y;
        const float xs = t->xScale * size, ys = t->yScale * size;
        if (sprite) {
            ParticleSprite_Draw(t->sprite, frame, X, Y, xs, ys, angle, static_cast<uint32_t>(p.colour), p.alpha);
        } else if (ZoTPageEntry* image = g_shapeImages[t->shape]) {
            // This call gets the angle in radians, while the sprite and quad calls take degrees.
            // The origin (32, 32) matches the half extent of 32 used for the built-in quad.
            GR_Texture_DrawExtTPE(image, static_cast<uint32_t>(p.colour), 32, 32, X, Y, xs, ys, angle * kParticleDegToRad,
                                  p.alpha);
        } else {
            GPUTexture*& texture = shapeTexture[t->shape];
            if (texture == nullptr) texture = GR_Texture_Get(Particle_ShapeTexture(t->shape));
            DrawShapeQuad(texture, X, Y, 32.0f * xs, 32.0f * ys, angle, VertexColour(p.colour, p.alpha));
        }
    }
    // Puts normal blending back for whatever is drawn next, including when the loop broke off
    // early.
    GR_SetBlendMode(0);
}

void ParticleSystem_DrawIt(int32_t id) {
    if (const CParticleSystem* s = ParticleSystem_Get(id)) DrawInOrder(s);
}

void ParticleSystem_DrawIndex(int32_t id) {
    const CParticleSystem* s = ParticleSystem_Get(id);
    if (s != nullptr && s->autoDraw) DrawInOrder(s);
}

float ParticleSystem_GetMaxDepth() {
    const ParticleSystemBrief* briefs = ParticleSystem_Briefs();
    float best = kNoSystem;
    for (int32_t id = 0; id < ParticleSystem_SlotCount(); ++id) {
        const ParticleSystemBrief& b = briefs[id];
        if (b.live && b.autoDraw && b.depth > best) best = b.depth;
    }
    return best;
}

// The strict comparison makes repeated calls step down through distinct depths: 100, 50, 50, -10
// yields 100 from GetMaxDepth, then 50, then -10, then -1e9.
float ParticleSystem_GetNextDepth(float depth) {
    const ParticleSystemBrief* briefs = ParticleSystem_Briefs();
    float best = kNoSystem;
    for (int32_t id = 0; id < ParticleSystem_SlotCount(); ++id) {
        const ParticleSystemBrief& b = briefs[id];
        if (b.live && b.autoDraw && b.depth < depth && b.depth > best) best = b.depth;
    }
    return best;
}

void ParticleSystem_DrawAtDepth(float depth) {
    // An idle system draws nothing but puts the blend mode back to normal;
    // a run of them does that once, before whatever comes next.
    const int32_t count = ParticleSystem_SlotCount();
    bool resetBlend = false;
    for (int32_t id = 0; id < count; ++id) {
        const ParticleSystemBrief& b = ParticleSystem_Briefs()[id];
        // The negated comparison also skips a system whose depth is not a number.
        if (!b.live || !b.autoDraw || !(std::fabs(b.depth - depth) < 0.01f)) continue;
        if (!b.busy) {
            resetBlend = true;
            continue;
        }
        // A reset owed by idle systems must happen before this one draws, because DrawRange
        // expects normal blending.
        if (resetBlend) GR_SetBlendMode(0);
        resetBlend = false;
        DrawInOrder(ParticleSystem_Get(id));
    }
    if (resetBlend) GR_SetBlendMode(0);
}

void Particle_FindShapeImages(ParticleImageFinder find) {
    // The order must match the shape numbers, since one index serves both this table and
    // g_shapeImages.
    static const char* const kNames[PT_SHAPE_COUNT] = {
        "pt_shape_pixel", "pt_shape_disk",      "pt_shape_square", "pt_shape_line", "pt_shape_star",
        "pt_shape_circle", "pt_shape_ring",     "pt_shape_sphere", "pt_shape_flare", "pt_shape_spark",
        "pt_shape_explosion", "pt_shape_cloud", "pt_shape_smoke",  "pt_shape_snow"};
    // A null finder clears all replacements and so brings the built-in textures back.
    for (int32_t s = 0; s < PT_SHAPE_COUNT; ++s) g_shapeImages[s] = find != nullptr ? find(kNames[s], true) : nullptr;
}

void Particle_SetShapeImage(int32_t shape, ZoTPageEntry* image) {
    if (shape >= 0 && shape < PT_SHAPE_COUNT) g_shapeImages[shape] = image;
}
