// Typed operations behind the layer built-ins: making elements on a layer,
// instances on a layer (membership, adding, destroying, switching them on
// and off together), moving a layer to another depth with its instances,
// and the forced drawing depth that the layer drawing reads.
#pragma once
#include <cstdint>

struct CInstance;
struct CLayer;
struct CLayerElement;
struct CRoom;

// The element of the room with that id when it is of the kind, else null.
CLayerElement* Layer_FindElementOfKind(CRoom* room, int32_t id, int32_t kind);

// New elements go to the front of the layer, initialised when the room is
// the current room; each answers the new element's id, or -1.
int32_t Layer_CreateBackground(CRoom* room, CLayer* layer, int32_t sprite);
int32_t Layer_CreateSprite(CRoom* room, CLayer* layer, float x, float y, int32_t sprite);
int32_t Layer_CreateTile(CRoom* room, CLayer* layer, float x, float y, int32_t sprite, int32_t left, int32_t top,
                         int32_t width, int32_t height);
// -1, nothing made, for a negative width or height.
int32_t Layer_CreateTilemap(CRoom* room, CLayer* layer, float x, float y, int32_t tileset, int32_t width,
                            int32_t height);

// A begin or end script of a layer; a script other than -1 makes the hidden
// instance that runs layer scripts.
void Layer_SetScript(CLayer* layer, bool begin, int32_t script);

// Non-dynamic layers of the room at a depth, first to last, into out (up to
// capacity); answers how many there are.
int32_t Layer_IdsAtDepth(CRoom* room, int32_t depth, int32_t* out, int32_t capacity);

// Whether the layer holds the instance with that id (above 99999) or an
// instance of that object kind or a descendant (99999 or less). For an id
// that names no instance *missing is set.
bool Layer_HasInstance(CRoom* room, CLayer* layer, int32_t value, bool* missing);

enum LayerAddInstanceResult { kLayerAddDone, kLayerAddNoInstance };
// Puts the instance with that id on the layer (a new element at the front,
// at the end when deactivated). For a room other than the current one an
// element for the id is entered without looking for the instance.
LayerAddInstanceResult Layer_AddInstance(CRoom* room, CLayer* layer, int32_t instanceId);

// Removes every instance element of the layer, destroying the instances;
// the layer stays.
void Layer_DestroyInstances(CRoom* room, CLayer* layer);

// Deactivates the layer's active instances (walking from the first element
// to the first deactivated instance) or activates its deactivated ones
// (walking from the last to the first active instance); each one changed is
// queued for the room's list change after the phase.
void Layer_SetInstancesDeactivated(CLayer* layer, bool deactivated);

// Moves the layer to the depth; its instances take the depth and are queued
// for the re-sort after the phase. Nothing when the depth is the layer's.
void Layer_SetDepth(CRoom* room, CLayer* layer, int32_t depth);

// One drawing depth for every layer (the room drawing state the layer
// drawing reads).
void Layer_ForceDrawDepth(bool forced, int32_t depth);
bool Layer_IsDrawDepthForced();
int32_t Layer_GetForcedDepth();
