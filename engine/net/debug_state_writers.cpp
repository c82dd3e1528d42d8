// The state blocks of the runtime-state reply: the current interpreter frame
// with its locals and call stack, the global variables, the data-structure
// counts and the instance list.
#include <algorithm>

#include "base/console.h"
#include "base/text_lines.h"
#include "data/ds_pools.h"
#include "net/debug_commands.h"
#include "net/debug_hooks.h"
#include "net/debug_packet.h"
#include "script/value/script_object.h"
#include "script/vm/global_variables.h"
#include "script/vm/variable_names.h"
#include "script/vm/vm_exec.h"

namespace debug_state_detail {

// Turns the interpreter's current state into reply fields through DebugWriter.
// Debug_WriteCurrentFrame starts from g_pCurrentExec and ends with Debug_WriteCallStack, which
// follows m_pParent from frame to frame and lists the calls still open inside each one with
// WriteNestedLevels. Locals and instance variables share WriteVariables, while globals have a walk
// of their own that can also send names. Where a flag leaves a part out, a placeholder or an empty
// count is written instead, so the fields behind it keep their order.
constexpr int32_t kMaxNestedLevels = 100;
constexpr int32_t kInstanceVariableBase = 100000;

bool Holds(const RValue& v) { return v.Kind() != VALUE_UNSET; }

// Ids and values of an object's variables that hold a value: its slot array
// (slot i is id i) and then its slot map, in table order.
void WriteVariables(DebugWriter& w, const ZoObjectBase* o, bool withSlotArray, int32_t idBase) {
    // The block is opened and closed even for a null object, which therefore gives an empty list
    // and not a gap in the reply. Each id and value pair needs exactly one Add, because skipped
    // variables make the count unknown until the walk ends.
    DebugCountedBlock block(w);
    if (o != nullptr) {
        if (withSlotArray && o->m_slots != nullptr) {
            for (int32_t i = 0; i < o->m_numSlots; ++i) {
                if (!Holds(o->m_slots[i])) continue;
                // The base shifts the id on the wire: instance variable 7 goes out as 100007,
                // while a local with id 7 stays 7.
                w.S32(i + idBase);
                Debug_WriteValue(w, o->m_slots[i]);
                block.Add();
            }
        }
        if (const SlotMap* map = o->m_slotMap) {
            for (uint32_t i = 0; i < map->m_capacity; ++i) {
                const SlotMapEntry& e = map->m_entries[i];
                // The table is walked by capacity and not by number of entries, so places with a
                // zero hash or no cell must be passed over before the cell is read.
                if (e.m_hash == 0 || e.m_cell == nullptr || !Holds(*e.m_cell)) continue;
                w.S32(static_cast<int32_t>(e.m_id) + idBase);
                Debug_WriteValue(w, *e.m_cell);
                block.Add();
            }
        }
    }
    block.Close();
}

uint32_t IdOf(const CInstance* instance) {
    return static_cast<uint32_t>(instance != nullptr ? g_DebugLinkHooks.instanceId(instance) : 0);
}

// Arguments lying inside [low, high) of a frame's stack block, or none.
int32_t CheckedArgs(const uint8_t* args, int32_t count, const uint8_t* low, const uint8_t* high) {
    // An args pointer equal to high is accepted here and yields zero through the division below.
    if (count <= 0 || args == nullptr || args < low || args > high) return 0;
    // Each argument takes 16 bytes. With 40 bytes left before high and a count of 3, room is 2, so
    // only the two whole values are reported.
    const int64_t room = (high - args) / 16;
    return static_cast<int32_t>(std::min<int64_t>(count, room));
}

// The caller must pass an argc already limited by CheckedArgs, since the loop reads that many
// values without another test. The count goes out before the values, and null locals still produce
// an empty block.
void WriteLevel(DebugWriter& w, const VMBuffer* code, int32_t pc, const CInstance* self, const CInstance* other,
                const RValue* args, int32_t argc, const ZoObjectBase* locals) {
    w.U64(Debug_CodeHandle(code));
    w.U32(static_cast<uint32_t>(pc));
    w.U32(IdOf(self));
    w.U32(IdOf(other));
    w.U32(static_cast<uint32_t>(argc));
    for (int32_t i = 0; i < argc; ++i) Debug_WriteValue(w, args[i]);
    Debug_WriteLocals(w, locals);
}

// The levels of the script calls still open inside a frame, innermost first:
// each call record keeps its caller's state.
void WriteNestedLevels(DebugWriter& w, const VMExec* f, DebugCountedBlock& levels) {
    if (f->m_pStack == nullptr || f->m_pStackBase == nullptr) return;
    const uint8_t* low = f->m_pStack;
    const uint8_t* end = f->m_pStack + f->m_stackSize;
    const uint8_t* at = f->m_pStackBase;
    // The walk ends after 100 records even if the frame claims a deeper call chain, which bounds
    // the size of the reply.
    const int32_t count = std::min(f->m_callDepth, kMaxNestedLevels);
    for (int32_t k = 0; k < count; ++k) {
        // The whole record has to lie inside the stack block before it is loaded. Otherwise the
        // walk stops, and the levels already added stay valid.
        if (at < low || at + sizeof(VMCallRecord) > end) return;
        const VMCallRecord r = VM_Load<VMCallRecord>(at);
        if (r.m_pBuffer == nullptr) return;
        // Offsets in a record count back from the end of the block: in a block of 4096 bytes, an
        // m_args of 160 means byte 3936. The same holds for m_stackBase, which leads to the next
        // record out.
        const uint8_t* args = end - r.m_args;
        const int32_t argc = CheckedArgs(args, r.m_argCount, low, end);
        WriteLevel(w, r.m_pBuffer, r.m_pc, r.m_pSelf, r.m_pOther, reinterpret_cast<const RValue*>(args), argc,
                   r.m_pLocals);
        levels.Add();
        // A negative base marks the outermost record; its level has already been written at this
        // point.
        if (r.m_stackBase < 0) return;
        at = end - r.m_stackBase;
    }
}

}  // namespace debug_state_detail

