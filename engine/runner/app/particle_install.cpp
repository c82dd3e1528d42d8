// The particle module's view of the running room, the frame timer and the
// layer manager's particle-system elements.
#include "runner/app/particle_install.h"

#include "motion/particle_room_hooks.h"
#include "room/layer_manager.h"
#include "room/layer_types.h"
#include "room/room.h"
#include "world/game_state.h"

// Gives particle code the running room's size and speed, the frame rates, and a way to keep
// particle systems as elements on room layers. The lambdas look up the room and the timer when
// called, so a room switch needs no new install. An element starts in newElement, travels as a
// void pointer and is placed by layer or by depth; the id used for removal is a separate handle
// from that pointer.
void Runner_InstallParticleHooks() {
    ParticleRoomHooks& h = g_ParticleRoomHooks;
    h.roomSpeed = []() -> int32_t { return g_RunRoom != nullptr ? g_RunRoom->m_speed : 30; };
    h.roomWidth = []() -> int32_t { return g_RunRoom != nullptr ? g_RunRoom->m_width : 0; };
    h.roomHeight = []() -> int32_t { return g_RunRoom != nullptr ? g_RunRoom->m_height : 0; };
    h.gameSpeed = []() -> double { return g_RunnerGlobals.m_frameTimer.GetFPS(); };
    h.measuredFps = []() -> int32_t { return g_RunnerGlobals.m_fps; };
    h.currentRoom = []() -> CRoom* { return g_RunRoom; };
    h.targetRoom = []() -> CRoom* { return CLayerManager::GetTargetRoom(); };
    // The depth is written only when the layer is found, so the caller must test the result before
    // using it.
    h.layerFromID = [](CRoom* room, int32_t layerId, int32_t* depth) {
        const CLayer* layer = room != nullptr ? CLayerManager::GetLayerFromID(room, layerId) : nullptr;
        if (layer == nullptr) return false;
        *depth = layer->m_depth;
        return true;
    };
    h.layerIDFromName = [](CRoom* room, const char* name) -> int32_t {
        const CLayer* layer = room != nullptr && name != nullptr ? CLayerManager::GetLayerFromName(room, name) : nullptr;
        // A null room, a null name and an unknown name all give -1.
        return layer != nullptr ? layer->m_id : -1;
    };
    h.newElement = [](int32_t systemId) -> void* {
        CParticleSystemElement* e = CLayerManager::NewParticleSystemElement();
        if (e != nullptr) e->m_systemID = systemId;
        return e;
    };
    // A cast from void does not adjust the pointer, so CLayerElement must lie at the very start of
    // CParticleSystemElement.
    h.freeElement = [](void* element) { CLayerManager::FreeElement(static_cast<CLayerElement*>(element)); };
    h.addElement = [](CRoom* room, int32_t layerId, void* element) -> int32_t {
        CLayer* layer = room != nullptr ? CLayerManager::GetLayerFromID(room, layerId) : nullptr;
        // On this path the element is neither attached nor freed.
        if (layer == nullptr) return -1;
        return CLayerManager::AddElement(room, layer, static_cast<CLayerElement*>(element), true);
    };
    h.addElementAtDepth = [](CRoom* room, int32_t depth, void* element) -> int32_t {
        return CLayerManager::AddNewElementAtDepth(room, depth, static_cast<CLayerElement*>(element), true, true);
    };
    h.removeElement = [](CRoom* room, int32_t elementId) {
        if (room != nullptr) CLayerManager::RemoveElement(room, elementId, true, false);
    };
}
