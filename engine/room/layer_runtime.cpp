// The per-step layer update, the legacy background scroll, and the layer
// runtime of a starting and an ending room.
#include "room/layer_runtime.h"

#include <cmath>

#include "assets/asset_tables.h"
#include "gamedata/general_info.h"
#include "room/layer_manager.h"
#include "room/room.h"
#include "room/tilemap_draw.h"
#include "world/game_state.h"
#include "world/instance.h"

namespace layer_runtime_detail {

bool Animates(const CLayerElement* e) {
    return e->m_type == kLayerElementBackground || e->m_type == kLayerElementSprite ||
           e->m_type == kLayerElementTilemap;
}

// Some element from `first` up to (not including) `end` is an instance
// element whose instance is deactivated.
bool AnyDeactivated(CLayerElement* first, const CLayerElement* end) {
    for (CLayerElement* e = first; e != end; e = e->m_pNext) {
        if (e->m_type != kLayerElementInstance) continue;
        const CInstance* instance = static_cast<CInstanceElement*>(e)->m_pInstance;
        if (instance != nullptr && instance->i_deactivated()) return true;
    }
    return false;
}

}  // namespace layer_runtime_detail

int32_t Room_GetSpriteFrameCount(int32_t sprite) {
    if (!Sprite_Exists(sprite)) return 0;
    const CSprite* s = Sprite_Data(sprite);
    if (s == nullptr) return 0;
    if (s->m_type == SPRITE_TYPE_SKELETON) return 1;
    return s->m_frameCount;
}

float Layer_AdvanceFrame(float frame, float speed, int32_t speedType, float fps, int32_t frameCount) {
    if (speedType == 1) frame += speed;
    else if (fps != 0.0f) frame += speed / fps;
    const auto n = static_cast<float>(frameCount);
    if (!(frame < n)) frame -= n;
    else if (frame < 0.0f) frame += n;
    return frame;
}

void Room_UpdateLayers(CRoom* room) {
    if (room == nullptr || !g_GeneralInfo.newFormat) return;
    for (CLayer* layer = room->m_Layers.m_pFirst; layer != nullptr; layer = layer->m_pNext) {
        const auto fps = static_cast<float>(g_RunnerGlobals.m_frameTimer.GetFPS());
        layer->m_xoffset += layer->m_hspeed;
        layer->m_yoffset += layer->m_vspeed;
        if (layer->m_elements.OnlyInstances()) continue;
        // A deactivated instance stops the walk of its layer. Instance
        // elements change nothing themselves, so their instances are only
        // looked at when an element that animates follows them: a layer of
        // instances alone never reaches into the instances.
        CLayerElement* unchecked = nullptr;  // first instance element not yet looked at
        for (CLayerElement* e = layer->m_elements.First(); e != nullptr; e = e->m_pNext) {
            if (e->m_type == kLayerElementInstance) {
                if (unchecked == nullptr) unchecked = e;
                continue;
            }
            if (!layer_runtime_detail::Animates(e)) continue;
            if (unchecked != nullptr) {
                if (layer_runtime_detail::AnyDeactivated(unchecked, e)) break;
                unchecked = nullptr;
            }
            if (e->m_type == kLayerElementBackground) {
                CLayerBackground* b = static_cast<CBackgroundElement*>(e)->m_pBackground;
                if (b == nullptr) continue;
                b->imageIndex = Layer_AdvanceFrame(b->imageIndex, b->imageSpeed, b->speedType, fps,
                                                   Room_GetSpriteFrameCount(b->index));
            } else if (e->m_type == kLayerElementSprite) {
                auto* s = static_cast<CSpriteElement*>(e);
                s->m_imageIndex = Layer_AdvanceFrame(s->m_imageIndex, s->m_imageSpeed, s->m_speedType, fps,
                                                     Room_GetSpriteFrameCount(s->m_spriteIndex));
            } else if (e->m_type == kLayerElementTilemap) {
                auto* m = static_cast<CTilemapElement*>(e);
                m->m_frame = Tilemap_NextFrame(m->m_frame, Background_Data(m->m_tileset),
                                               g_RunnerGlobals.m_frameTimer.GetFPS());
            }
        }
    }
}

void Room_ScrollBackgrounds(CRoom* room) {
    if (room == nullptr) return;
    for (RoomBackground* b : room->m_pBackgrounds) {
        if (b == nullptr) continue;
        b->x += b->hspeed;
        b->y += b->vspeed;
    }
}

void Room_BuildLayerRuntime(CRoom* room) { CLayerManager::BuildRoomLayerRuntime(room); }
void Room_CleanLayerRuntime(CRoom* room) { CLayerManager::CleanRoomLayerRuntime(room); }

CLayer* Room_FindLayerByName(CRoom* room, const char* name) { return CLayerManager::GetLayerFromName(room, name); }
