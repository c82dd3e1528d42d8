// Instance activation and deactivation.
#include "world/instance_activation.h"

#include "world/instance_lists.h"
#include "assets/asset_tables.h"
#include "world/instance.h"
#include "base/memory_manager.h"
#include "world/instance_iterator.h"
#include "world/instance_pending_lists.h"
#include "world/object_kinds.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/value/ref_array.h"

namespace instance_activation_detail {

// Implements the script commands that switch instances off and on, for the whole room, by target
// or by region. Each F_ wrapper unpacks script arguments for its Activation_ counterpart, which
// finds instances by walking the room's two lists, through an iterator or by id. A change sets the
// instance's flag and adds it to PendingActivations, so list membership lags behind the flag.
// Region commands store their rectangle and lists in globals before the walk, because a visitor
// receives just the instance. The collection buffer is shared too, so a result lasts only until
// the next collection.
ActivationBuffer g_buffer;

// The region of the running region command.
struct Region {
    float left = 0, top = 0, right = 0, bottom = 0;
    // True selects instances that touch the rectangle, false those wholly outside it.
    bool inside = false;
};
Region g_region;
// Copies of the keep and drop arrays for the length of one command; read them only while the
// matching flag below is set.
RValue g_keep, g_drop;
bool g_haveKeep = false, g_haveDrop = false;

void Append(ActivationBuffer& b, CInstance* instance) {
    // Capacity goes 0, 32, 64 and so on, so the 33rd item causes the second allocation. Growing
    // may move the array, so do not hold m_pItems across an append.
    if (b.m_count == b.m_capacity) {
        const int32_t grown = b.m_capacity == 0 ? 32 : b.m_capacity * 2;
        b.m_pItems = static_cast<CInstance**>(MemReAlloc(b.m_pItems, sizeof(CInstance*) * grown));
        b.m_capacity = grown;
    }
    b.m_pItems[b.m_count++] = instance;
}

void SetRegion(float left, float top, float width, float height, bool inside) {
    g_region.left = left;
    g_region.top = top;
    g_region.right = left + width;
    g_region.bottom = top + height;
    g_region.inside = inside;
}

// Box test against the region; edges touching it count as inside.
bool BoxOutside(CInstance* i) {
    // A stale box is rebuilt before the test. Passing 1 also updates the collision index when its
    // entry no longer holds the new box.
    if (i->m_bboxDirty()) i->Compute_BoundingBox(1);
    const Region& r = g_region;
    // With a region from x 100 to 150, a box from 150 to 170 is not outside, as 150 > 150 is
    // false, but one from 151 to 170 is.
    return static_cast<float>(i->i_bbox[0]) > r.right || static_cast<float>(i->i_bbox[2]) < r.left ||
           static_cast<float>(i->i_bbox[1]) > r.bottom || static_cast<float>(i->i_bbox[3]) < r.top;
}

bool PointOutside(const CInstance* i) {
    const Region& r = g_region;
    return i->i_x() < r.left || i->i_x() > r.right || i->i_y() < r.top || i->i_y() > r.bottom;
}

bool HasShape(const CInstance* i) { return Sprite_Exists(i->i_spriteindex()) || Sprite_Exists(i->i_maskindex); }

bool ListMatches(bool have, const RValue& list, const CInstance* i) {
    if (!have || list.pRefArray == nullptr || list.pRefArray->m_rowCount < 1) return false;
    // Only the first row is searched. An entry of 7 matches instances of kind 7, the instance with
    // id 7, and kinds that inherit from 7.
    const RefArrayRow& row = list.pRefArray->m_rows[0];
    for (int32_t k = 0; k < row.m_length; ++k) {
        const double e = RValue_ToReal(&row.m_elements[k]);
        if (i->i_objindex == e || i->i_id == e) return true;
        const auto object = static_cast<int32_t>(e);
        if (Object_Exists(object) && Object_InheritsFrom(i->i_objindex, object)) return true;
    }
    return false;
}

bool TakeList(const RValue* argument, RValue& into) {
    if (argument == nullptr || argument->Kind() != VALUE_ARRAY) return false;
    // Starts the copy from undefined rather than from whatever the previous command left here.
    into = RValue_MakeUndefined();
    into.CopyFrom(*argument);
    return true;
}

void DropList(bool& have, RValue& list) {
    if (have) RValue_Release(&list);
    have = false;
}

// notme: self comes back after being deactivated with the rest.
void KeepSelf(CInstance* self, bool notMe) {
    // Must run after the walk, which may have switched self off. The flag check avoids queuing a
    // self that stayed active.
    if (self != nullptr && notMe && !self->i_marked() && self->i_deactivated()) Activation_Queue(self, false);
}

}  // namespace instance_activation_detail

using namespace instance_activation_detail;

