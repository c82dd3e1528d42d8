// Stand-ins for the layer runtime calls of the game step and the room
// switch.
#include "room/layer_runtime.h"

#include "room/room.h"

void Room_UpdateLayers(CRoom* /*room*/) {}

void Room_ScrollBackgrounds(CRoom* room) {
    if (room == nullptr) return;
    for (RoomBackground* b : room->m_pBackgrounds) {
        if (b == nullptr) continue;
        b->x += b->hspeed;
        b->y += b->vspeed;
    }
}

void Room_BuildLayerRuntime(CRoom* /*room*/) {}
void Room_CleanLayerRuntime(CRoom* /*room*/) {}
void Room_UpdateDisplaySize(CRoom* /*room*/) {}

CLayer* Room_FindLayerByName(CRoom* /*room*/, const char* /*name*/) { return nullptr; }
