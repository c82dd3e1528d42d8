// The ds_map_* built-ins. Each holds "DsMutex" for its whole body, error
// reports included, because producer threads build maps in the same table.
#include "data/ds_builtins.h"
#include "data/ds_map.h"
#include "data/ds_nested.h"
#include "data/ds_pools.h"
#include "script/vm/arguments.h"
#include "script/vm/runtime_error.h"

namespace builtins_ds_map_detail {

CDS_Map* Find(int32_t id) {
    CDS_Map* map = g_DsTables.maps.Get(id);
    if (map == nullptr) DS_ReportMissing();
    return map;
}
CDS_Map* Find(const RValue* args) { return Find(ZoGetInt32(args, 0)); }

void SetCopyOrUndefined(RValue* result, const RValue* value, bool clearMarks) {
    if (value) DS_SetResultCopy(result, value, clearMarks);
    else RValue_Release(result);
}

// A bucket count given to ds_map_create: rounded up to a power of two (the
// table indexes buckets with count - 1 as a mask); below 1 gives the default.
int32_t BucketCount(int32_t argc, const RValue* args) {
    if (argc < 1) return CDS_Map::kDefaultBuckets;
    int32_t wanted = ZoGetInt32(args, 0);
    if (wanted < 1) return CDS_Map::kDefaultBuckets;
    int32_t count = 1;
    while (count < wanted && count < CDS_Map::kMaxBuckets) count <<= 1;
    return count;
}

void Copy(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    DsMutexGuard lock;
    CDS_Map* target = Find(args);
    if (target == nullptr) return;
    if (CDS_Map* source = Find(ZoGetInt32(args, 1))) target->Assign(source);
}
void Size(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    DsMutexGuard lock;
    if (CDS_Map* m = Find(args)) RValue_SetReal(result, m->Size());
}
void Empty(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    DsMutexGuard lock;
    if (CDS_Map* m = Find(args)) RValue_SetReal(result, m->Empty() ? 1.0 : 0.0);
}
void Set(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    DsMutexGuard lock;
    if (CDS_Map* m = Find(args)) m->Set(&args[1], &args[2], nullptr);
}
void SetPre(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    DsMutexGuard lock;
    copy_value(result, &args[2]);
    if (CDS_Map* m = Find(args)) m->Set(&args[1], &args[2], nullptr);
}
void SetPost(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    DsMutexGuard lock;
    if (CDS_Map* m = Find(args)) m->Set(&args[1], &args[2], result);
}

// The add and replace forms that store a marked id of a live list or map.
// Add: the value must be a plain real (kind word exactly 0) and its kind
// word becomes exactly the mark. Replace: any value whose number names a
// live structure; its kind keeps its low 28 bits and gains the mark.
void AddMarked(RValue* result, RValue* args, uint32_t mark, bool replace) {
    DsMutexGuard lock;
    RValue_SetReal(result, 0.0);
    int32_t id = ZoGetInt32(args, 0);
    CDS_Map* m = Find(id);
    if (m == nullptr) return;
    const bool isMap = mark == DS_MARK_MAP;
    const char* invalid = isMap ? "Invalid map index for value" : "Invalid list index for value";
    if (!replace && args[2].kind != VALUE_REAL) {
        Error_ShowRuntime(invalid, false);
        return;
    }
    int32_t nested = replace ? ZoGetInt32(args, 2) : Real_ToInt32Wrap(args[2].val);
    bool live = isMap ? g_DsTables.maps.Get(nested) != nullptr : g_DsTables.lists.Get(nested) != nullptr;
    if (!live) {
        Error_ShowRuntime(invalid, false);
        return;
    }
    if (replace && isMap && nested == id) {
        Error_ShowRuntime("Unable to use same map for replace", false);
        return;
    }
    RValue value = args[2];  // the record's bits only: the map takes its own copy
    value.kind = replace ? ((value.kind & 0x0FFFFFFFu) | mark) : mark;
    bool done = replace ? m->Replace(&args[1], &value) : m->Add(&args[1], &value);
    if (done) RValue_SetReal(result, 1.0);
}
void AddMap(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    AddMarked(result, args, DS_MARK_MAP, false);
}
void Replace(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    DsMutexGuard lock;
    RValue_SetReal(result, 0.0);
    if (CDS_Map* m = Find(args)) {
        if (m->Replace(&args[1], &args[2])) RValue_SetReal(result, 1.0);
    }
}
void ReplaceList(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    AddMarked(result, args, DS_MARK_LIST, true);
}
void ReplaceMap(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    AddMarked(result, args, DS_MARK_MAP, true);
}
void Delete(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    DsMutexGuard lock;
    if (CDS_Map* m = Find(args)) m->Delete(&args[1]);
}
void Exists(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    DsMutexGuard lock;
    if (CDS_Map* m = Find(args)) RValue_SetReal(result, m->Exists(&args[1]) ? 1.0 : 0.0);
}
void FindValue(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    DsMutexGuard lock;
    CDS_Map* m = Find(args);
    if (m == nullptr) return;
    CDS_MapEntry* e = m->Find(&args[1]);
    SetCopyOrUndefined(result, e ? &e->m_value : nullptr, true);
}
void SetKeyOrUndefined(RValue* result, const CDS_MapEntry* e) {
    SetCopyOrUndefined(result, e ? &e->m_key : nullptr, false);
}
void FindPrevious(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    DsMutexGuard lock;
    if (CDS_Map* m = Find(args)) SetKeyOrUndefined(result, m->FindPrevious(&args[1]));
}
void FindNext(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    DsMutexGuard lock;
    if (CDS_Map* m = Find(args)) SetKeyOrUndefined(result, m->FindNext(&args[1]));
}
void FindFirst(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    DsMutexGuard lock;
    if (CDS_Map* m = Find(args)) SetKeyOrUndefined(result, m->FindFirst());
}
void FindLast(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    DsMutexGuard lock;
    if (CDS_Map* m = Find(args)) SetKeyOrUndefined(result, m->FindLast());
}
void Write(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    DsMutexGuard lock;
    if (CDS_Map* m = Find(args)) DS_SetResultText(result, m->WriteText());
}
void Read(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    DsMutexGuard lock;
    CDS_Map* m = Find(args);
    if (m == nullptr) return;
    const char* text = ZoGetString(args, 1);
    if (text != nullptr) m->ReadText(text);
}

constexpr BuiltinRegistration kRows[] = {
    {"ds_map_create", F_DsMapCreate, 0, 1},
    {"ds_map_destroy", F_DsMapDestroy, 1, 1},
    {"ds_map_clear", F_DsMapClear, 1, 1},
    {"ds_map_copy", Copy, 2, 1},
    {"ds_map_size", Size, 1, 1},
    {"ds_map_empty", Empty, 1, 1},
    {"ds_map_add", F_DsMapAdd, 3, 1},
    {"ds_map_set", Set, 3, 1},
    {"ds_map_set_pre", SetPre, 3, 1},
    {"ds_map_set_post", SetPost, 3, 1},
    {"ds_map_add_list", F_DsMapAddList, 3, 1},
    {"ds_map_add_map", AddMap, 3, 1},
    {"ds_map_replace", Replace, 3, 1},
    {"ds_map_replace_list", ReplaceList, 3, 1},
    {"ds_map_replace_map", ReplaceMap, 3, 1},
    {"ds_map_delete", Delete, 2, 1},
    {"ds_map_exists", Exists, 2, 1},
    {"ds_map_find_value", FindValue, 2, 1},
    {"ds_map_find_previous", FindPrevious, 2, 1},
    {"ds_map_find_next", FindNext, 2, 1},
    {"ds_map_find_first", FindFirst, 1, 1},
    {"ds_map_find_last", FindLast, 1, 1},
    {"ds_map_write", Write, 1, 1},
    {"ds_map_read", Read, 2, 1},
};

}  // namespace builtins_ds_map_detail

