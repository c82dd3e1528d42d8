// Least stand-in for the room fields, room table and layers.
#include "room/room_stub.h"

#include <cstdio>
#include <map>

#include "base/instance.h"
#include "base/memory_manager.h"
#include "room/room_table.h"
#include "runner/runner_globals_stub.h"
#include "runner/runner_services.h"
#include "script/runtime_error.h"

namespace room_stub_detail {

// The map is a function-local static, so it is built on the first call and works whatever the
// order of static initialisation. The key is the room's address: forget a room with
// Room_FreeFields before its memory is reused, or a new room there inherits the old fields.
std::map<CRoom*, RoomFields*>& AllFields() {
    static std::map<CRoom*, RoomFields*> fields;
    return fields;
}

}  // namespace room_stub_detail

RoomFields* Room_Fields(CRoom* room) {
    if (room == nullptr) return nullptr;
    auto& all = room_stub_detail::AllFields();
    auto it = all.find(room);
    if (it != all.end()) return it->second;
    auto* fields = new RoomFields();
    for (auto& b : fields->m_pBackgrounds) b = new RoomBackground();
    for (auto& v : fields->m_pViews) v = new RoomView();
    all[room] = fields;
    return fields;
}

// Looks the room up directly rather than through Room_Fields, which would make a record just to
// free it.
void Room_FreeFields(CRoom* room) {
    auto& all = room_stub_detail::AllFields();
    auto it = all.find(room);
    if (it == all.end()) return;
    RoomFields* fields = it->second;
    for (auto* b : fields->m_pBackgrounds) delete b;
    for (auto* v : fields->m_pViews) delete v;
    MemFree(fields->m_pCaption);
    delete[] fields->m_pLayers;
    delete fields;
    all.erase(it);
}

CLayer* Room_AddLayer(CRoom* room, int32_t id, int32_t depth, bool dynamic) {
    RoomFields* f = Room_Fields(room);
    if (f == nullptr) return nullptr;
    // The array is reallocated at each add, so a CLayer pointer obtained earlier for this room is
    // stale afterwards.
    auto* grown = new CLayer[f->m_layerCount + 1];
    for (int32_t i = 0; i < f->m_layerCount; ++i) grown[i] = f->m_pLayers[i];
    delete[] f->m_pLayers;
    f->m_pLayers = grown;
    CLayer& layer = grown[f->m_layerCount++];
    layer.m_id = id;
    layer.m_depth = depth;
    layer.m_dynamic = dynamic ? 1 : 0;
    return &layer;
}

CLayer* CLayerManager::GetLayerFromID(CRoom* room, int32_t id) {
    // The count comes first because Room_Fields would create a record; a mere lookup must leave
    // the map as it was.
    RoomFields* f = room_stub_detail::AllFields().count(room) ? Room_Fields(room) : nullptr;
    if (f == nullptr) return nullptr;
    for (int32_t i = 0; i < f->m_layerCount; ++i) {
        if (f->m_pLayers[i].m_id == id) return &f->m_pLayers[i];
    }
    return nullptr;
}

void CLayerManager::RemoveInstance(CRoom* /*room*/, CInstance* instance) {
    if (instance != nullptr) instance->m_onLayer = 0;
}

void CLayerManager::AddInstanceToLayer(CRoom* /*room*/, CLayer* layer, CInstance* instance) {
    // An instance already on a layer is left alone, so a move has to clear m_onLayer first.
    if (layer == nullptr || instance == nullptr || instance->m_onLayer) return;
    instance->m_layerId = layer->m_id;
    instance->m_onLayer = 1;
    instance->i_depth = static_cast<float>(layer->m_depth);
}

void CLayerManager::ChangeInstanceDepth(CRoom* room, CInstance* instance) {
    if (instance == nullptr || !instance->m_onLayer) return;
    CLayer* layer = GetLayerFromID(room, instance->m_layerId);
    // The cast drops the fraction toward zero: depth 100.7 looks for a layer at 100, and -0.5 for
    // one at 0.
    const int32_t depth = static_cast<int32_t>(instance->i_depth);
    if (layer == nullptr) {
        instance->m_onLayer = 0;
        return;
    }
    if (layer->m_depth == depth) return;
    CLayer* target = nullptr;
    RoomFields* f = Room_Fields(room);
    for (int32_t i = 0; i < f->m_layerCount && target == nullptr; ++i) {
        if (f->m_pLayers[i].m_depth == depth) target = &f->m_pLayers[i];
    }
    if (target == nullptr) {
        int32_t id = 0;
        // The new id is one above the highest in the room: ids 3 and 7 give 4, then 8. A room
        // without layers gives 0.
        for (int32_t i = 0; i < f->m_layerCount; ++i) id = f->m_pLayers[i].m_id >= id ? f->m_pLayers[i].m_id + 1 : id;
        target = Room_AddLayer(room, id, depth, true);
    }
    // AddInstanceToLayer overwrites i_depth with the layer's whole-number depth, so the exact
    // value is kept and put back.
    const float keptDepth = instance->i_depth;
    instance->m_onLayer = 0;
    AddInstanceToLayer(room, target, instance);
    instance->i_depth = keptDepth;
}

// Starts again from begin() each time, because Room_FreeFields erases the entry and would
// invalidate a held iterator.
void Room_ClearFields() {
    while (!room_stub_detail::AllFields().empty()) Room_FreeFields(room_stub_detail::AllFields().begin()->first);
}

void Command_RoomGoto(int32_t room, int32_t /*transitionKind*/) {
    New_Room = room;
    g_RunnerGlobals.m_transitionKind = 0;
    if (!Room_Exists(room)) {
        char message[64];
        std::snprintf(message, sizeof(message), "Unexisting room number: %d", room);
        Error_ShowRuntime(message, true);
        New_Room = -400;
    }
}
