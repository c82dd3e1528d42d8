// Drawing a room without layers: its legacy backgrounds, and its instances,
// legacy tiles and particle systems merged by depth (greatest first). Also
// the draw rule of one instance, which every drawing path shares.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "assets/asset_tables.h"
#include "assets/skeleton_sprites.h"
#include "graphics/d3d_mode.h"
#include "graphics/renderer_state.h"
#include "graphics/texture_draw.h"
#include "graphics/texture_table.h"
#include "graphics/vertex_batch.h"
#include "motion/particle_draw.h"
#include "room/default_draw_hook.h"
#include "room/room.h"
#include "room/room_draw.h"
#include "world/events.h"
#include "world/instance.h"
#include "world/object_kinds.h"

namespace room_draw_legacy_detail {

// Lower bound for the particle walks: a depth that is not greater than this means no particle
// system is left to draw, so the loops test with > before each use.
constexpr float kNoParticles = -100000000.0f;

// An instance marked for deletion stays linked in the active list until RemoveDeadInstances
// unlinks it, so the drawing walks have to filter it here, as they do deactivated and hidden ones.
bool InstanceDrawable(const CInstance* i) { return i->i_marked() == 0 && i->i_deactivated() == 0 && i->i_visible != 0; }

// The instance's sprite, frame chosen by floor (the default transform) or by
// truncation.
void DrawSprite(CInstance* i, bool floorFrame) {
    const CSprite* s = Sprite_Data(i->i_spriteindex());
    if (s == nullptr) return;
    if (g_DefaultDrawObserver != nullptr) g_DefaultDrawObserver(i);
    g_pDrawingInstance = i;
    // An untouched transform with white blend and full alpha takes the shorter DrawSimple call.
    // Only this branch honours floorFrame: image index -0.5 gives frame -1 by floor but 0 by
    // truncation, while 2.7 gives 2 either way.
    if (i->i_imagescalex == 1.0f && i->i_imagescaley == 1.0f && i->i_imageangle == 0.0f &&
        i->i_imageblend == 0xFFFFFF && i->i_imagealpha == 1.0f) {
        const int32_t frame = floorFrame ? static_cast<int32_t>(std::floor(i->i_imageindex()))
                                         : static_cast<int32_t>(i->i_imageindex());
        s->DrawSimple(frame, i->i_x(), i->i_y());
    } else {
        s->Draw(static_cast<int32_t>(i->i_imageindex()), i->i_imageblend, i->i_x(), i->i_y(), i->i_imagescalex,
                i->i_imagescaley, i->i_imageangle, i->i_imagealpha);
    }
    g_pDrawingInstance = nullptr;
}

void DrawInstanceWith(CInstance* i, bool floorFrame) {
    if (!InstanceDrawable(i)) return;
    // A draw event replaces the default drawing entirely. The early return keeps the sprite from
    // being drawn as well, so an object with an empty draw event shows nothing.
    if (Object_HasEvent(i->i_objindex, 8, 0)) {
        g_pDrawingInstance = i;
        Perform_Event(i, i, 8, 0);
        g_pDrawingInstance = nullptr;
        return;
    }
    DrawSprite(i, floorFrame);
}

// A background asset's image drawn tiled or in part (run-time texture or
// page entry).
void BackgroundTiled(const CBackground* b, const RoomBackground& r, const int32_t rect[4]) {
    // The run-time texture is preferred and the page entry is the fallback; with neither, nothing
    // is drawn. The rectangle arrives as edges but is passed as origin and size, so {100, 50, 420,
    // 290} becomes 100, 50, 320, 240.
    if (GR_Texture_Exists(b->m_textureId)) {
        GR_Texture_DrawTiled(b->m_textureId, r.htiled != 0, r.vtiled != 0, static_cast<uint32_t>(r.blend), 0.0f,
                             0.0f, r.x, r.y, r.xscale, r.yscale, static_cast<float>(rect[0]),
                             static_cast<float>(rect[1]), static_cast<float>(rect[2] - rect[0]),
                             static_cast<float>(rect[3] - rect[1]), r.alpha);
    } else if (b->m_pTPE != nullptr) {
        GR_Texture_DrawTiledTPE(b->m_pTPE, r.htiled != 0, r.vtiled != 0, static_cast<uint32_t>(r.blend), 0.0f, 0.0f,
                                r.x, r.y, r.xscale, r.yscale, r.alpha);
    }
}

void BackgroundPart(const CBackground* b, const LegacyTile& t) {
    const auto l = static_cast<float>(t.xo), tp = static_cast<float>(t.yo);
    const auto w = static_cast<float>(t.w), h = static_cast<float>(t.h);
    if (GR_Texture_Exists(b->m_textureId))
        GR_Texture_DrawPart(b->m_textureId, t.blend, l, tp, w, h, t.x, t.y, t.xscale, t.yscale, 0.0f, t.alpha);
    else if (b->m_pTPE != nullptr)
        GR_Texture_DrawPartTPE(b->m_pTPE, t.blend, l, tp, w, h, t.x, t.y, t.xscale, t.yscale, 0.0f, t.alpha);
}

// A negative scale makes the tile extend left or up from its position, hence the min and max. With
// x = 100, w = 16 and xscale = -2 it covers 68 to 100. The comparisons are strict, so a tile that
// just touches the rectangle's edge still counts as inside.
bool TileOutside(const LegacyTile& t, const int32_t r[4]) {
    const float w = static_cast<float>(t.w) * t.xscale, h = static_cast<float>(t.h) * t.yscale;
    return std::min(t.x, t.x + w) > static_cast<float>(r[2]) || std::min(t.y, t.y + h) > static_cast<float>(r[3]) ||
           std::max(t.x, t.x + w) < static_cast<float>(r[0]) || std::max(t.y, t.y + h) < static_cast<float>(r[1]);
}

// Depths above 11000 are capped, so 16000 is set as 11000; there is no lower limit. The cap
// affects only the renderer's depth and not the drawing order, which compares the uncapped values.
void SetDepthFor(float depth) { GR_SetDepth(std::min(depth, 11000.0f)); }

}  // namespace room_draw_legacy_detail

