// The layer walk of a room with layers: each visible layer from the greatest
// depth to the smallest, opened (depth, shader, begin script), its elements
// drawn by kind, and closed again.
#include <algorithm>
#include <cstdint>

#include "assets/asset_tables.h"
#include "gamedata/scripts.h"
#include "graphics/d3d_mode.h"
#include "graphics/draw_settings.h"
#include "graphics/graphics_backend.h"
#include "graphics/matrix_state.h"
#include "graphics/render_state.h"
#include "graphics/shader_commands.h"
#include "graphics/shader_table.h"
#include "graphics/surfaces.h"
#include "graphics/textures.h"
#include "graphics/vertex_batch.h"
#include "motion/particle_draw.h"
#include "room/layer_manager.h"
#include "room/room.h"
#include "room/room_draw.h"
#include "gamedata/general_info.h"
#include "room/tilemap_draw.h"
#include "script/value/rvalue.h"
#include "script/vm/runtime_error.h"
#include "world/instance.h"
#include "world/object_kinds.h"
#include "world/walk_hint.h"

bool g_RoomFillByClear = true;

namespace layer_draw_detail {

// Float edges of a drawn rectangle against the view rectangle.
bool OutsideRect(const int32_t r[4], float x, float y, float w, float h) {
    return std::min(x, x + w) > static_cast<float>(r[2]) || std::min(y, y + h) > static_cast<float>(r[3]) ||
           std::max(x, x + w) < static_cast<float>(r[0]) || std::max(y, y + h) < static_cast<float>(r[1]);
}

// True when a colour clear of the viewport puts exactly the pixels the strip
// below would: an opaque colour written plainly (the built-in program; no
// fog, lighting, alpha, stencil or depth test; every channel; blending off or
// the usual source-alpha blend, which gives the source for an opaque one) and
// a clear that covers the viewport alone (the scissor box is always the
// viewport; a viewport of the window's size clears the whole target, which
// must then be of that size).
bool FillIsClear(uint32_t colour) {
    if (!g_RoomFillByClear || (colour >> 24) != 255u) return false;
    using RSM = RenderStateManager;
    if (RSM::GetRenderState(RS_ZTESTENABLE) != 0 || RSM::GetRenderState(RS_FOGENABLE) != 0 ||
        RSM::GetRenderState(RS_LIGHTINGENABLE) != 0 || RSM::GetRenderState(RS_ALPHATESTENABLE) != 0 ||
        RSM::GetRenderState(RS_STENCILENABLE) != 0 || RSM::GetRenderState(RS_COLORWRITEENABLE) != 15)
        return false;
    if (RSM::GetRenderState(RS_BLENDENABLE) != 0 &&
        (RSM::GetRenderState(RS_SRCBLEND) != 5 || RSM::GetRenderState(RS_DESTBLEND) != 6 ||
         RSM::GetRenderState(RS_SEPALPHAENABLE) != 0))
        return false;
    if (Shader_Wanted() != nullptr || g_GraphicsBackEnd.quadClear) return false;
    const int32_t* v = g_GraphicsBackEnd.appliedViewport;
    const int32_t bw = g_BackBufferWidth, bh = g_BackBufferHeight;
    const bool whole = v[0] == 0 && v[1] == 0 && ((v[2] == bw && v[3] == bh) || (v[2] == bh && v[3] == bw));
    if (whole) {
        const int32_t target = GR_Surface_GetTarget(0);
        if (target >= 0 && (GR_Surface_GetWidth(target) != v[2] || GR_Surface_GetHeight(target) != v[3]))
            return false;
    }
    return true;
}

// One untextured strip over the whole target in normalised coordinates.
void FillTarget(uint32_t colour) {
    if (FillIsClear(colour)) {
        GR_Clear(colour, 0, 1, 1.0f);
        return;
    }
    float world[16], view[16], projection[16];
    const float* current = GR_Matrix_Get(MATRIX_WORLD);
    std::copy(current, current + 16, world);
    current = GR_Matrix_Get(MATRIX_VIEW);
    std::copy(current, current + 16, view);
    current = GR_Matrix_Get(MATRIX_PROJECTION);
    std::copy(current, current + 16, projection);
    static const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    GR_Matrix_Set(MATRIX_WORLD, identity);
    GR_Matrix_Set(MATRIX_VIEW, identity);
    GR_Matrix_Set(MATRIX_PROJECTION, identity);
    RenderStateManager::Push();
    RenderStateManager::SetRenderState(RS_CULLMODE, 0);
    // Vertices are drawn textured with the white texture, so the programs
    // that expect a texture show the plain colour.
    struct Vertex {
        float x, y, z;
        uint32_t colour;
        float u, v;
    };
    GPUTexture* white = Textures_DefaultTexture();
    auto* v = static_cast<Vertex*>(AllocVerts(PR_TRIANGLESTRIP, white, sizeof(Vertex), 4));
    if (v != nullptr) {
        v[0] = {-1, -1, 1, colour, 0, 0};
        v[1] = {-1, 1, 1, colour, 0, 1};
        v[2] = {1, -1, 1, colour, 1, 0};
        v[3] = {1, 1, 1, colour, 1, 1};
    }
    FlushVerts();
    GR_Matrix_Set(MATRIX_WORLD, world);
    GR_Matrix_Set(MATRIX_VIEW, view);
    GR_Matrix_Set(MATRIX_PROJECTION, projection);
    RenderStateManager::Pop();
}

}  // namespace layer_draw_detail