void F_DsMapCreate(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    RValue_SetReal(result, DS_NewMap(builtins_ds_map_detail::BucketCount(argc, args)));
}
void F_DsMapDestroy(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    DsMutexGuard lock;
    int32_t id = ZoGetInt32(args, 0);
    if (!g_DsTables.maps.InTable(id)) {
        DS_ReportMissing();
        return;
    }
    DS_DestroyMapSlot(id);  // a free slot passes silently
}
void F_DsMapClear(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    DsMutexGuard lock;
    if (CDS_Map* m = builtins_ds_map_detail::Find(args)) {
        m->Clear();
    }
}
void F_DsMapAdd(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    DsMutexGuard lock;
    RValue_SetReal(result, 0.0);
    if (CDS_Map* m = builtins_ds_map_detail::Find(args)) {
        if (m->Add(&args[1], &args[2])) RValue_SetReal(result, 1.0);
    }
}
void F_DsMapAddList(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    builtins_ds_map_detail::AddMarked(result, args, DS_MARK_LIST, false);
}

const BuiltinRegistration* DS_MapBuiltins(int32_t* count) {
    namespace d = builtins_ds_map_detail;
    *count = static_cast<int32_t>(sizeof d::kRows / sizeof d::kRows[0]);
    return d::kRows;
}