using namespace room_draw_legacy_detail;

void Room_DrawInstance(CInstance* instance) {
    if (instance != nullptr) DrawInstanceWith(instance, true);
}

void Room_DrawLegacyBackgrounds(CRoom* room, const int32_t rect[4], bool foreground) {
    for (RoomBackground* r : room->m_pBackgrounds) {
        if (r == nullptr || !r->visible || (r->foreground != 0) != foreground) continue;
        const CBackground* b = Background_Data(r->index);
        if (b != nullptr) BackgroundTiled(b, *r, rect);
    }
}

// A three-way merge with one cursor per source: instances backwards from the list's end, tiles
// forwards through the array, particles by the next lower depth. The result runs from greatest to
// smallest only if the instance list and the tile array are themselves sorted that way along these
// walks.
void Room_DrawDepthMerge(CRoom* room, const int32_t rect[4]) {
    CInstance* inst = room->m_pActiveLast;
    int32_t tile = 0;
    float particles = ParticleSystem_GetMaxDepth();
    auto nextLiveInstance = [&] {
        while (inst != nullptr && !InstanceDrawable(inst)) inst = inst->m_pPrev;
    };
    auto nextVisibleTile = [&] {
        while (tile < room->m_tileCount && !room->m_pTiles[tile].visible) ++tile;
    };
    for (;;) {
        nextLiveInstance();
        nextVisibleTile();
        const bool haveTile = tile < room->m_tileCount, haveParticles = particles > kNoParticles;
        if (inst == nullptr && !haveTile && !haveParticles) break;
        const LegacyTile* t = haveTile ? &room->m_pTiles[tile] : nullptr;
        enum { kInstance, kTile, kParticles } what;
        // At equal depth the instance is drawn first, then the particles, then the tile. With an
        // instance at 100, particles at 150 and a tile at 200, the particles rule out the
        // instance, the tile beats them, and the following rounds draw the particles and then the
        // instance.
        if (inst != nullptr && !(haveParticles && particles > inst->i_depth)) {
            what = (t != nullptr && t->depth > inst->i_depth) ? kTile : kInstance;
        } else if (haveParticles && (t == nullptr || particles >= t->depth)) {
            what = kParticles;
        } else {
            what = t != nullptr ? kTile : kInstance;
        }
        if (what == kInstance) {
            SetDepthFor(inst->i_depth);
            CInstance* drawn = inst;
            // The cursor moves on before the draw, because the draw event may run code that
            // unlinks this instance or changes its links.
            inst = inst->m_pPrev;
            Room_DrawInstance(drawn);
        } else if (what == kTile) {
            SetDepthFor(t->depth);
            ++tile;
            const CBackground* b = Background_Data(t->index);
            if (b != nullptr && !TileOutside(*t, rect)) BackgroundPart(b, *t);
        } else {
            SetDepthFor(particles);
            ParticleSystem_DrawAtDepth(particles);
            particles = ParticleSystem_GetNextDepth(particles);
        }
    }
    FlushVerts();
}

void Room_DrawInstancesAndParticles(CRoom* room) {
    float particles = ParticleSystem_GetMaxDepth();
    CInstance* prev = nullptr;
    for (CInstance* i = room->m_pActiveLast; i != nullptr; i = prev) {
        prev = i->m_pPrev;
        // Skipping here, before the particle loop, means a hidden instance draws no particles:
        // deeper systems wait for the next drawable instance or for the loop after the walk.
        if (!InstanceDrawable(i)) continue;
        while (particles > kNoParticles && particles > i->i_depth) {
            if (g_RendererState.mode3D) SetDepthFor(particles);
            ParticleSystem_DrawAtDepth(particles);
            particles = ParticleSystem_GetNextDepth(particles);
        }
        if (g_RendererState.mode3D) SetDepthFor(i->i_depth);
        Room_DrawInstance(i);
    }
    // Draws what is left: the systems no deeper than the last drawable instance, or all of them
    // when no instance was drawable.
    while (particles > kNoParticles) {
        if (g_RendererState.mode3D) SetDepthFor(particles);
        ParticleSystem_DrawAtDepth(particles);
        particles = ParticleSystem_GetNextDepth(particles);
    }
}

void Room_DrawInstances(CRoom* room) {
    CInstance* prev = nullptr;
    for (CInstance* i = room->m_pActiveLast; i != nullptr; i = prev) {
        prev = i->m_pPrev;
        if (!InstanceDrawable(i)) continue;
        if (g_RendererState.mode3D) SetDepthFor(i->i_depth);
        // Truncates the frame index, where Room_DrawInstance would floor it; the two differ only
        // for negative indices that are not whole.
        DrawInstanceWith(i, false);
    }
}
