// Weak stand-ins for the layer runtime calls of the game step and the room
// switch.
#include "room/layer_runtime.h"

#include "room/room.h"

__attribute__((weak)) void Room_UpdateLayers(CRoom* /*room*/) {}

__attribute__((weak)) void Room_ScrollBackgrounds(CRoom* room) {
    if (room == nullptr) return;
    for (RoomBackground* b : room->m_pBackgrounds) {
        if (b == nullptr) continue;
        b->x += b->hspeed;
        b->y += b->vspeed;
    }
}

__attribute__((weak)) void Room_BuildLayerRuntime(CRoom* /*room*/) {}
__attribute__((weak)) void Room_CleanLayerRuntime(CRoom* /*room*/) {}
__attribute__((weak)) void Room_UpdateDisplaySize(CRoom* /*room*/) {}

__attribute__((weak)) CLayer* Room_FindLayerByName(CRoom* /*room*/, const char* /*name*/) { return nullptr; }
