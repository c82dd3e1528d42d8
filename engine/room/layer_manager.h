// The layer manager: a room's layers in depth order with their elements, the
// pools the records come from, the lookups by id, name and depth, instances
// on layers, layers from the game data and in saved games, and the target
// room of the layer built-ins. Old-format rooms have no layers.
#pragma once
#include <cstdint>

#include "room/layer_types.h"

struct CInstance;
struct CRoom;
struct IValueBuffer;
struct SavedLayer;

struct CLayerManager {
    // Pools.
    static void InitPools();
    static void FreePools();
    static bool PoolsInitialised();
    static CLayer* NewLayer();
    static CBackgroundElement* NewBackgroundElement();
    static CInstanceElement* NewInstanceElement();
    static CTileListElement* NewTileListElement();
    static CSpriteElement* NewSpriteElement();
    static CTilemapElement* NewTilemapElement();
    static CParticleSystemElement* NewParticleSystemElement();
    static CTileElement* NewTileElement();
    static CTileBlock* NewTileBlock();
    // Gives an element that was never added back to its pool.
    static void FreeElement(CLayerElement* element);
    // Totals made so far by the layer and tile-element pools (for tests).
    static int32_t LayerPoolTotal();
    static int32_t TileElementPoolTotal();

    // Layers.
    static CLayer* AddLayer(CRoom* room, int32_t depth, const char* name);
    static CLayer* AddDynamicLayer(CRoom* room, int32_t depth);
    static void InsertLayer(CRoom* room, CLayer* layer);
    static void RemoveLayer(CRoom* room, int32_t layerId);
    static void SetLayerDepth(CRoom* room, CLayer* layer, int32_t depth);
    static void SetLayerDepthByID(CRoom* room, int32_t layerId, int32_t depth);
    static void FreeRoomLayers(CRoom* room);
    static void ReleaseLayer(CLayer* layer);

    // Lookups.
    static CLayer* GetLayerFromID(CRoom* room, int32_t id);
    static CLayer* GetLayerFromName(CRoom* room, const char* name);
    static CLayer* GetLayerAtDepth(CRoom* room, int32_t depth, bool dynamicOnly);
    static int32_t GetLayerDepth(CRoom* room, int32_t id);
    static int32_t GetLayerCount(CRoom* room);
    static CLayer* GetNthLayer(CRoom* room, int32_t n);
    static CLayerElement* GetElementFromID(CRoom* room, int32_t id, CLayer** outLayer = nullptr);
    static CLayerElement* FindElementByName(CRoom* room, const char* name, CLayer** outLayer = nullptr);
    static CLayerElement* FindElementInLayer(CLayer* layer, const char* name);
    static CLayerElement* FindElementInLayerByID(CLayer* layer, int32_t id);
    static CRoom* GetTargetRoom();
    static void SetTargetRoom(int32_t roomIndex);
    static int32_t GetTargetRoomIndex();

    // Elements.
    static int32_t AddElement(CRoom* room, CLayer* layer, CLayerElement* element, bool initialise);
    static int32_t AddNewElementAtDepth(CRoom* room, int32_t depth, CLayerElement* element, bool initialise,
                                        bool dynamicOnly);
    static void LinkElement(CRoom* room, CLayer* layer, CLayerElement* element, bool atEnd);
    static void MoveElement(CRoom* room, CLayerElement* element, CLayer* layer);
    static void RemoveElement(CRoom* room, int32_t elementId, bool removeEmptiedDynamicLayer, bool destroyInstance);
    static void RemoveElementFromLayer(CRoom* room, CLayer* layer, CLayerElement* element, bool destroyInstance);
    static void InitElement(CRoom* room, CLayer* layer, CLayerElement* element);
    static void UninitElement(CLayerElement* element);
    static void InitTileListElement(CTileListElement* element);

    // Instances on layers.
    static void AddInstance(CRoom* room, CInstance* instance);
    static void AddInstanceToLayer(CRoom* room, CLayer* layer, CInstance* instance);
    static void InitInstanceElement(CRoom* room, CLayer* layer, CInstanceElement* element);
    static void RemoveInstance(CRoom* room, CInstance* instance);
    static void RemoveInstanceFromLayer(CRoom* room, CLayer* layer, CInstance* instance);
    static void RemoveInstanceIdFromLayer(CRoom* room, CLayer* layer, int32_t instanceId);
    static void UpdateInstanceActivation(CRoom* room, CInstance* instance);
    static void ChangeInstanceDepth(CRoom* room, CInstance* instance);
    static int32_t GetInstanceLayerID(CRoom* room, int32_t instanceId);

    // Layers from the game data, at room start and end.
    // Builds a room record's layers from the layer list at a file offset;
    // false (nothing built) when a record, list, name or cell block lies
    // outside the chunk or the file.
    static bool BuildLayersFromData(CRoom* room, const uint8_t* chunk, uint32_t chunkSize, const uint8_t* base,
                                    uint32_t listOffset);
    static void CopyRoomLayers(CRoom* target, CRoom* source);
    static void BuildRoomLayerRuntime(CRoom* room);
    static void CleanRoomLayerRuntime(CRoom* room);
    static void SortDeactivatedToEnd(CRoom* room);
    // One saved layer read and put into the room (room_save.h has the staged
    // halves); null, the room unchanged, for a bad or short layer.
    static CLayer* ReadLayer(CRoom* room, IValueBuffer* buffer);

    // The hidden instance that is self while a layer script runs.
    static CInstance* GetScriptInstance();
    static void EnsureScriptInstance();
    static void DeleteScriptInstance();

    // Largest layer id read from the game data (run-time ids go above it).
    static int32_t LargestDataLayerId();
    // Run-time layer ids go above an id that came from elsewhere (a saved
    // game, a caller's choice), so no two layers of a room share an id.
    static void ReserveLayerId(int32_t id);
    // Next element id to be given out.
    static int32_t NextElementId();
};

// A layer with a given id at a depth, linked in depth order (saved games and
// tests). The id is taken as it is.
CLayer* Room_AddLayer(CRoom* room, int32_t id, int32_t depth, bool dynamic);

// Brings the instance's layer element in line with its deactivated flag.
void Layer_SetInstanceDeactivated(CRoom* room, CInstance* instance);
