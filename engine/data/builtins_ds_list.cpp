// The ds_list_* built-ins.
#include <cstdio>

#include "data/ds_builtins.h"
#include "data/ds_list.h"
#include "data/ds_nested.h"
#include "data/ds_pools.h"
#include "script/vm/arguments.h"
#include "script/vm/runtime_error.h"

namespace builtins_ds_list_detail {

// Callers take null as dealt with: they return and report nothing more.
CDS_List* Find(int32_t id) { return DS_GetList(id); }
CDS_List* Find(const RValue* args) { return Find(ZoGetInt32(args, 0)); }

// A position the list can never reach is a runtime error; the list stays as it was.
bool PositionAllowed(const char* name, int32_t pos) {
    // Positions count from 0, so the last one allowed is DS_MAX_ENTRIES - 1. Only the upper end is
    // tested: a negative position passes here, and Set and SetPost hand it on to CDS_List::Set.
    if (pos < DS_MAX_ENTRIES) return true;
    char message[160];
    // The cast makes the argument match %lld whatever integer type the constant has. A text too
    // long for the array would be cut, still with its closing zero.
    std::snprintf(message, sizeof message, "%s: position %d is past the largest list size (%lld entries)", name, pos,
                  static_cast<long long>(DS_MAX_ENTRIES));
    Error_ShowRuntime(message, false);
    return false;
}

void Copy(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    CDS_List* target = Find(args);
    if (target == nullptr) return;
    CDS_List* source = Find(ZoGetInt32(args, 1));
    if (source == nullptr) return;
    // The lock is taken once both lists are found, so the early returns never hold it, and it
    // covers the whole Assign.
    DsMutexGuard lock;
    target->Assign(source);
}
// With a missing list the result keeps the value it came in with.
void Empty(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CDS_List* l = Find(args)) RValue_SetReal(result, l->Empty() ? 1.0 : 0.0);
}
void Insert(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CDS_List* l = Find(args)) l->Insert(ZoGetInt32(args, 1), &args[2]);
}
void Replace(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CDS_List* l = Find(args)) l->Replace(ZoGetInt32(args, 1), &args[2]);
}
void Delete(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CDS_List* l = Find(args)) l->Delete(ZoGetInt32(args, 1));
}
void FindIndex(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CDS_List* l = Find(args)) RValue_SetReal(result, l->FindIndex(&args[1]));
}
// A position without an entry releases the result and reports nothing; a missing list leaves the
// result alone.
void FindValue(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    CDS_List* l = Find(args);
    if (l == nullptr) return;
    if (RValue* entry = l->Get(ZoGetInt32(args, 1))) DS_SetResultCopy(result, entry, true);
    else RValue_Release(result);
}
// Sets one mark on the entry in place (the other mark stays) and answers it.
void Mark(RValue* result, RValue* args, uint32_t mark) {
    CDS_List* l = Find(args);
    if (l == nullptr) return;
    // Get gives the entry itself and not a copy, which is what lets the mark below stay in the
    // list.
    RValue* entry = l->Get(ZoGetInt32(args, 1));
    if (entry == nullptr) {
        RValue_Release(result);
        return;
    }
    // The mark is OR-ed into kind, so the value's type bits and an earlier mark survive, and
    // marking twice changes nothing. From here on the raw field holds more than the type, so code
    // that compares it directly must allow for the marks.
    entry->kind |= mark;
    DS_SetResultCopy(result, entry, true);
}
void MarkAsList(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) { Mark(result, args, DS_MARK_LIST); }
void Sort(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CDS_List* l = Find(args)) l->Sort(ZoGetBool(args, 1));
}
void Shuffle(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CDS_List* l = Find(args)) l->Shuffle();
}
void Write(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CDS_List* l = Find(args)) DS_SetResultText(result, l->WriteText());
}
// As with ds_grid_read, a null text leaves the list unread, and the real argument count goes to
// DS_LegacyArgument.
void Read(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    CDS_List* l = Find(args);
    if (l == nullptr) return;
    const char* text = ZoGetString(args, 1);
    if (text != nullptr) l->ReadText(text, DS_LegacyArgument(argc, args));
}
// The position is tested before the list is touched. The null stands where SetPost passes its
// result.
void Set(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    CDS_List* l = Find(args);
    if (l == nullptr || !PositionAllowed("ds_list_set", ZoGetInt32(args, 1))) return;
    l->Set(ZoGetInt32(args, 1), &args[2], nullptr);
}
// The result goes into Set itself, because once that call returns the entry holds the new value
// and the old one can no longer be read from the list.
void SetPost(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    CDS_List* l = Find(args);
    if (l == nullptr || !PositionAllowed("ds_list_set_post", ZoGetInt32(args, 1))) return;
    l->Set(ZoGetInt32(args, 1), &args[2], result);
}
// Stores first and reads the entry back, so the script gets the new value: an entry of 5 set to 8
// answers 8. A negative position returns before PositionAllowed, with no message and no change. If
// no entry is there after the store, the result stays untouched.
void SetPre(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    CDS_List* l = Find(args);
    if (l == nullptr) return;
    int32_t pos = ZoGetInt32(args, 1);
    if (pos < 0 || !PositionAllowed("ds_list_set_pre", pos)) return;
    l->Set(pos, &args[2], nullptr);
    if (RValue* stored = l->Get(pos)) DS_SetResultCopy(result, stored, false);
}

