// The pending-change lists of the game step.
#include "world/instance_pending_lists.h"

#include <cstring>

#include "base/memory_manager.h"
#include "world/instance.h"

// Holds the instances whose object kind, depth or activation changed, until the step applies those
// changes. InstancePointerList keeps them in order of arrival in an array and tests membership in
// one of two ways: by a stamp inside the instance when the list has a stamp slot, as the three
// lists here do, or by a hash set beside the array. Add, Remove and Clear must keep the array and
// the membership mark in step.
InstancePointerList PendingObjectChanges(0);
// Each list needs a stamp slot of its own; two lists sharing one would overwrite each other's
// marks.
InstancePointerList PendingDepthChanges(1);
int32_t g_PendingDeletionCount = 0;
InstancePointerList PendingActivations(2);

namespace instance_pending_lists_detail {

uint32_t Hash(const CInstance* instance) {
    auto v = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(instance));
    // Aligned addresses share their low bits, and the mask keeps only low bits, so the higher bits
    // are mixed down first.
    v ^= v >> 33;
    v *= 0xff51afd7ed558ccdull;
    v ^= v >> 33;
    return static_cast<uint32_t>(v);
}

}  // namespace instance_pending_lists_detail

void InstancePointerList::SetInsert(const CInstance* instance) {
    uint32_t i = instance_pending_lists_detail::Hash(instance) & m_setMask;
    while (m_pSet[i] != nullptr) i = (i + 1) & m_setMask;
    m_pSet[i] = instance;
}

void InstancePointerList::SetRebuild(uint32_t slots) {
    if (slots - 1 != m_setMask || m_pSet == nullptr) {
        MemFree(m_pSet);
        m_pSet = static_cast<const CInstance**>(MemAlloc(sizeof(CInstance*) * slots));
        // The mask works as a remainder only when the slot count is a power of two; the sizes used
        // are 64 and its doublings.
        m_setMask = slots - 1;
    }
    std::memset(static_cast<void*>(m_pSet), 0, sizeof(CInstance*) * slots);
    for (int32_t i = 0; i < m_count; ++i) SetInsert(m_pItems[i]);
}

void InstancePointerList::NextStamp() {
    // Skips 0 on wrap-around, because 0 is what Remove writes for "not listed".
    if (++m_stamp == 0) m_stamp = 1;
}

void InstancePointerList::Add(CInstance* instance) {
    if (m_stampSlot >= 0) {
        uint32_t& stamp = instance->m_pendingStamp[m_stampSlot];
        if (stamp == m_stamp) return;
        if (m_count == m_capacity) {
            const int32_t grown = m_capacity == 0 ? 32 : m_capacity * 2;
            m_pItems = static_cast<CInstance**>(MemReAlloc(m_pItems, sizeof(CInstance*) * grown));
            m_capacity = grown;
        }
        m_pItems[m_count++] = instance;
        stamp = m_stamp;
        return;
    }
    // One probe both answers whether the instance is listed and finds the
    // free slot it goes into.
    uint32_t freeSlot = 0;
    bool probed = false;
    if (m_pSet != nullptr && m_count > 0) {
        uint32_t i = instance_pending_lists_detail::Hash(instance) & m_setMask;
        // The probe ends because at least half the slots are free.
        for (; m_pSet[i] != nullptr; i = (i + 1) & m_setMask) {
            if (m_pSet[i] == instance) return;
        }
        freeSlot = i;
        probed = true;
    }
    if (m_count == m_capacity) {
        const int32_t grown = m_capacity == 0 ? 32 : m_capacity * 2;
        m_pItems = static_cast<CInstance**>(MemReAlloc(m_pItems, sizeof(CInstance*) * grown));
        m_capacity = grown;
    }
    m_pItems[m_count++] = instance;
    // The set keeps at least twice as many slots as entries.
    const uint32_t slots = m_pSet == nullptr ? 0 : m_setMask + 1;
    // The 33rd entry in 64 slots gives 66 > 64 and moves the set to 128. SetRebuild inserts from
    // the array, so the new instance must already be in it.
    if (static_cast<uint32_t>(m_count) * 2 > slots) SetRebuild(slots == 0 ? 64 : slots * 2);
    else if (probed) m_pSet[freeSlot] = instance;
    else SetInsert(instance);
}

bool InstancePointerList::Remove(CInstance* instance) {
    if (!Contains(instance)) return false;
    int32_t kept = 0;
    for (int32_t i = 0; i < m_count; ++i) {
        // Compacts in place and keeps the order of the remaining instances.
        if (m_pItems[i] != instance) m_pItems[kept++] = m_pItems[i];
    }
    m_count = kept;
    if (m_stampSlot >= 0) instance->m_pendingStamp[m_stampSlot] = 0;
    else SetRebuild(m_setMask + 1);
    return true;
}

bool InstancePointerList::Contains(const CInstance* instance) const {
    if (m_stampSlot >= 0) return m_count > 0 && instance->m_pendingStamp[m_stampSlot] == m_stamp;
    if (m_pSet == nullptr || m_count == 0) return false;
    for (uint32_t i = instance_pending_lists_detail::Hash(instance) & m_setMask; m_pSet[i] != nullptr;
         i = (i + 1) & m_setMask) {
        if (m_pSet[i] == instance) return true;
    }
    return false;
}

void InstancePointerList::Clear() {
    if (m_count == 0) return;
    m_count = 0;
    if (m_stampSlot >= 0) {
        // A new stamp makes every old mark stale at once, without touching instances that may be
        // gone.
        NextStamp();
        return;
    }
    std::memset(static_cast<void*>(m_pSet), 0, sizeof(CInstance*) * (m_setMask + 1));
}

void InstancePointerList::Free() {
    MemFree(m_pItems);
    MemFree(m_pSet);
    m_pItems = nullptr;
    m_pSet = nullptr;
    m_count = m_capacity = 0;
    m_setMask = 0;
    // Marks left in instances must not match once the list is used again.
    NextStamp();
}

// The lists hold plain pointers, so an instance has to leave them before its memory goes. Lists
// that do not hold it are left unchanged.
void PendingLists_Forget(CInstance* instance) {
    PendingObjectChanges.Remove(instance);
    PendingDepthChanges.Remove(instance);
    PendingActivations.Remove(instance);
}