using namespace debug_state_detail;

void Debug_WriteLocals(DebugWriter& w, const ZoObjectBase* locals) { WriteVariables(w, locals, true, 0); }

void Debug_WriteInstanceVariables(DebugWriter& w, const ZoObjectBase* instance) {
    // An instance's variables of its slot map; those of a slot array are not listed.
    WriteVariables(w, instance, false, kInstanceVariableBase);
}

void Debug_WriteCallStack(DebugWriter& w, int32_t flags) {
    if ((flags & DEBUG_STATE_CALL_STACK) == 0) {
        w.NoData();
        return;
    }
    const VMExec* current = g_pCurrentExec;
    // With no frame or no stack the count is 0, so the loop below never touches a null current.
    const int32_t argc = current != nullptr && current->m_pStack != nullptr
                             ? CheckedArgs(reinterpret_cast<const uint8_t*>(current->m_pArgs), current->m_argCount,
                                           current->m_pStack, current->m_pStack + current->m_stackSize)
                             : 0;
    w.U32(static_cast<uint32_t>(argc));
    for (int32_t i = 0; i < argc; ++i) Debug_WriteValue(w, current->m_pArgs[i]);
    DebugCountedBlock levels(w);
    for (const VMExec* f = current; f != nullptr; f = f->m_pParent) {
        // The current frame gets no level of its own: its code and position are written by
        // Debug_WriteCurrentFrame, and its arguments stand in front of the list. Its nested calls
        // are still listed.
        if (f != current) {
            const int32_t n = f->m_pStack != nullptr
                                  ? CheckedArgs(reinterpret_cast<const uint8_t*>(f->m_pArgs), f->m_argCount,
                                                f->m_pStack, f->m_pStack + f->m_stackSize)
                                  : 0;
            WriteLevel(w, f->m_pBuffer, f->m_currentOffset, f->m_pSelf, f->m_pOther, f->m_pArgs, n, f->m_pLocals);
            levels.Add();
        }
        WriteNestedLevels(w, f, levels);
    }
    levels.Close();
}

