// Typed map adders and the builders that run the ds_* built-ins.
#include "data/ds_builders.h"

#include "data/ds_builtins.h"
#include "data/ds_list.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "script/vm/runtime_error.h"

namespace ds_builders_detail {

// Lets engine code fill maps and lists by id, along two routes. The DS_Map* adders look the map up
// and add to it under one lock, and report whether the pair went in. The Ds* builders pack their
// arguments into RValues and call the same built-in a script would, so the adders among them
// return nothing. AddTextKey and Run take over the value record they receive, so callers must not
// release it afterwards.
bool AddPair(int32_t id, const RValue* key, const RValue* value) {
    DsMutexGuard lock;
    CDS_Map* map = g_DsTables.maps.Get(id);
    return map != nullptr && map->Add(key, value);
}

// The key is a new string; the value record is taken over and released.
bool AddTextKey(int32_t id, const char* key, RValue value) {
    RValue k = RValue_MakeUndefined();
    RValue_InitString(&k, key);
    bool added = AddPair(id, &k, &value);
    // Both records are released whether or not the pair went in, so a refused key leaks nothing.
    RValue_Release(&k);
    RValue_Release(&value);
    return added;
}

// The caller owns the returned string: hand it to AddTextKey or Run, or release it as
// DS_MapAddRealKeyString does.
RValue Text(const char* text) {
    RValue v = RValue_MakeUndefined();
    RValue_InitString(&v, text);
    return v;
}

// Runs a built-in on (id[, key], value); the key and value are released after.
void Run(TBuiltinFunction builtin, int32_t id, const char* key, RValue value) {
    RValue args[3];
    int32_t argc = 0;
    args[argc++] = RValue_MakeReal(id);
    // A null key closes the gap instead of leaving an empty slot. DsListAddInt(4, 7) passes {4, 7}
    // with argc 2; DsMapAddInt(4, "hp", 7) passes {4, "hp", 7} with argc 3.
    if (key) args[argc++] = Text(key);
    args[argc++] = value;
    RValue result = RValue_MakeUndefined();
    builtin(&result, nullptr, nullptr, argc, args);
    // Only the first argc entries were filled. The value is released through its slot here, once,
    // and not through the parameter as well.
    for (int32_t i = 0; i < argc; ++i) RValue_Release(&args[i]);
    RValue_Release(&result);
}

int32_t RunCreate(TBuiltinFunction builtin) {
    RValue result = RValue_MakeUndefined();
    builtin(&result, nullptr, nullptr, 0, nullptr);
    // The new id arrives as a real, so 3.0 becomes 3; a result of any other kind is turned into
    // -1.
    int32_t id = result.kind == VALUE_REAL ? static_cast<int32_t>(result.val) : -1;
    RValue_Release(&result);
    return id;
}

void RunOnId(TBuiltinFunction builtin, int32_t id) {
    RValue arg = RValue_MakeReal(id);
    RValue result = RValue_MakeUndefined();
    builtin(&result, nullptr, nullptr, 1, &arg);
    RValue_Release(&result);
}

}  // namespace ds_builders_detail

bool DS_MapAddReal(int32_t id, const char* key, double value) {
    return ds_builders_detail::AddTextKey(id, key, RValue_MakeReal(value));
}
bool DS_MapAddInt64(int32_t id, const char* key, uint64_t value) {
    // The bits are kept but read as signed: 2^64 - 1 is stored as -1, and values from 2^63 upward
    // become negative.
    return ds_builders_detail::AddTextKey(id, key, RValue_MakeInt64(static_cast<int64_t>(value)));
}
bool DS_MapAddValue(int32_t id, const char* key, const RValue* value) {
    RValue copy;
    // AddTextKey releases what it is given, so it gets a copy and the caller's value stays intact.
    copy.CopyFrom(*value);
    return ds_builders_detail::AddTextKey(id, key, copy);
}
bool DS_MapAddString(int32_t id, const char* key, const char* value) {
    return ds_builders_detail::AddTextKey(id, key, ds_builders_detail::Text(value));
}
bool DS_MapAddRealKeyReal(int32_t id, double key, double value) {
    RValue k = RValue_MakeReal(key);
    RValue v = RValue_MakeReal(value);
    // Both records are plain reals, so nothing has to be released afterwards.
    return ds_builders_detail::AddPair(id, &k, &v);
}
bool DS_MapAddRealKeyString(int32_t id, const char* value, double key) {
    RValue k = RValue_MakeReal(key);
    RValue v = ds_builders_detail::Text(value);
    bool added = ds_builders_detail::AddPair(id, &k, &v);
    RValue_Release(&v);
    return added;
}
bool DS_MapAddChecked(int32_t id, const RValue* key, const RValue* value) {
    // The lock covers lookup, error report and add. Key and value remain the caller's and are not
    // released here.
    DsMutexGuard lock;
    CDS_Map* map = g_DsTables.maps.Get(id);
    if (map == nullptr) {
        VM_Error("Data structure with index %d, does not exist", id);
        return false;
    }
    return map->Add(key, value);
}

