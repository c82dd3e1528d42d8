// The per-step and per-room work of the layer system that the game step and the
// room switch call: the layer update and background scroll of each step, the
// layer runtime of a starting and an ending room, and the display size from the
// room's views. Until the subsystem is built, null/layer_runtime.cpp stands in.
#pragma once

struct CInstance;
struct CRoom;

// The per-step layer update (frame timers, element animation).
void Room_UpdateLayers(CRoom* room);
// Moves each legacy background by its speed.
void Room_ScrollBackgrounds(CRoom* room);
// Sets up the room's layers at room start and ends them at room end.
void Room_BuildLayerRuntime(CRoom* room);
void Room_CleanLayerRuntime(CRoom* room);
// Sizes the display from the room's views at room start.
void Room_UpdateDisplaySize(CRoom* room);

struct CLayer;
// The room's layer with that name, or null.
CLayer* Room_FindLayerByName(CRoom* room, const char* name);
