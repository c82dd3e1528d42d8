// With-iteration over the instances a target designates, the collection of an
#include "world/with_iteration.h"

#include "world/instance_lists.h"
#include "world/instance.h"
#include "base/memory_manager.h"
#include "world/instance_pending_lists.h"
#include "world/object_kinds.h"

namespace with_iteration_detail {

// The collection list: intrusive through each instance's collect link.
InstanceLink g_CollectHead = {&g_CollectHead, &g_CollectHead, nullptr, nullptr};

// The list is a ring through its head, so the first and last links need no special case. The
// neighbours are joined before Reset, while the link's own pointers still name them.
void Unlink(InstanceLink* link) {
    link->m_pPrev->m_pNext = link->m_pNext;
    link->m_pNext->m_pPrev = link->m_pPrev;
    link->Reset();
}

// Appends an instance; one already listed moves to the end.
void Collect(CInstance* instance) {
    InstanceLink* link = &instance->m_collectLink;
    // An instance has a single collect link, so it must leave its old place before it is linked
    // again; otherwise its old neighbours would still point at it. Collecting A, B, then A gives
    // B, A.
    if (link->m_pList == &g_CollectHead) Unlink(link);
    link->m_pPrev = g_CollectHead.m_pPrev;
    link->m_pNext = &g_CollectHead;
    g_CollectHead.m_pPrev->m_pNext = link;
    g_CollectHead.m_pPrev = link;
    link->m_pList = &g_CollectHead;
}

void CollectWaiting(const InstancePointerList& list, int32_t objectIndex) {
    for (int32_t i = 0; i < list.m_count; ++i) {
        CInstance* inst = list.m_pItems[i];
        // A waiting list can mix kinds and hold null entries, so each item is tested here.
        if (inst != nullptr && inst->IsLive() && Object_InstanceIsKindOf(inst, objectIndex)) Collect(inst);
    }
}


// An array with a 0 sentinel in front of `count` instances.
CInstance** NewArray(int32_t count) {
    // A count of 0 still gives one element, the sentinel, which is all a single-instance target
    // needs.
    auto* array = static_cast<CInstance**>(MemAlloc(sizeof(CInstance*) * (static_cast<size_t>(count) + 1)));
    array[0] = nullptr;
    return array;
}

}  // namespace with_iteration_detail

int32_t Instance_CollectObjectKind(int32_t objectIndex, CInstance** out, int32_t capacity) {
    using namespace with_iteration_detail;
    CObject* kind = Object_Get(objectIndex);
    if (kind == nullptr) return 0;
    // The kind's instances with those of its descendants: `with (parent)`
    // reaches every child kind's instances, as the waiting lists below do.
    for (ObjectInstanceNode* n = kind->m_pInstancesRecursiveFirst; n != nullptr && n->m_pInstance != nullptr;
         n = n->m_pNext) {
        if (n->m_pInstance->IsLive()) Collect(n->m_pInstance);
    }
    CollectWaiting(PendingObjectChanges, objectIndex);
    CollectWaiting(PendingActivations, objectIndex);
    int32_t count = 0;
    // Draining from the front keeps collection order and leaves the shared list empty for the next
    // call. Links are taken off even when nothing is written.
    while (g_CollectHead.m_pNext != &g_CollectHead) {
        InstanceLink* link = g_CollectHead.m_pNext;
        // Instances beyond the capacity are still counted: with room for 2 and 3 collected, two
        // are written and 3 is returned.
        if (out != nullptr && count < capacity) out[count] = link->m_pInstance;
        ++count;
        Unlink(link);
    }
    return count;
}

int32_t WithIterator_Begin(WithList* list, CInstance** self, CInstance** other, int32_t target) {
    using namespace with_iteration_detail;
    // Saved ahead of the early returns, so WithIterator_End can restore both even when no instance
    // was found.
    list->m_pSavedSelf = *self;
    list->m_pSavedOther = *other;
    list->m_pArray = nullptr;
    list->m_pCursor = nullptr;
    int32_t count = 0;
    CInstance** array = nullptr;
    switch (target) {
        case TARGET_SELF:
        case TARGET_SELF_ALT:
            array = NewArray(0);
            *other = list->m_pSavedSelf;
            // Self already is the instance to visit, so the array keeps only its sentinel and the
            // body runs once.
            count = 1;
            break;
        case TARGET_OTHER:
            array = NewArray(0);
            *self = list->m_pSavedOther;
            *other = list->m_pSavedSelf;
            count = 1;
            break;
        case TARGET_ALL: {
            for (CInstance* i = (g_RunInstances != nullptr ? g_RunInstances->m_pActiveFirst : nullptr); i != nullptr; i = i->m_pNext()) count += i->IsLive() ? 1 : 0;
            if (count == 0) return 0;
            array = NewArray(count);
            int32_t k = 1;
            for (CInstance* i = (g_RunInstances != nullptr ? g_RunInstances->m_pActiveFirst : nullptr); i != nullptr && k <= count; i = i->m_pNext()) {
                if (i->IsLive()) array[k++] = i;
            }
            *other = list->m_pSavedSelf;
            *self = array[count];
            break;
        }
        default:
            // Targets from 0 to 99999 are object kinds; from 100000 up they are instance ids.
            if (target >= 0 && target < 100000) {
                // The first pass only counts, to size the array; the second fills it from element
                // 1, behind the sentinel.
                count = Instance_CollectObjectKind(target, nullptr, 0);
                if (count == 0) return 0;
                array = NewArray(count);
                int32_t got = Instance_CollectObjectKind(target, array + 1, count);
                // Lowering the count keeps array[count] on an element that was filled.
                if (got < count) count = got;
                if (count == 0) {
                    MemFree(array);
                    return 0;
                }
                *other = list->m_pSavedSelf;
                *self = array[count];
            } else if (target >= 100000) {
                CInstance* inst = InstanceIdMap::Find(target);
                if (inst == nullptr || !inst->IsLive()) return 0;
                array = NewArray(0);
                *other = list->m_pSavedSelf;
                *self = inst;
                count = 1;
            } else {
                return 0;  // noone, global, local and other negative targets
            }
            break;
    }
    list->m_pArray = array;
    // The first pass runs on the last collected instance; the cursor sits just
    // past the one before it.
    list->m_pCursor = array + (count > 1 ? count : 1);
    return count;
}

// With three instances the array is [0, a1, a2, a3]: Begin sets self to a3 and the cursor to
// element 3, then successive calls give a2, a1 and, at the sentinel, false with self unchanged.
bool WithIterator_Next(WithList* list, CInstance** self) {
    // The array is null when Begin found nothing, and a cursor already on the sentinel must not
    // step below the array.
    if (list->m_pArray == nullptr || list->m_pCursor <= list->m_pArray) return false;
    --list->m_pCursor;
    CInstance* next = *list->m_pCursor;
    if (next == nullptr) return false;
    *self = next;
    return true;
}

void WithIterator_End(WithList* list, CInstance** self, CInstance** other) {
    if (list->m_pArray != nullptr) MemFree(list->m_pArray);
    // Cleared so that a repeated End does not free the array twice and a later Next answers false.
    list->m_pArray = nullptr;
    list->m_pCursor = nullptr;
    *self = list->m_pSavedSelf;
    *other = list->m_pSavedOther;
}
