// The layer manager, holding what rooms and the built-in variables call on: a
// layer record with id and depth, kept on the room's layer list and map, and
// the CLayerManager calls that put instances on layers. Old-format rooms have
// no layers. Until the subsystem is built, null/layer_manager.cpp stands in.
#pragma once
#include <cstdint>

struct CInstance;
struct CRoom;

struct CLayer {
    int32_t m_id = -1;
    int32_t m_depth = 0;
    uint8_t m_dynamic = 0;  // made by the runner for a depth
    CLayer* m_pNext = nullptr;
    CLayer* m_pPrev = nullptr;
};

// Adds a layer to the room's list and map.
CLayer* Room_AddLayer(CRoom* room, int32_t id, int32_t depth, bool dynamic);

struct CLayerManager {
    static CLayer* GetLayerFromID(CRoom* room, int32_t id);
    // Id of the layer whose instance element names the instance id; -1 none.
    static int32_t GetInstanceLayerID(CRoom* room, int32_t instanceId);
    // Puts a new instance on a layer of the room's choosing.
    static void AddInstance(CRoom* room, CInstance* instance);
    static void AddInstanceToLayer(CRoom* room, CLayer* layer, CInstance* instance);
    static void RemoveInstance(CRoom* room, CInstance* instance);
    static void ChangeInstanceDepth(CRoom* room, CInstance* instance);
    // Replaces the target's layers by copies of the source's.
    static void CopyRoomLayers(CRoom* target, CRoom* source);
    // Builds a room record's layers from its layer list in the game data.
    static void BuildLayersFromData(CRoom* room, const uint8_t* layerList);
    // Gives a layer's elements back before the layer itself goes.
    static void ReleaseLayer(CLayer* layer);
};

// Empties a list of layers by its ownership mode (1 delete, 2 free, 3 release
// and free, other: keep).
void LayerList_Free(CRoom* room, uint32_t mode);

// Brings the instance's layer element in line with its deactivated flag.
void Layer_SetInstanceDeactivated(CRoom* room, CInstance* instance);
