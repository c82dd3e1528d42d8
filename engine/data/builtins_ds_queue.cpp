// The ds_queue_* built-ins.
#include "data/ds_builtins.h"
#include "data/ds_pools.h"
#include "data/ds_stack.h"
#include "script/vm/arguments.h"

namespace builtins_ds_queue_detail {

CDS_Queue* Find(int32_t id) {
    CDS_Queue* queue = g_DsTables.queues.Get(id);
    if (queue == nullptr) DS_ReportMissing();
    return queue;
}
CDS_Queue* Find(const RValue* args) { return Find(ZoGetInt32(args, 0)); }

void SetCopyOrUndefined(RValue* result, const RValue* value) {
    if (value) DS_SetResultCopy(result, value, false);
    else RValue_Release(result);
}

void Destroy(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    if (!DS_DestroyQueueSlot(ZoGetInt32(args, 0))) DS_ReportMissing();
}
void Copy(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    CDS_Queue* target = Find(args);
    if (target == nullptr) return;
    if (CDS_Queue* source = Find(ZoGetInt32(args, 1))) target->Assign(source);
}
void Empty(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CDS_Queue* q = Find(args)) RValue_SetReal(result, q->Empty() ? 1.0 : 0.0);
}
void Head(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CDS_Queue* q = Find(args)) SetCopyOrUndefined(result, q->Head());
}
void Tail(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CDS_Queue* q = Find(args)) SetCopyOrUndefined(result, q->Tail());
}
void Write(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CDS_Queue* q = Find(args)) DS_SetResultText(result, q->WriteText());
}
void Read(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    CDS_Queue* q = Find(args);
    if (q == nullptr) return;
    const char* text = ZoGetString(args, 1);
    if (text != nullptr) q->ReadText(text, DS_LegacyArgument(argc, args));
}

constexpr BuiltinRegistration kRows[] = {
    {"ds_queue_create", F_DsQueueCreate, 0, 1},   {"ds_queue_destroy", Destroy, 1, 1},
    {"ds_queue_clear", F_DsQueueClear, 1, 1},     {"ds_queue_copy", Copy, 2, 1},
    {"ds_queue_size", F_DsQueueSize, 1, 1},       {"ds_queue_empty", Empty, 1, 1},
    {"ds_queue_enqueue", F_DsQueueEnqueue, -1, 1}, {"ds_queue_dequeue", F_DsQueueDequeue, 1, 1},
    {"ds_queue_head", Head, 1, 1},                {"ds_queue_tail", Tail, 1, 1},
    {"ds_queue_write", Write, 1, 1},              {"ds_queue_read", Read, 2, 1},
};

}  // namespace builtins_ds_queue_detail

void F_DsQueueCreate(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    RValue_SetReal(result, DS_NewQueue());
}
void F_DsQueueClear(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CDS_Queue* q = builtins_ds_queue_detail::Find(args)) q->Clear();
}
void F_DsQueueSize(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CDS_Queue* q = builtins_ds_queue_detail::Find(args)) RValue_SetReal(result, q->Size());
}
void F_DsQueueEnqueue(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    // Any number of arguments: with no id at all there is no queue to find;
    // with only the id nothing is added and nothing reported.
    if (argc < 1) {
        DS_ReportMissing();
        return;
    }
    CDS_Queue* q = builtins_ds_queue_detail::Find(args);
    if (q == nullptr) return;
    for (int32_t i = 1; i < argc; ++i) q->Enqueue(&args[i]);
}
void F_DsQueueDequeue(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    if (CDS_Queue* q = builtins_ds_queue_detail::Find(args)) {
        builtins_ds_queue_detail::SetCopyOrUndefined(result, q->Dequeue());
    }
}

const BuiltinRegistration* DS_QueueBuiltins(int32_t* count) {
    namespace d = builtins_ds_queue_detail;
    *count = static_cast<int32_t>(sizeof d::kRows / sizeof d::kRows[0]);
    return d::kRows;
}
