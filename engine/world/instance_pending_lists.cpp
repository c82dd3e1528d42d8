// The pending-change lists of the game step.
#include "world/instance_pending_lists.h"

#include "base/memory_manager.h"

InstancePointerList PendingObjectChanges;
InstancePointerList PendingDepthChanges;
int32_t g_PendingDeletionCount = 0;
InstancePointerList PendingActivations;

void InstancePointerList::Add(CInstance* instance) {
    if (Contains(instance)) return;
    if (m_count == m_capacity) {
        const int32_t grown = m_capacity == 0 ? 32 : m_capacity * 2;
        m_pItems = static_cast<CInstance**>(MemReAlloc(m_pItems, sizeof(CInstance*) * grown));
        m_capacity = grown;
    }
    m_pItems[m_count++] = instance;
}

bool InstancePointerList::Remove(CInstance* instance) {
    int32_t kept = 0;
    for (int32_t i = 0; i < m_count; ++i) {
        if (m_pItems[i] != instance) m_pItems[kept++] = m_pItems[i];
    }
    const bool found = kept != m_count;
    m_count = kept;
    return found;
}

bool InstancePointerList::Contains(const CInstance* instance) const {
    for (int32_t i = 0; i < m_count; ++i) {
        if (m_pItems[i] == instance) return true;
    }
    return false;
}

void InstancePointerList::Free() {
    MemFree(m_pItems);
    m_pItems = nullptr;
    m_count = m_capacity = 0;
}

void PendingLists_Forget(CInstance* instance) {
    PendingObjectChanges.Remove(instance);
    PendingDepthChanges.Remove(instance);
    PendingActivations.Remove(instance);
}