int32_t DsMapCreate() { return ds_builders_detail::RunCreate(F_DsMapCreate); }
void DsMapClear(int32_t id) { ds_builders_detail::RunOnId(F_DsMapClear, id); }
void DsMapAddInt(int32_t id, const char* key, int32_t value) {
    // Stored as a real, which holds every int32_t exactly.
    ds_builders_detail::Run(F_DsMapAdd, id, key, RValue_MakeReal(value));
}
void DsMapAddDouble(int32_t id, const char* key, double value) {
    ds_builders_detail::Run(F_DsMapAdd, id, key, RValue_MakeReal(value));
}
void DsMapAddInt64(int32_t id, const char* key, uint64_t value) {
    ds_builders_detail::Run(F_DsMapAdd, id, key, RValue_MakeInt64(static_cast<int64_t>(value)));
}
void DsMapAddString(int32_t id, const char* key, const char* value) {
    ds_builders_detail::Run(F_DsMapAdd, id, key, ds_builders_detail::Text(value));
}
void DsMapAddPointer(int32_t id, const char* key, void* value) {
    ds_builders_detail::Run(F_DsMapAdd, id, key, RValue_MakePtr(value));
}
void DsMapAddList(int32_t id, const char* key, int32_t listId) {
    // A separate built-in is used because F_DsMapAdd would receive the list id as a mere number,
    // with nothing to say that it names a list.
    ds_builders_detail::Run(F_DsMapAddList, id, key, RValue_MakeReal(listId));
}
void DsMapAddValue(int32_t id, const char* key, const RValue* value) {
    RValue copy;
    copy.CopyFrom(*value);
    // Run releases its argument, hence the private copy.
    ds_builders_detail::Run(F_DsMapAdd, id, key, copy);
}

int32_t DsListCreate() { return ds_builders_detail::RunCreate(F_DsListCreate); }
void DsListClear(int32_t id) { ds_builders_detail::RunOnId(F_DsListClear, id); }
void DsListAddInt(int32_t id, int32_t value) {
    ds_builders_detail::Run(F_DsListAdd, id, nullptr, RValue_MakeReal(value));
}
void DsListAddInt64(int32_t id, uint64_t value) {
    ds_builders_detail::Run(F_DsListAdd, id, nullptr, RValue_MakeInt64(static_cast<int64_t>(value)));
}
void DsListAddDouble(int32_t id, double value) {
    ds_builders_detail::Run(F_DsListAdd, id, nullptr, RValue_MakeReal(value));
}
void DsListAddString(int32_t id, const char* value) {
    ds_builders_detail::Run(F_DsListAdd, id, nullptr, ds_builders_detail::Text(value));
}
void DsListAddMap(int32_t id, int32_t mapId) {
    DsListAddInt(id, mapId);
    CDS_List* list = g_DsTables.lists.Get(id);
    if (list == nullptr) return;  // the add has reported it
    // The mark needs the position of the entry just appended, so it must follow the add: a list
    // that had 3 entries now has 4, and position 3 is marked.
    RValue args[2] = {RValue_MakeReal(id), RValue_MakeReal(list->Size() - 1)};
    RValue result = RValue_MakeUndefined();
    F_DsListMarkAsMap(&result, nullptr, nullptr, 2, args);
    RValue_Release(&result);
}