void Layer_RunScript(int32_t layerId, int32_t script, int32_t kind, int32_t sub) {
    if (script == -1) return;
    // Scripts run at global scope (the global instance as self and other)
    // when the game has script objects, else with the hidden layer-script
    // instance.
    CInstance* self = nullptr;
    if (!g_GeneralInfo.scriptObjects) {
        self = CLayerManager::GetScriptInstance();
        if (self == nullptr) return;
    }
    const CurrentEvent saved = g_CurrentEvent;
    g_CurrentEvent.m_object = layerId;
    g_CurrentEvent.m_type = kind;
    g_CurrentEvent.m_number = sub;
    RValue result{};
    Script_Execute(script, self, self, 0, &result, nullptr);
    RValue_Release(&result);
    g_CurrentEvent.m_object = saved.m_object;
    g_CurrentEvent.m_type = saved.m_type;
    g_CurrentEvent.m_number = saved.m_number;
}

CLayerElement* Layer_NextElement(const CLayer* layer, const CLayerElement* e, CLayerElement* next) {
    // The element that followed before the event is still on this layer:
    // the walk goes on there, wherever the event moved the current one.
    if (next == nullptr || next->m_pLayer == layer) return next;
    // The event moved the next one away: the current one's follower, when
    // the current one is still here; else the layer's walk ends.
    return e->m_pLayer == layer ? e->m_pNext : nullptr;
}

void Layer_Open(CLayer* layer, int32_t kind, int32_t sub) {
    const RoomDrawState& st = g_RoomDrawState;
    GR_SetDepth(static_cast<float>(st.forcedDepth ? st.forcedDepthValue : layer->m_depth));
    if (layer->m_shader != -1) ShaderCmd_Set(layer->m_shader);
    Layer_RunScript(layer->m_id, layer->m_beginScript, kind, sub);
}

void Layer_Close(CLayer* layer, int32_t kind, int32_t sub) {
    Layer_RunScript(layer->m_id, layer->m_endScript, kind, sub);
    if (layer->m_shader != -1) ShaderCmd_Reset();
}

void Room_DrawInstanceElement(CLayerElement* element) {
    CInstance* i = static_cast<CInstanceElement*>(element)->m_pInstance;
    if (i == nullptr || Object_Get(i->i_objindex) == nullptr) return;
    Room_DrawInstance(i);
}

void Room_DrawBackgroundElement(CRoom* room, const int32_t rect[4], CLayer* layer, CLayerElement* element) {
    const CLayerBackground* b = static_cast<CBackgroundElement*>(element)->m_pBackground;
    if (b == nullptr || !b->visible) return;
    if (Sprite_Exists(b->index)) {
        CSprite* s = Sprite_Data(b->index);
        float xs = b->xscale, ys = b->yscale;
        if (b->stretch && room != nullptr && s->m_width > 0 && s->m_height > 0) {
            xs = static_cast<float>(room->m_width) / static_cast<float>(s->m_width);
            ys = static_cast<float>(room->m_height) / static_cast<float>(s->m_height);
        }
        const int32_t ox = s->m_xOrigin, oy = s->m_yOrigin;
        s->m_xOrigin = s->m_yOrigin = 0;
        s->DrawTiled(static_cast<int32_t>(b->imageIndex), b->htiled != 0, b->vtiled != 0, b->blend, layer->m_xoffset,
                     layer->m_yoffset, xs, ys, static_cast<float>(rect[0]), static_cast<float>(rect[1]),
                     static_cast<float>(rect[2] - rect[0]), static_cast<float>(rect[3] - rect[1]), b->alpha);
        s->m_xOrigin = ox, s->m_yOrigin = oy;
        return;
    }
    const float a = b->alpha * 255.0f;
    const uint32_t alpha = a > 255.0f ? 255u : (a > 0.0f ? static_cast<uint32_t>(a) : 0u);
    layer_draw_detail::FillTarget((b->blend & 0xFFFFFFu) | (alpha << 24));
}

