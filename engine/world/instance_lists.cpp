// The instance list primitives and the hooks into the room being played.
#include "world/instance_lists.h"

#include "world/instance.h"

InstanceLists* g_RunInstances = nullptr;

namespace instance_lists_detail {
CInstance* NoInstance(int32_t, float, float) { return nullptr; }
CInstance* NoInstanceWithDepth(int32_t, int32_t, float, float) { return nullptr; }
CInstance* NoInstanceOnLayerId(int32_t, int32_t, float, float, bool* found) {
    *found = false;
    return nullptr;
}
CInstance* NoInstanceOnLayerName(const char*, int32_t, float, float, bool* found) {
    *found = false;
    return nullptr;
}
void NoLayer(CInstance*) {}
bool NotPersistent() { return false; }
}  // namespace instance_lists_detail

WorldRoomHooks g_WorldRoomHooks = {instance_lists_detail::NoInstance,          instance_lists_detail::NoInstanceWithDepth,
                                   instance_lists_detail::NoInstanceOnLayerId,  instance_lists_detail::NoInstanceOnLayerName,
                                   instance_lists_detail::NoLayer,              instance_lists_detail::NotPersistent};

void InstanceLists::InsertActiveByDepth(CInstance* instance, float depth) {
    CInstance* after = m_pActiveLast;
    while (after != nullptr && after->m_listDepth > depth) after = after->m_pPrev;
    instance->m_pPrev = after;
    instance->m_pNext = after != nullptr ? after->m_pNext : m_pActiveFirst;
    if (instance->m_pNext != nullptr) instance->m_pNext->m_pPrev = instance;
    else m_pActiveLast = instance;
    if (after != nullptr) after->m_pNext = instance;
    else m_pActiveFirst = instance;
    instance->m_listDepth = depth;
    m_instanceCount++;
}

void InstanceLists::AppendDeactivated(CInstance* instance) {
    instance->m_pNext = nullptr;
    instance->m_pPrev = m_pDeactiveLast;
    if (m_pDeactiveLast != nullptr) m_pDeactiveLast->m_pNext = instance;
    else m_pDeactiveFirst = instance;
    m_pDeactiveLast = instance;
    m_deactiveCount++;
}

void InstanceLists::RemoveActive(CInstance* instance) {
    if (instance->m_pPrev != nullptr) instance->m_pPrev->m_pNext = instance->m_pNext;
    else m_pActiveFirst = instance->m_pNext;
    if (instance->m_pNext != nullptr) instance->m_pNext->m_pPrev = instance->m_pPrev;
    else m_pActiveLast = instance->m_pPrev;
    instance->m_pNext = instance->m_pPrev = nullptr;
    m_instanceCount--;
}

void InstanceLists::RemoveDeactivated(CInstance* instance) {
    if (instance->m_pPrev != nullptr) instance->m_pPrev->m_pNext = instance->m_pNext;
    else m_pDeactiveFirst = instance->m_pNext;
    if (instance->m_pNext != nullptr) instance->m_pNext->m_pPrev = instance->m_pPrev;
    else m_pDeactiveLast = instance->m_pPrev;
    instance->m_pNext = instance->m_pPrev = nullptr;
    m_deactiveCount--;
}

void InstanceLists::UnlinkInstance(CInstance* instance) {
    if (instance == nullptr) return;
    // An instance without links heads neither list: nothing to walk.
    if (instance->m_pPrev == nullptr && instance->m_pNext == nullptr && instance != m_pActiveFirst &&
        instance != m_pDeactiveFirst) {
        return;
    }
    // Only the list the instance is found on loses one from its count.
    for (CInstance* i = m_pDeactiveFirst; i != nullptr; i = i->m_pNext) {
        if (i == instance) {
            RemoveDeactivated(instance);
            return;
        }
    }
    for (CInstance* i = m_pActiveFirst; i != nullptr; i = i->m_pNext) {
        if (i == instance) {
            RemoveActive(instance);
            return;
        }
    }
}

void InstanceLists::AppendActive(CInstance* instance) {
    instance->m_pNext = nullptr;
    instance->m_pPrev = m_pActiveLast;
    if (m_pActiveLast != nullptr) m_pActiveLast->m_pNext = instance;
    else m_pActiveFirst = instance;
    m_pActiveLast = instance;
    instance->m_listDepth = instance->i_depth;
    m_instanceCount++;
}

CInstance* Room_FirstActive() { return g_RunInstances != nullptr ? g_RunInstances->m_pActiveFirst : nullptr; }

void Room_AddActive(InstanceLists* lists, CInstance* instance) { lists->AppendActive(instance); }

void Room_RemoveActive(InstanceLists* lists, CInstance* instance) { lists->RemoveActive(instance); }