// ds_list_add has -1 because it takes a varying number of values, so its handler must test argc
// itself. The F_ handlers are defined after this table and therefore need their declarations from
// a header included above.
constexpr BuiltinRegistration kRows[] = {
    {"ds_list_create", F_DsListCreate, 0, 1},
    {"ds_list_destroy", F_DsListDestroy, 1, 1},
    {"ds_list_clear", F_DsListClear, 1, 1},
    {"ds_list_copy", Copy, 2, 1},
    {"ds_list_size", F_DsListSize, 1, 1},
    {"ds_list_empty", Empty, 1, 1},
    {"ds_list_add", F_DsListAdd, -1, 1},
    {"ds_list_insert", Insert, 3, 1},
    {"ds_list_replace", Replace, 3, 1},
    {"ds_list_delete", Delete, 2, 1},
    {"ds_list_find_index", FindIndex, 2, 1},
    {"ds_list_find_value", FindValue, 2, 1},
    {"ds_list_mark_as_list", MarkAsList, 2, 1},
    {"ds_list_mark_as_map", F_DsListMarkAsMap, 2, 1},
    {"ds_list_sort", Sort, 2, 1},
    {"ds_list_shuffle", Shuffle, 1, 1},
    {"ds_list_write", Write, 1, 1},
    {"ds_list_read", Read, 2, 1},
    {"ds_list_set", Set, 3, 1},
    {"ds_list_set_post", SetPost, 3, 1},
    {"ds_list_set_pre", SetPre, 3, 1},
};

}  // namespace builtins_ds_list_detail

void F_DsListCreate(RValue* result, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(result, DS_NewList()); }
// An id outside the table is reported, while one inside it whose slot is already free is not.
// Destroying a list a second time, with its slot still free, therefore says nothing.
void F_DsListDestroy(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    int32_t id = ZoGetInt32(args, 0);
    if (!g_DsTables.lists.InTable(id)) {
        DS_ReportMissing();
        return;
    }
    DS_DestroyListSlot(id);  // a free slot passes silently
}
void F_DsListClear(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CDS_List* l = builtins_ds_list_detail::Find(args)) {
        l->Clear();
    }
}
void F_DsListSize(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CDS_List* l = builtins_ds_list_detail::Find(args)) RValue_SetReal(result, l->Size());
}
// argc includes the list id, so 2 is the least that adds something. Values are appended in script
// order: with argc 4 these are args[1], args[2] and args[3]. With fewer than 2 the
// missing-structure report is used and no list is looked up.
void F_DsListAdd(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc < 2) {
        DS_ReportMissing();
        return;
    }
    CDS_List* l = builtins_ds_list_detail::Find(args);
    if (l == nullptr) return;
    for (int32_t i = 1; i < argc; ++i) l->Add(&args[i]);
}
// Shares Mark with ds_list_mark_as_list; the two differ only in the bit they set.
void F_DsListMarkAsMap(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    builtins_ds_list_detail::Mark(result, args, DS_MARK_MAP);
}

// AddFamily needs both answers: the rows as the return value and their number through the pointer,
// which must not be null.
const BuiltinRegistration* DS_ListBuiltins(int32_t* count) {
    namespace d = builtins_ds_list_detail;
    *count = static_cast<int32_t>(sizeof d::kRows / sizeof d::kRows[0]);
    return d::kRows;
}
