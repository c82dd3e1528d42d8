// Reading and writing variables by id: one instance, the instances a target
// designates (self, other, all, an object kind, an id), and object kinds.
#include "world/variable_access.h"

#include <cstring>

#include "world/instance_lists.h"
#include "base/memory_manager.h"
#include "objectlib/js_primitives.h"
#include "script/value/ref_array.h"
#include "script/value/rvalue.h"
#include "script/value/script_object.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/builtin_variables.h"
#include "script/vm/context_stack.h"
#include "script/vm/runtime_error.h"
#include "script/vm/variable_names.h"
#include "world/instance.h"
#include "world/instance_pending_lists.h"
#include "world/object_kinds.h"
#include "world/with_iteration.h"

namespace variable_access_detail {

using namespace variable_cells;

// Stands in as the name when no object can be resolved; Variable_GetTargetObjectName returns it in
// place of null, so its text can go straight into a message.
constexpr const char* kUnknownObject = "<unknown_object>";

// First live instance of object kind k: its own list, then the two waiting
// lists (by kind or ancestor for the value reads, by own index for slot reads).
CInstance* FirstOfObject(int32_t k, bool byAncestor) {
    // Only the kind's own list is walked, not the recursive one, so an active instance of a child
    // kind is not found here even when byAncestor is true. The walk also ends at the first node
    // that has no instance.
    if (CObject* kind = Object_Get(k)) {
        for (ObjectInstanceNode* n = kind->m_pInstancesFirst; n != nullptr && n->m_pInstance != nullptr; n = n->m_pNext) {
            if (n->m_pInstance->IsLive()) return n->m_pInstance;
        }
    }
    // These lists are searched only after the kind's own list has no live instance, and object
    // changes come before activations, so the order decides which instance answers a read.
    const InstancePointerList* lists[2] = {&PendingObjectChanges, &PendingActivations};
    for (const InstancePointerList* list : lists) {
        for (int32_t i = 0; i < list->m_count; ++i) {
            CInstance* inst = list->m_pItems[i];
            if (inst == nullptr || !inst->IsLive()) continue;
            // With kind 5 descending from kind 3, a value read of 3 accepts a waiting instance of
            // kind 5, while a slot read of 3 passes over it.
            if (byAncestor ? Object_InstanceIsKindOf(inst, k) : inst->i_objindex == k) return inst;
        }
    }
    return nullptr;
}

CInstance* FirstLiveActive() {
    for (CInstance* i = (g_RunInstances != nullptr ? g_RunInstances->m_pActiveFirst : nullptr); i != nullptr; i = i->m_pNext()) {
        if (i->IsLive()) return i;
    }
    return nullptr;
}

// Splits the target by range: -3 takes the first live active instance, other negatives find
// nothing, 0 up to USER_VARIABLE_BASE - 1 is an object kind, and USER_VARIABLE_BASE upwards is an
// instance id. Self and other therefore have to be turned into an instance or id before the call.
CInstance* FindForRead(int32_t target, bool byAncestor) {
    if (target == -3) return FirstLiveActive();
    if (target < 0) return nullptr;
    if (target < USER_VARIABLE_BASE) return FirstOfObject(target, byAncestor);
    CInstance* inst = InstanceIdMap::Find(target);
    // An instance found by id is tested for its mark alone, not with IsLive() as in the list
    // walks.
    return (inst != nullptr && inst->i_marked() == 0) ? inst : nullptr;
}

// Calls `visit` on every instance a write through the target reaches; answers
// how many. `valueForm` selects the value write's walk of the waiting lists.
template <typename Visit>
int32_t ForEachWriteTarget(int32_t target, bool valueForm, Visit visit) {
    // Counts visits, not distinct instances: nothing here filters out an instance that is met in
    // more than one list.
    int32_t count = 0;
    if (target == -3) {
        for (CInstance* i = (g_RunInstances != nullptr ? g_RunInstances->m_pActiveFirst : nullptr); i != nullptr; i = i->m_pNext()) {
            if (i->IsLive()) {
                visit(i);
                ++count;
            }
        }
    } else if (target >= USER_VARIABLE_BASE) {
        CInstance* inst = InstanceIdMap::Find(target);
        if (inst != nullptr && inst->i_marked() == 0) {
            visit(inst);
            ++count;
        }
    } else if (target >= 0) {
        if (CObject* kind = Object_Get(target)) {
            // The next link is read after visit returns, so visit must leave the current node in
            // its list.
            for (ObjectInstanceNode* n = kind->m_pInstancesFirst; n != nullptr && n->m_pInstance != nullptr;
                 n = n->m_pNext) {
                if (n->m_pInstance->IsLive()) {
                    visit(n->m_pInstance);
                    ++count;
                }
            }
        }
        for (int32_t i = 0; i < ObjectChangeList.m_count; ++i) {
            CInstance* inst = ObjectChangeList.m_pItems[i];
            if (inst == nullptr || !inst->IsLive()) continue;
            if (valueForm ? Object_InstanceIsKindOf(inst, target) : inst->i_objindex == target) {
                visit(inst);
                ++count;
            }
        }
        // Slot writes stop after the object change list; only value writes go on to instances
        // waiting for reactivation.
        if (valueForm) {
            for (int32_t i = 0; i < ReactivationList.m_count; ++i) {
                CInstance* inst = ReactivationList.m_pItems[i];
                if (inst != nullptr && inst->IsLive() && Object_InstanceIsKindOf(inst, target)) {
                    visit(inst);
                    ++count;
                }
            }
        }
    }
    return count;
}

}  // namespace variable_access_detail

