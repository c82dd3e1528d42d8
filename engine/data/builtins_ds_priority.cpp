// The ds_priority_* built-ins.
#include "data/ds_builtins.h"
#include "data/ds_pools.h"
#include "data/ds_priority.h"
#include "script/vm/arguments.h"

namespace builtins_ds_priority_detail {

CDS_Priority* Find(int32_t id) {
    CDS_Priority* p = g_DsTables.priorities.Get(id);
    if (p == nullptr) DS_ReportMissing();
    return p;
}
CDS_Priority* Find(const RValue* args) { return Find(ZoGetInt32(args, 0)); }

void SetCopyOrUndefined(RValue* result, const RValue* value) {
    if (value) DS_SetResultCopy(result, value, false);
    else RValue_Release(result);
}

void Create(RValue* result, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(result, DS_NewPriority()); }
void Destroy(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    if (!DS_DestroyPrioritySlot(ZoGetInt32(args, 0))) DS_ReportMissing();
}
void Clear(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CDS_Priority* p = Find(args)) p->Clear();
}
void Copy(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    CDS_Priority* target = Find(args);
    if (target == nullptr) return;
    if (CDS_Priority* source = Find(ZoGetInt32(args, 1))) target->Assign(source);
}
void Size(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CDS_Priority* p = Find(args)) RValue_SetReal(result, p->Size());
}
void Empty(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CDS_Priority* p = Find(args)) RValue_SetReal(result, p->Empty() ? 1.0 : 0.0);
}
void Add(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CDS_Priority* p = Find(args)) p->Add(&args[1], &args[2]);
}
void ChangePriority(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CDS_Priority* p = Find(args)) p->ChangePriority(&args[1], &args[2]);
}
void FindPriority(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CDS_Priority* p = Find(args)) SetCopyOrUndefined(result, p->FindPriority(&args[1]));
}
void DeleteValue(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CDS_Priority* p = Find(args)) p->DeleteValue(&args[1]);
}
void DeleteMin(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CDS_Priority* p = Find(args)) p->DeleteMin(result);
}
void FindMin(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CDS_Priority* p = Find(args)) SetCopyOrUndefined(result, p->FindMin());
}
void DeleteMax(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CDS_Priority* p = Find(args)) p->DeleteMax(result);
}
void FindMax(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CDS_Priority* p = Find(args)) SetCopyOrUndefined(result, p->FindMax());
}
void Write(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CDS_Priority* p = Find(args)) DS_SetResultText(result, p->WriteText());
}
void Read(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    CDS_Priority* p = Find(args);
    if (p == nullptr) return;
    const char* text = ZoGetString(args, 1);
    if (text != nullptr) p->ReadText(text, argc >= 3 && ZoGetBool(args, 2));
}

constexpr BuiltinRegistration kRows[] = {
    {"ds_priority_create", Create, 0, 1},
    {"ds_priority_destroy", Destroy, 1, 1},
    {"ds_priority_clear", Clear, 1, 1},
    {"ds_priority_copy", Copy, 2, 1},
    {"ds_priority_size", Size, 1, 1},
    {"ds_priority_empty", Empty, 1, 1},
    {"ds_priority_add", Add, 3, 1},
    {"ds_priority_change_priority", ChangePriority, 3, 1},
    {"ds_priority_find_priority", FindPriority, 2, 1},
    {"ds_priority_delete_value", DeleteValue, 2, 1},
    {"ds_priority_delete_min", DeleteMin, 1, 1},
    {"ds_priority_find_min", FindMin, 1, 1},
    {"ds_priority_delete_max", DeleteMax, 1, 1},
    {"ds_priority_find_max", FindMax, 1, 1},
    {"ds_priority_write", Write, 1, 1},
    {"ds_priority_read", Read, 2, 1},
};

}  // namespace builtins_ds_priority_detail

const BuiltinRegistration* DS_PriorityBuiltins(int32_t* count) {
    namespace d = builtins_ds_priority_detail;
    *count = static_cast<int32_t>(sizeof d::kRows / sizeof d::kRows[0]);
    return d::kRows;
}
