// The per-step and per-room work of the layer system that the game step and
// the room switch call: the layer update and background scroll of each step,
// and the layer runtime of a starting and an ending room.
#pragma once
#include <cstdint>

// The display size from the room's views (its own stand-in until built).
#include "room/display_size.h"

struct CInstance;
struct CRoom;
struct CLayer;

// The per-step layer update (new-format games): each layer scrolls by its
// speeds and its background, sprite and tilemap elements advance a frame;
// a layer's walk stops at the first element of a deactivated instance.
void Room_UpdateLayers(CRoom* room);
// Moves each legacy background by its speed.
void Room_ScrollBackgrounds(CRoom* room);
// Sets up the room's layers at room start and ends them at room end.
void Room_BuildLayerRuntime(CRoom* room);
void Room_CleanLayerRuntime(CRoom* room);

// The room's layer with that name (ASCII case ignored), or null.
CLayer* Room_FindLayerByName(CRoom* room, const char* name);

// 0 for a missing sprite, 1 for a skeleton sprite, else its frame count.
int32_t Room_GetSpriteFrameCount(int32_t sprite);
// One frame advance of a background or sprite element: by the speed per step
// (speed type 1) or per second (fps 0: no change), then wrapped once into
// 0 .. frame count.
float Layer_AdvanceFrame(float frame, float speed, int32_t speedType, float fps, int32_t frameCount);