bool Variable_GetValue(CInstance* self, int32_t id, uint32_t arrayIndex, RValue* out) {
    using namespace variable_access_detail;
    if (IsBuiltinId(id)) {
        const BuiltinVariable* row = Row(id);
        // A row without a getter makes the read fail instead of being called.
        return row != nullptr && row->getter != nullptr && row->getter(self, arrayIndex, out);
    }
    if (!HasSlots(self)) return false;
    if (id < USER_VARIABLE_BASE) return false;
    // User ids are offset by USER_VARIABLE_BASE, so id USER_VARIABLE_BASE + 3 asks for variable 3.
    // Ids below the base were refused above, which keeps the index from going negative.
    RValue* cell = self->UserVariableCell(id - USER_VARIABLE_BASE);
    return cell != nullptr && ReadCell(out, cell, arrayIndex);
}

bool Variable_SetValue(CInstance* self, int32_t id, uint32_t arrayIndex, RValue* value) {
    using namespace variable_access_detail;
    if (id <= static_cast<int32_t>(BUILTIN_VARIABLE_LAST_ID)) {
        const BuiltinVariable* row = Row(id);
        if (row == nullptr || !row->writable) return false;
        return row->setter(self, arrayIndex, value);
    }
    // An instance without slots drops the write and still reports success, unlike
    // Variable_GetValue, which fails for it.
    if (HasSlots(self)) {
        RValue* cell = id < USER_VARIABLE_BASE ? nullptr : self->UserVariableCell(id - USER_VARIABLE_BASE);
        if (cell == nullptr) return false;
        WriteCell(cell, value, arrayIndex);
    }
    return true;
}

bool Variable_GetValueOnObject(int32_t objectIndex, int32_t id, uint32_t arrayIndex, RValue* out) {
    // Cleared first so that after a false result the caller can tell a missing instance (1) from a
    // variable that could not be read (0).
    Variable_NotFound = 0;
    CInstance* inst = variable_access_detail::FirstOfObject(objectIndex, true);
    if (inst == nullptr) {
        Variable_NotFound = 1;
        return false;
    }
    return Variable_GetValue(inst, id, arrayIndex, out);
}

bool Variable_GetSlotOnObject(int32_t objectIndex, int32_t slot, uint32_t arrayIndex, RValue* out) {
    CInstance* inst = variable_access_detail::FirstOfObject(objectIndex, false);
    if (inst == nullptr) return false;
    if (slot < 0) return false;
    // The result of ReadCell is ignored, so true means that an instance was found and the slot was
    // not negative.
    variable_access_detail::ReadCell(out, inst->SlotCell(slot), arrayIndex);
    return true;
}

bool Variable_GetValueOnTarget(int32_t target, int32_t id, uint32_t arrayIndex, RValue* out) {
    Variable_NotFound = 0;
    CInstance* inst = variable_access_detail::FindForRead(target, true);
    if (inst == nullptr) {
        Variable_NotFound = 1;
        return false;
    }
    return Variable_GetValue(inst, id, arrayIndex, out);
}

bool Variable_GetSlotOnTarget(int32_t target, int32_t slot, uint32_t arrayIndex, RValue* out) {
    // Unlike the value read, this leaves Variable_NotFound untouched, so a caller cannot use it to
    // learn why the slot read failed.
    CInstance* inst = variable_access_detail::FindForRead(target, false);
    if (inst == nullptr || slot < 0) return false;
    variable_access_detail::ReadCell(out, inst->SlotCell(slot), arrayIndex);
    return true;
}

bool Variable_SetValueOnTarget(int32_t target, int32_t id, uint32_t arrayIndex, RValue* value) {
    using namespace variable_access_detail;
    if (target < 0 && target != -3) return false;
    // User variables start at true and stay there: a failed write on one instance is not reported.
    // For a built-in the last instance visited decides, so results of false then true give true.
    bool result = !IsBuiltinId(id);
    int32_t found = ForEachWriteTarget(target, true, [&](CInstance* inst) {
        bool r = Variable_SetValue(inst, id, arrayIndex, value);
        if (IsBuiltinId(id)) result = r;
    });
    // The error is raised only when no instance was reached; a refused write on an instance that
    // was found just returns false.
    if (found > 0) return result;
    if (target == -3 || target >= USER_VARIABLE_BASE) {
        VM_Error("Unable to find any instance for object index '%d'", target);
    } else {
        // A kind can exist and have no instances, so its name is looked up separately; "(null)" is
        // printed when the index holds no kind.
        CObject* kind = Object_Get(target);
        VM_Error("Unable to find any instance for object index '%d' name '%s'", target,
                 kind != nullptr ? Object_GetName(target) : "(null)");
    }
    return false;
}

bool Variable_SetSlotOnTarget(int32_t target, int32_t slot, uint32_t arrayIndex, RValue* value) {
    using namespace variable_access_detail;
    if (target < 0 && target != -3) return false;
    if (slot < 0) return false;
    // The visit count is dropped, so writing a slot to a target with no instances succeeds without
    // an error.
    ForEachWriteTarget(target, false, [&](CInstance* inst) { WriteCell(inst->SlotCell(slot), value, arrayIndex); });
    return true;
}

const char* Variable_GetTargetObjectName(int32_t target) {
    using namespace variable_access_detail;
    if (target == -3) {
        CInstance* inst = FirstLiveActive();
        if (inst == nullptr) {
            Variable_NotFound = 1;
            return kUnknownObject;
        }
        return Object_GetName(inst->i_objindex);
    }
    if (target < 0) return kUnknownObject;
    if (target >= USER_VARIABLE_BASE) {
        CInstance* inst = InstanceIdMap::Find(target);
        if (inst == nullptr || inst->i_marked() != 0) return kUnknownObject;
        return Object_GetName(inst->i_objindex);
    }
    // A kind index is named from the object table directly, so it needs no live instance.
    return Object_GetName(target);
}