void Room_DrawTileListElement(const int32_t rect[4], CLayer* layer, CLayerElement* element) {
    auto* list = static_cast<CTileListElement*>(element);
    for (CTileBlock* block = list->m_blocks.First(); block != nullptr; block = block->m_pNext) {
        for (uint32_t k = 0; k < block->m_used && k < 32; ++k) {
            const LegacyTile& t = block->m_tiles[k];
            if (!t.visible || !Sprite_Exists(t.index)) continue;
            const float x = layer->m_xoffset + t.x, y = layer->m_yoffset + t.y;
            if (layer_draw_detail::OutsideRect(rect, x, y, static_cast<float>(t.w) * t.xscale,
                                               static_cast<float>(t.h) * t.yscale))
                continue;
            Sprite_Data(t.index)->DrawPart(0, t.blend, static_cast<float>(t.xo), static_cast<float>(t.yo),
                                           static_cast<float>(t.w), static_cast<float>(t.h), x, y, t.xscale,
                                           t.yscale, t.alpha);
        }
    }
}

void Room_DrawTileElement(const int32_t rect[4], CLayer* layer, CLayerElement* element) {
    const auto* t = static_cast<CTileElement*>(element);
    if (!t->m_visible || !Sprite_Exists(t->m_index)) return;
    const float x = layer->m_xoffset + t->m_x, y = layer->m_yoffset + t->m_y;
    if (layer_draw_detail::OutsideRect(rect, x, y, static_cast<float>(t->m_w) * t->m_xscale,
                                       static_cast<float>(t->m_h) * t->m_yscale))
        return;
    Sprite_Data(t->m_index)->DrawPart(0, t->m_blend, static_cast<float>(t->m_xo), static_cast<float>(t->m_yo),
                                      static_cast<float>(t->m_w), static_cast<float>(t->m_h), x, y, t->m_xscale,
                                      t->m_yscale, t->m_alpha);
}

namespace layer_draw_detail {

// What the last draw walk met, element by element and instance by instance
// (one walk over every layer): the walk loads those some steps ahead.
WalkHint g_drawElements, g_drawInstances;

void ReachAhead(WalkCursor& elements, WalkCursor& instances, const CLayerElement* e) {
    const CInstance* instance =
        e->m_type == kLayerElementInstance ? static_cast<const CInstanceElement*>(e)->m_pInstance : nullptr;
    if (const void* ahead = elements.Next(e)) __builtin_prefetch(ahead);
    if (const void* ahead = instances.Next(instance)) {
        const auto* i = static_cast<const CInstance*>(ahead);
        __builtin_prefetch(&i->Hot());
        __builtin_prefetch(&i->m_pSkeleton);
        __builtin_prefetch(&i->i_imagealpha);
    }
}

}  // namespace layer_draw_detail

void Room_DrawLayers(CRoom* room, const int32_t rect[4]) {
    if (room == nullptr) return;
    WalkCursor elements(layer_draw_detail::g_drawElements), instances(layer_draw_detail::g_drawInstances);
    for (CLayer* layer = room->m_Layers.m_pLast; layer != nullptr; layer = layer->m_pPrev) {
        if (!layer->m_visible) continue;
        Layer_Open(layer, 8, 0);
        for (CLayerElement* e = layer->m_elements.First(), *next = nullptr; e != nullptr;
             e = Layer_NextElement(layer, e, next)) {
            next = e->m_pNext;
            layer_draw_detail::ReachAhead(elements, instances, e);
            bool stop = false;
            switch (e->m_type) {
                case kLayerElementBackground: Room_DrawBackgroundElement(room, rect, layer, e); break;
                case kLayerElementInstance: {
                    const CInstance* i = static_cast<CInstanceElement*>(e)->m_pInstance;
                    if (i != nullptr && i->i_deactivated()) stop = true;
                    else Room_DrawInstanceElement(e);
                    break;
                }
                case kLayerElementTileList: Room_DrawTileListElement(rect, layer, e); break;
                case kLayerElementSprite: {
                    const auto* s = static_cast<CSpriteElement*>(e);
                    if (Sprite_Exists(s->m_spriteIndex))
                        Sprite_Data(s->m_spriteIndex)
                            ->Draw(static_cast<int32_t>(s->m_imageIndex), s->m_imageBlend,
                                   layer->m_xoffset + s->m_x, layer->m_yoffset + s->m_y, s->m_imageScaleX,
                                   s->m_imageScaleY, s->m_imageAngle, s->m_imageAlpha);
                    break;
                }
                case kLayerElementTilemap:
                    Tilemap_Draw(rect, layer, static_cast<CTilemapElement*>(e), 0.0f, 0.0f, GR_GetDepth());
                    break;
                case kLayerElementParticleSystem:
                    ParticleSystem_DrawIndex(static_cast<CParticleSystemElement*>(e)->m_systemID);
                    break;
                case kLayerElementTile: Room_DrawTileElement(rect, layer, e); break;
                default: break;
            }
            if (stop) break;
        }
        Layer_Close(layer, 8, 0);
    }
    FlushVerts();
}
