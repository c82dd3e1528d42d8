/*
 * Connects font drawing and soft-body particle drawing to the sprite table through function hooks.
 * Each hook receives a sprite index and looks it up anew on every call, so no sprite pointer is
 * kept between draws. A font draw whose index has no drawable sprite does nothing, and the
 * particle lookup answers false.
 */
#include "runner/app/sprite_users_install.h"

#include "assets/asset_tables.h"
#include "graphics/font.h"
#include "graphics/texture_handles.h"
#include "graphics/texture_page_entry.h"
#include "graphics/texture_table.h"
#include "motion/physics_particle_output.h"

namespace {

// Null covers three cases: an unknown index, an index without data and a sprite with no frames.
// Callers need only this one test before drawing.
const CSprite* DrawableSprite(int32_t sprite) {
    const CSprite* s = Sprite_Exists(sprite) ? Sprite_Data(sprite) : nullptr;
    return s != nullptr && s->m_frameCount > 0 ? s : nullptr;
}

void FontSpriteDraw(int32_t sprite, int32_t frame, float x, float y, float xScale, float yScale, float angle,
                    uint32_t colour, float alpha) {
    if (const CSprite* s = DrawableSprite(sprite)) s->Draw(frame, colour, x, y, xScale, yScale, angle, alpha);
}

void FontSpriteDrawGeneral(int32_t sprite, int32_t frame, float x, float y, float xScale, float yScale, float angle,
                           const uint32_t colours[4], float alpha) {
    // The part drawn is the whole sprite, from 0, 0 over its full width and height.
    if (const CSprite* s = DrawableSprite(sprite))
        s->DrawGeneral(frame, colours, 0.0f, 0.0f, static_cast<float>(s->m_width), static_cast<float>(s->m_height), x,
                       y, xScale, yScale, angle, alpha);
}

// A page-entry frame as the soft-body particle draws take it; runtime frames
// (no page entry) are not drawn there.
bool PhysicsParticleFrameOf(int32_t sprite, int32_t subImage, PhysicsParticleFrame* out) {
    const CSprite* s = DrawableSprite(sprite);
    // The wrap below divides the index range by the size of m_frames, not by m_frameCount, so this
    // list must be non-empty itself.
    if (s == nullptr || s->m_frames.empty()) return false;
    const int32_t n = static_cast<int32_t>(s->m_frames.size());
    const ZoTPageEntry* e = s->m_frames[static_cast<size_t>(Sprite_WrapFrame(subImage, n))];
    const TextureEntry* page = e != nullptr ? GR_Texture_Entry(e->tp) : nullptr;
    // The last way to fail comes before the first write to out, so a false answer leaves the
    // caller's record untouched.
    if (page == nullptr || page->texture == nullptr) return false;
    double uv[8];
    GR_PageEntry_GetUVs(e, uv);
    out->texture = page->texture;
    out->u0 = static_cast<float>(uv[0]);
    out->v0 = static_cast<float>(uv[1]);
    out->u1 = static_cast<float>(uv[2]);
    out->v1 = static_cast<float>(uv[3]);
    out->xOffset = e->xOffset;
    out->yOffset = e->yOffset;
    // An empty crop goes out as 1, so a 0 by 16 entry is reported as 1 by 16 and the size is never
    // zero.
    out->width = e->cropWidth != 0 ? e->cropWidth : 1;
    out->height = e->cropHeight != 0 ? e->cropHeight : 1;
    out->xOrigin = static_cast<float>(s->m_xOrigin);
    out->yOrigin = static_cast<float>(s->m_yOrigin);
    return true;
}

}  // namespace

void SpriteUsers_Install() {
    g_FontSpriteHooks.exists = Sprite_Exists;
    g_FontSpriteHooks.draw = FontSpriteDraw;
    g_FontSpriteHooks.drawGeneral = FontSpriteDrawGeneral;
    g_PhysicsParticleSpriteFrame = PhysicsParticleFrameOf;
}