void Debug_WriteCurrentFrame(DebugWriter& w, int32_t flags) {
    const VMExec* f = g_pCurrentExec;
    if (f == nullptr) {
        // The all-ones handle stands for no running frame, and it is the only field written in
        // that case.
        w.U64(~0ull);
        return;
    }
    w.U64(Debug_CodeHandle(f->m_pBuffer));
    w.U32(static_cast<uint32_t>(f->m_currentOffset));
    // The form of self and other depends on this switch: plain 32-bit ids without the object
    // model, full object values with it.
    if (!ScriptObjectModelEnabled) {
        w.U32(IdOf(f->m_pSelf));
        w.U32(IdOf(f->m_pOther));
    } else {
        for (CInstance* i : {f->m_pSelf, f->m_pOther}) {
            RValue v{};
            v.pObj = i != nullptr ? g_DebugLinkHooks.objectOfInstance(i) : nullptr;
            v.kind = VALUE_OBJECT;
            Debug_WriteValue(w, v);  // a missing instance: handle 0
        }
    }
    if ((flags & DEBUG_STATE_LOCALS) != 0)
        Debug_WriteLocals(w, f->m_pLocals);
    else
        w.U32(0);
    // Whether an instance follows is known only after the hook has run, by which time its bytes
    // are behind the flag. So 0 is written first and patched to 1 when the hook reports success.
    const size_t flagAt = w.Position();
    w.U32(0);
    if ((flags & DEBUG_STATE_SELF) != 0 && f->m_pSelf != nullptr && g_DebugLinkHooks.writeInstanceOf(f->m_pSelf, w))
        w.PatchU32(flagAt, 1);
    Debug_WriteCallStack(w, flags);
}

void Debug_WriteGlobals(DebugWriter& w, int32_t flags) {
    DebugCountedBlock block(w);
    const ZoObjectBase* g = g_pGlobalVariables;
    if (g != nullptr && (flags & DEBUG_STATE_GLOBALS) != 0) {
        // Shared by the slot array and the slot map, so that both give entries of the same layout:
        // slot, name field in the new format, value.
        auto one = [&](int32_t slot, const RValue& value) {
            if (!Holds(value)) return;
            w.S32(slot);
            if (g_NewFormat) {
                // A name travels only when the slot is newly marked as sent; later replies carry a
                // zero word in its place. A slot outside the name table is sent with a null name.
                if (Debug_MarkIdSent(slot)) {
                    const char* name = slot >= 0 && slot < g_GlobalNames.count && slot < g_GlobalNames.capacity
                                           ? g_GlobalNames.items[slot]
                                           : nullptr;
                    w.String(name);
                    g_pDebugConsole->Output("Sending global name: varind:%d name:%s\n", static_cast<int>(slot),
                                            name != nullptr ? name : "<null>");
                } else {
                    w.U32(0);
                }
            }
            Debug_WriteValue(w, value);
            block.Add();
        };
        if (g->m_slots != nullptr)
            for (int32_t i = 0; i < g->m_numSlots; ++i) one(i, g->m_slots[i]);
        if (const SlotMap* map = g->m_slotMap)
            for (uint32_t i = 0; i < map->m_capacity; ++i) {
                const SlotMapEntry& e = map->m_entries[i];
                if (e.m_hash != 0 && e.m_cell != nullptr) one(static_cast<int32_t>(e.m_id), *e.m_cell);
            }
    }
    block.Close();
}

void Debug_WriteDSCounts(DebugWriter& w) {
    int32_t n = 0;
    DS_GetListPool(&n);
    w.U32(static_cast<uint32_t>(n));
    DS_GetStackPool(&n);
    w.U32(static_cast<uint32_t>(n));
    {
        // The guard covers only the read of the map count and is released before the count is
        // written.
        DsMutexGuard lock;
        DS_GetMapPool(&n);
    }
    w.U32(static_cast<uint32_t>(n));
    DS_GetQueuePool(&n);
    w.U32(static_cast<uint32_t>(n));
    DS_GetPriorityPool(&n);
    w.U32(static_cast<uint32_t>(n));
    DS_GetGridPool(&n);
    w.U32(static_cast<uint32_t>(n));
}

void Debug_WriteInstanceList(DebugWriter& w, int32_t flags) {
    DebugCountedBlock list(w);
    if ((flags & DEBUG_STATE_INSTANCES) != 0) {
        // The hook writes the entries itself and returns how many there were; the loop then brings
        // the block's count into line before Close.
        const uint32_t n = g_DebugLinkHooks.writeInstanceList(w);
        for (uint32_t i = 0; i < n; ++i) list.Add();
    }
    list.Close();
}
