// The walk over the instances an instance designator names.
#include "world/instance_iterator.h"

#include "world/instance_lists.h"
#include "world/instance.h"
#include "world/instance_pending_lists.h"
#include "world/object_kinds.h"

namespace instance_iterator_detail {

// From `index` on, the next entry of the list whose object index is exactly
// the target; its position is kept in `index`.
CInstance* ScanPending(InstanceIterator* it, const InstancePointerList& list) {
    // The index stays on a hit instead of moving past it, so asking again returns the same
    // instance until the iterator is advanced. Null entries are skipped.
    for (; it->index < list.m_count; ++it->index) {
        CInstance* instance = list.m_pItems[it->index];
        if (instance != nullptr && instance->i_objindex == it->target) return instance;
    }
    return nullptr;
}

// Unlike the pending-list scan, this also accepts instances whose object descends from the target.
bool NamesTarget(const CInstance* instance, int32_t target) {
    return instance->i_objindex == target || Object_InheritsFrom(instance->i_objindex, target);
}

}  // namespace instance_iterator_detail

// The value of target selects the walk: -3 takes the active list, -2 and -1 a single instance,
// 100005 an id lookup, and 7 the list of object 7. kTargetNoone has no branch of its own and goes
// through the object lookup.
void InstanceIterator_Begin(InstanceIterator* it, int32_t target, CInstance* self, CInstance* other,
                            uint8_t includeDeactivated) {
    *it = InstanceIterator();
    it->target = target;
    it->includeDeactivated = includeDeactivated;
    if (target == kTargetAll) {
        it->mode = kIterAll;
        it->allCurrent = g_RunInstances != nullptr ? g_RunInstances->m_pActiveFirst : nullptr;
    } else if (target == kTargetOther) {
        it->mode = kIterSingle;
        it->single = other;
    } else if (target == kTargetSelf) {
        it->mode = kIterSingle;
        it->single = self;
    } else if (target >= kTargetFirstInstanceId) {
        it->mode = kIterSingle;
        // An id that is not found leaves `single` null, which makes the walk empty from the start.
        it->single = InstanceIdMap::Find(target);
    } else {
        it->mode = kIterObjectList;
        // When the object does not exist the mode stays on the object list with a null node, so
        // the first Get returns null.
        it->object = Object_Get(target);
        if (it->object != nullptr) {
            it->node = it->object->m_pInstancesRecursiveFirst;
            // An empty object list has to switch mode here. Otherwise Get would return null in
            // object-list mode and the loop would end before the pending lists were looked at.
            if (it->node == nullptr || it->node->m_pInstance == nullptr) {
                it->mode = kIterPendingObjectChanges;
                it->index = 0;
            }
        }
    }
}

// Can move the walk on to the next stage when a pending list runs out, but it does not step past
// the instance it returns. The stages run in a fixed order: object changes, activations, then
// deactivated instances if requested.
CInstance* InstanceIterator_Get(InstanceIterator* it) {
    using namespace instance_iterator_detail;
    switch (it->mode) {
        case kIterAll: return it->allCurrent;
        case kIterSingle: return it->single;
        case kIterObjectList: return it->node != nullptr ? it->node->m_pInstance : nullptr;
        default: break;
    }
    // An object that does not exist yields nothing from the pending lists.
    if (it->object == nullptr) return nullptr;
    if (it->mode == kIterPendingObjectChanges) {
        if (CInstance* hit = ScanPending(it, PendingObjectChanges)) return hit;
        it->mode = kIterPendingActivations;
        it->index = 0;
    }
    if (it->mode == kIterPendingActivations) {
        if (CInstance* hit = ScanPending(it, PendingActivations)) return hit;
        it->mode = kIterDeactivated;
        it->index = 0;
        // Without the request the walk ends here; the mode is already the last one, so later calls
        // also return null.
        if (!it->includeDeactivated) return nullptr;
        it->deactivatedCurrent = g_RunInstances != nullptr ? g_RunInstances->m_pDeactiveFirst : nullptr;
    }
    if (it->mode == kIterDeactivated) {
        if (!it->includeDeactivated) return nullptr;
        // The cursor itself moves over non-matching instances and stops on the match, which
        // Advance then steps past.
        while (it->deactivatedCurrent != nullptr && !NamesTarget(it->deactivatedCurrent, it->target)) {
            it->deactivatedCurrent = it->deactivatedCurrent->m_pNext();
        }
        return it->deactivatedCurrent;
    }
    return nullptr;
}

void InstanceIterator_Advance(InstanceIterator* it) {
    switch (it->mode) {
        case kIterAll:
            if (it->allCurrent != nullptr) it->allCurrent = it->allCurrent->m_pNext();
            break;
        case kIterSingle: it->single = nullptr; break;
        case kIterObjectList:
            if (it->node != nullptr) it->node = it->node->m_pNext;
            // Moving to the pending lists as soon as the nodes run out lets the next Get carry on
            // instead of reporting the end.
            if (it->node == nullptr || it->node->m_pInstance == nullptr) {
                it->mode = kIterPendingObjectChanges;
                it->index = 0;
            }
            break;
        case kIterPendingObjectChanges:
            if (it->index >= PendingObjectChanges.m_count) {
                it->mode = kIterPendingActivations;
                it->index = 0;
            } else {
                // Steps past the entry Get returned; the next Get scans on from there.
                it->index++;
            }
            break;
        case kIterPendingActivations:
            if (it->index >= PendingActivations.m_count) {
                it->mode = kIterDeactivated;
                it->index = 0;
                // This mirrors the stage change in Get, so the deactivated walk starts at the list
                // head whichever of the two makes the switch.
                if (it->includeDeactivated && g_RunInstances != nullptr) it->deactivatedCurrent = g_RunInstances->m_pDeactiveFirst;
            } else {
                it->index++;
            }
            break;
        case kIterDeactivated:
            if (it->deactivatedCurrent != nullptr) it->deactivatedCurrent = it->deactivatedCurrent->m_pNext();
            break;
        default: break;
    }
}
