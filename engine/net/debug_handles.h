// Opaque handles for the arrays and script objects that debugger replies
// mention. A handle is an id from a table, never an address; ids are never
// reused, so a stale handle names nothing. Handles are handed out only while
// the game is paused and the table is emptied before it runs again: an array
// entry holds a reference so that the array lives while the IDE may ask for
// it, and none is held while the game's own code runs.
#pragma once
#include <cstdint>

struct RefArray;
struct ZoObjectBase;

// 0 while the game runs, for a null target, or when the table is full.
uint64_t DebugHandle_OfArray(RefArray* array);
uint64_t DebugHandle_OfObject(ZoObjectBase* object);
// The live array or script object of a handle, or null.
RefArray* DebugHandle_Array(uint64_t handle);
ZoObjectBase* DebugHandle_Object(uint64_t handle);
// Drops every handle (and the references the array entries hold).
void DebugHandle_Clear();
uint32_t DebugHandle_Count();
