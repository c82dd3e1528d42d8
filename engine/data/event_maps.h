// Engine-side access to the data structures: the maps that carry
// asynchronous results to the game, map and list lookups and destruction by
// id, a queue kept by id, and the teardown of every structure at shutdown.
// None of these raise script errors for a bad id (the built-ins they run
// report their own).
#pragma once
#include <cstdint>

#include "script/value/rvalue.h"

class CDS_Map;

// A new map (256 buckets) of n (key text, real, value text or null) triples,
// in order: the value text as a string when given, else the real; a repeated
// key keeps its first value. Answers the map's id (the lowest free one).
// Pass each real as a double and each missing text as (const char*)nullptr.
int32_t CreateDsMap(int32_t n, ...);

// The map with that id, looked up under "DsMutex"; null when none.
CDS_Map* DS_GetMap(int32_t id);
// Adds a string key with a real (a string) value to a live map; false when
// the key is null or no map has that id. A null value text adds a string
// without text.
bool DS_MapAddRealChecked(int32_t id, const char* key, double value);
bool DS_MapAddTextChecked(int32_t id, const char* key, const char* value);
// Run ds_map_destroy / ds_list_destroy for the id.
void DS_DestroyMapById(int32_t id);
void DS_DestroyListById(int32_t id);

// A queue kept by id (ids below 0 are ignored).
int32_t DS_CreateQueue();
// n (real, text or null) pairs: a string copy of the text when given, else the real.
void DS_QueueAddItems(int32_t id, int32_t n, ...);
// n (real, pointer or null) pairs: a pointer value (not owning) when given, else the real.
void DS_QueueAddPointerItems(int32_t id, int32_t n, ...);
// out (a valid record) receives the dequeued value.
void DS_QueueDequeue(int32_t id, RValue* out);
int32_t DS_QueueSize(int32_t id);
void DS_QueueClear(int32_t id);

// Destroys every structure (maps first, nested ones with their holders),
// empties every slot, and resets the asynchronous and network event map ids
// to -1. Called when the runner shuts down.
void DS_FreeAll();

// Opening documents and running programs is not offered on this platform:
// both always answer false and their callers report the failure.
bool Platform_OpenDocument(const char* document, const char* parameters, const char* folder);
bool Platform_RunProgram(const char* program, const char* parameters, const char* folder, bool wait);

// The map ids behind async_load and the current network event (-1 none).
extern int32_t g_AsyncLoadMap;
extern int32_t g_NetworkEventMap;
