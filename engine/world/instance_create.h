// Bringing instances into the running room, changing their object kind,
// copying and destroying them, with the order of the pre-create, create,
// destroy and clean-up events; and the built-ins over these commands.
#pragma once
#include <cstdint>

#include "script/value/rvalue.h"

struct CInstance;

// New instance in the current room, pre-create then create event, created
// flag set. Null (with a runtime error) for a missing object, or for a
// missing layer.
CInstance* Command_InstanceCreate(int32_t objectIndex, float x, float y);
CInstance* Command_InstanceCreateDepth(int32_t objectIndex, int32_t depth, float x, float y);
CInstance* Command_InstanceCreateLayer(int32_t objectIndex, int32_t layerId, float x, float y);
CInstance* Command_InstanceCreateLayerByName(int32_t objectIndex, const char* layerName, float x, float y);
// A copy of self with a new id (events optional); answers its id.
int32_t Command_InstanceCopy(CInstance* self, bool performEvents);
// Destroy event, clean-up event, marked; once per instance.
void Command_InstanceDestroy(CInstance* instance);
void Command_InstanceChange(CInstance* instance, int32_t objectIndex, bool performEvents);
void Command_PositionDestroy(float x, float y);
void Command_PositionChange(int32_t objectIndex, bool performEvents, float x, float y);
void Command_InstanceSprite(CInstance* instance, int32_t sprite);
// Destroys every live instance a designator names (destroy event optional).
void Game_InstanceDestroyTarget(CInstance* self, CInstance* other, int32_t target, bool performDestroyEvent);

// Compiled-code forms: the new id (or -1); instance_destroy's argument rule.
int32_t Game_InstanceCreate(int32_t objectIndex, float x, float y);
void Game_InstanceDestroy(CInstance* self, CInstance* other, int32_t argc, RValue* args);

// The built-ins over these commands (the game family's table registers them).
void F_InstanceCreate(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_InstanceCreateDepth(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_InstanceCreateLayer(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_InstanceCopy(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_InstanceChange(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_InstanceDestroy(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_PositionDestroy(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_PositionChange(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_InstanceSprite(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
