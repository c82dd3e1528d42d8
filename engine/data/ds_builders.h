// Map and list builders for code outside the script runtime (platform
// services, network layer, extension libraries): typed adders that lock
// "DsMutex" themselves, and thin builders that run the ds_* built-ins.
#pragma once
#include <cstdint>

#include "script/value/rvalue.h"

// Typed map adders: add only when the key is absent; true when added. A map
// id that names no map answers false (nothing is reported), except for
// DS_MapAddChecked, which reports "Data structure with index %d, does not exist".
bool DS_MapAddReal(int32_t id, const char* key, double value);
bool DS_MapAddInt64(int32_t id, const char* key, uint64_t value);
bool DS_MapAddValue(int32_t id, const char* key, const RValue* value);
bool DS_MapAddString(int32_t id, const char* key, const char* value);
bool DS_MapAddRealKeyReal(int32_t id, double key, double value);
bool DS_MapAddRealKeyString(int32_t id, const char* value, double key);  // note the order
bool DS_MapAddChecked(int32_t id, const RValue* key, const RValue* value);

// Builders over the built-ins (their id errors and locking apply).
int32_t DsMapCreate();
void DsMapClear(int32_t id);
void DsMapAddInt(int32_t id, const char* key, int32_t value);
void DsMapAddDouble(int32_t id, const char* key, double value);
void DsMapAddInt64(int32_t id, const char* key, uint64_t value);
void DsMapAddString(int32_t id, const char* key, const char* value);
void DsMapAddPointer(int32_t id, const char* key, void* value);
// The list becomes owned by the map.
void DsMapAddList(int32_t id, const char* key, int32_t listId);
void DsMapAddValue(int32_t id, const char* key, const RValue* value);

int32_t DsListCreate();
void DsListClear(int32_t id);
void DsListAddInt(int32_t id, int32_t value);
void DsListAddInt64(int32_t id, uint64_t value);
void DsListAddDouble(int32_t id, double value);
void DsListAddString(int32_t id, const char* value);
// Appends the map id and marks it: the map becomes owned by the list.
void DsListAddMap(int32_t id, int32_t mapId);
