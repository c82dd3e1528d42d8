// The ds_stack_* built-ins.
#include "data/ds_builtins.h"
#include "data/ds_pools.h"
#include "data/ds_stack.h"
#include "script/vm/arguments.h"

namespace builtins_ds_stack_detail {

CDS_Stack* Find(int32_t id) {
    CDS_Stack* stack = g_DsTables.stacks.Get(id);
    if (stack == nullptr) DS_ReportMissing();
    return stack;
}
CDS_Stack* Find(const RValue* args) { return Find(ZoGetInt32(args, 0)); }

void Create(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    RValue_SetReal(result, DS_CreateStack());
}
void Destroy(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    if (!DS_DestroyStackSlot(ZoGetInt32(args, 0))) DS_ReportMissing();
}
void Clear(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CDS_Stack* s = Find(args)) s->Clear();
}
void Copy(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    CDS_Stack* target = Find(args);
    if (target == nullptr) return;
    if (CDS_Stack* source = Find(ZoGetInt32(args, 1))) target->Assign(source);
}
void Size(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CDS_Stack* s = Find(args)) RValue_SetReal(result, s->Size());
}
void Empty(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CDS_Stack* s = Find(args)) RValue_SetReal(result, s->Empty() ? 1.0 : 0.0);
}
void Push(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc < 2) {
        DS_ReportMissing();
        return;
    }
    CDS_Stack* s = Find(args);
    if (s == nullptr) return;
    for (int32_t i = 1; i < argc; ++i) s->Push(&args[i]);
}
void Pop(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    CDS_Stack* s = Find(args);
    if (s == nullptr) return;
    if (RValue* top = s->Pop()) DS_SetResultCopy(result, top, false);
    else RValue_Release(result);
}
void Top(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    CDS_Stack* s = Find(args);
    if (s == nullptr) return;
    if (RValue* top = s->Top()) DS_SetResultCopy(result, top, false);
    else RValue_Release(result);
}
void Write(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CDS_Stack* s = Find(args)) DS_SetResultText(result, s->WriteText());
}
void Read(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    CDS_Stack* s = Find(args);
    if (s == nullptr) return;
    const char* text = ZoGetString(args, 1);
    if (text != nullptr) s->ReadText(text, DS_LegacyArgument(argc, args));
}

constexpr BuiltinRegistration kRows[] = {
    {"ds_stack_create", Create, 0, 1}, {"ds_stack_destroy", Destroy, 1, 1}, {"ds_stack_clear", Clear, 1, 1},
    {"ds_stack_copy", Copy, 2, 1},     {"ds_stack_size", Size, 1, 1},       {"ds_stack_empty", Empty, 1, 1},
    {"ds_stack_push", Push, -1, 1},    {"ds_stack_pop", Pop, 1, 1},         {"ds_stack_top", Top, 1, 1},
    {"ds_stack_write", Write, 1, 1},   {"ds_stack_read", Read, 2, 1},
};

}  // namespace builtins_ds_stack_detail

const BuiltinRegistration* DS_StackBuiltins(int32_t* count) {
    namespace d = builtins_ds_stack_detail;
    *count = static_cast<int32_t>(sizeof d::kRows / sizeof d::kRows[0]);
    return d::kRows;
}