void F_DeactivateAll(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    Activation_DeactivateAll(self, ZoGetBool(args, 0));
}
void F_DeactivateObject(RValue*, CInstance* self, CInstance* other, int32_t, RValue* args) {
    Activation_DeactivateObject(self, other, ZoGetInt32(args, 0));
}
void F_DeactivateRegion(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    Activation_DeactivateRegion(self, ZoGetFloat(args, 0), ZoGetFloat(args, 1), ZoGetFloat(args, 2),
                                ZoGetFloat(args, 3), ZoGetBool(args, 4), ZoGetBool(args, 5));
}
void F_DeactivateRegionSpecial(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    // argc is not consulted, so args must have eight slots. An argument 6 or 7 that is not an
    // array counts as no list.
    Activation_DeactivateRegionSpecial(self, ZoGetFloat(args, 0), ZoGetFloat(args, 1), ZoGetFloat(args, 2),
                                       ZoGetFloat(args, 3), ZoGetBool(args, 4), ZoGetBool(args, 5), &args[6],
                                       &args[7]);
}
void F_ActivateAll(RValue*, CInstance*, CInstance*, int32_t, RValue*) { Activation_ActivateAll(); }
void F_ActivateObject(RValue*, CInstance* self, CInstance* other, int32_t, RValue* args) {
    Activation_ActivateObject(self, other, ZoGetInt32(args, 0));
}
void F_ActivateRegion(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    Activation_ActivateRegion(ZoGetFloat(args, 0), ZoGetFloat(args, 1), ZoGetFloat(args, 2), ZoGetFloat(args, 3),
                              ZoGetBool(args, 4));
}

// Does not test the present flag or the mark; callers do that first where it matters.
void Activation_Queue(CInstance* instance, bool deactivated) {
    PendingActivations.Add(instance);
    instance->SetDeactivated(deactivated);
}

ActivationBuffer* Activation_CollectActive(TActivationVisitor visitor) {
    using namespace instance_activation_detail;
    g_buffer.m_count = 0;
    if (g_RunInstances == nullptr) return &g_buffer;
    CInstance* heads[2] = {g_RunInstances->m_pActiveFirst, g_RunInstances->m_pDeactiveFirst};
    // Both lists are walked because a flag changes before its instance is moved: one just switched
    // on may still be in the deactivated list.
    for (CInstance* head : heads) {
        CInstance* next = nullptr;
        for (CInstance* i = head; i != nullptr; i = next) {
            // Read before the visitor runs, so the walk does not depend on the instance's link
            // afterwards.
            next = i->m_pNext();
            if (i->i_marked() || i->i_deactivated()) continue;
            // With a visitor nothing is appended, and the returned buffer has a count of 0.
            if (visitor != nullptr) visitor(i);
            else Append(g_buffer, i);
        }
    }
    return &g_buffer;
}

ActivationBuffer* Activation_CollectDeactivated(TActivationVisitor visitor) {
    using namespace instance_activation_detail;
    g_buffer.m_count = 0;
    if (g_RunInstances == nullptr) return &g_buffer;
    CInstance* heads[2] = {g_RunInstances->m_pActiveFirst, g_RunInstances->m_pDeactiveFirst};
    for (CInstance* head : heads) {
        CInstance* next = nullptr;
        for (CInstance* i = head; i != nullptr; i = next) {
            next = i->m_pNext();
            if (i->i_marked() || !i->i_deactivated()) continue;
            if (visitor != nullptr) visitor(i);
            // Unlike the active walk, this records the instance even when a visitor ran, including
            // those the visitor left unchanged.
            Append(g_buffer, i);
        }
    }
    return &g_buffer;
}

void Activation_DeactivateIfInRegion(CInstance* instance) {
    using namespace instance_activation_detail;
    if (instance->i_marked() || instance->i_deactivated()) return;
    // With inside true, a touching box gives false != true and is queued; with inside false, only
    // boxes wholly outside are.
    if (BoxOutside(instance) != g_region.inside) Activation_Queue(instance, true);
}

void Activation_ActivateIfInRegion(CInstance* instance) {
    using namespace instance_activation_detail;
    // Without a sprite or mask the unrounded position is tested, so x 150.5 is outside a right
    // edge of 150.
    const bool outside = HasShape(instance) ? BoxOutside(instance) : PointOutside(instance);
    if (outside == g_region.inside || instance->i_marked() || !instance->i_deactivated()) return;
    Activation_Queue(instance, false);
}

void Activation_RegionSpecialStep(CInstance* instance) {
    using namespace instance_activation_detail;
    if (instance->i_marked()) return;
    if (!instance->i_deactivated()) {
        // The drop list is asked first, so an active instance named in both lists is switched off.
        // The keep list then spares its instances whatever the region says.
        if (ListMatches(g_haveDrop, g_drop, instance)) Activation_Queue(instance, true);
        else if (ListMatches(g_haveKeep, g_keep, instance)) return;
        else if (BoxOutside(instance) != g_region.inside) Activation_Queue(instance, true);
    } else if (ListMatches(g_haveKeep, g_keep, instance)) {
        Activation_Queue(instance, false);
    }
}

void Activation_DeactivateAll(CInstance* self, bool notMe) {
    using namespace instance_activation_detail;
    ActivationBuffer* b = Activation_CollectActive(nullptr);
    for (int32_t k = 0; k < b->m_count; ++k) {
        CInstance* i = b->m_pItems[k];
        if (!i->i_marked() && !i->i_deactivated()) Activation_Queue(i, true);
    }
    // Has to follow the loop: self is normally in the buffer, and the loop would switch it off
    // again.
    if (self != nullptr && notMe && !self->i_marked()) Activation_Queue(self, false);
}

void Activation_DeactivateObject(CInstance* self, CInstance* other, int32_t target) {
    // A local buffer, separate from the shared one, which this function must free itself.
    ActivationBuffer met;
    InstanceIterator it;
    InstanceIterator_Begin(&it, target, self, other, 0);
    for (CInstance* i; (i = InstanceIterator_Get(&it)) != nullptr; InstanceIterator_Advance(&it)) {
        if (i->i_marked() || i->i_deactivated()) continue;
        // Setting the flag during the walk means an instance met twice is recorded once. The
        // pending list is filled only after the iterator has finished.
        i->SetDeactivated(true);
        instance_activation_detail::Append(met, i);
    }
    for (int32_t k = 0; k < met.m_count; ++k) PendingActivations.Add(met.m_pItems[k]);
    MemFree(met.m_pItems);
}

void Activation_DeactivateRegion(CInstance* self, float left, float top, float width, float height, bool inside,
                                 bool notMe) {
    using namespace instance_activation_detail;
    SetRegion(left, top, width, height, inside);
    Activation_CollectActive(Activation_DeactivateIfInRegion);
    KeepSelf(self, notMe);
}

void Activation_DeactivateRegionSpecial(CInstance* self, float left, float top, float width, float height,
                                        bool inside, bool notMe, const RValue* keep, const RValue* drop) {
    using namespace instance_activation_detail;
    SetRegion(left, top, width, height, inside);
    g_haveKeep = TakeList(keep, g_keep);
    g_haveDrop = TakeList(drop, g_drop);
    Activation_CollectActive(Activation_RegionSpecialStep);
    DropList(g_haveKeep, g_keep);
    DropList(g_haveDrop, g_drop);
    // notMe outranks the drop list: a self that was dropped is switched on again here.
    KeepSelf(self, notMe);
}

void Activation_ActivateAll() {
    ActivationBuffer* b = Activation_CollectDeactivated(nullptr);
    for (int32_t k = 0; k < b->m_count; ++k) {
        CInstance* i = b->m_pItems[k];
        if (!i->i_marked() && i->i_deactivated()) Activation_Queue(i, false);
    }
}

void Activation_ActivateObject(CInstance* self, CInstance* other, int32_t target) {
    if (target == kTargetAll) {
        Activation_ActivateAll();
        return;
    }
    if (target == kTargetSelf || target == kTargetOther) {
        CInstance* i = target == kTargetSelf ? self : other;
        // The flag is not checked, so self or other is queued even when already active.
        if (i != nullptr && !i->i_marked()) Activation_Queue(i, false);
        return;
    }
    // Targets from this value up are instance ids; what remains below is taken as an object kind,
    // matched with its descendants.
    if (target >= kTargetFirstInstanceId) {
        CInstance* i = InstanceIdMap::Find(target);
        if (i != nullptr && !i->i_marked() && i->i_deactivated()) Activation_Queue(i, false);
        return;
    }
    ActivationBuffer* b = Activation_CollectDeactivated(nullptr);
    for (int32_t k = 0; k < b->m_count; ++k) {
        CInstance* i = b->m_pItems[k];
        if (i->i_marked() || !i->i_deactivated()) continue;
        if (i->i_objindex == target || Object_InheritsFrom(i->i_objindex, target)) Activation_Queue(i, false);
    }
}

void Activation_ActivateRegion(float left, float top, float width, float height, bool inside) {
    instance_activation_detail::SetRegion(left, top, width, height, inside);
    Activation_CollectDeactivated(Activation_ActivateIfInRegion);
}

void Activation_Free() {
    using namespace instance_activation_detail;
    MemFree(g_buffer.m_pItems);
    // Null items with zero capacity make a later append allocate afresh instead of writing to
    // freed memory.
    g_buffer = ActivationBuffer{};
}
