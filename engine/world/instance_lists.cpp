// The instance list primitives and the hooks into the room being played.
#include "world/instance_lists.h"

#include "world/instance.h"

// Keeps a room's active and deactivated instances in two doubly linked lists, and holds the
// pointer to the running room's lists together with the hooks used to create instances in it. Both
// lists share the same link fields, so an instance can be on only one at a time; its owner and
// list kind record which. Insertions and removals update links, membership and count together. The
// active list can be kept in depth order, with the depth used for ordering stored apart from the
// instance's own depth.
InstanceLists* g_RunInstances = nullptr;
// Changes to the active list raise this number; the deactivated-list functions below leave it
// alone.
uint64_t g_ActiveListChanges = 0;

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

// Initialised by position, so the entries must follow the field order of WorldRoomHooks.
WorldRoomHooks g_WorldRoomHooks = {instance_lists_detail::NoInstance,          instance_lists_detail::NoInstanceWithDepth,
                                   instance_lists_detail::NoInstanceOnLayerId,  instance_lists_detail::NoInstanceOnLayerName,
                                   instance_lists_detail::NoLayer,              instance_lists_detail::NotPersistent};

void InstanceLists::InsertActiveByDepth(CInstance* instance, float depth) {
    // The walk from the end stops at the first depth that is not greater, so equal depths keep
    // arrival order. Inserting 20 into 10, 20, 20, 30 places it after the second 20 and before 30.
    // If every depth is greater, `after` ends null and the instance becomes the first.
    CInstance* after = m_pActiveLast;
    while (after != nullptr && after->m_listDepth > depth) after = after->m_pPrev;
    instance->m_pPrev = after;
    // The successor is read from `after` before that node's next link is redirected to the new
    // instance.
    instance->m_pNext() = after != nullptr ? after->m_pNext() : m_pActiveFirst;
    if (instance->m_pNext() != nullptr) instance->m_pNext()->m_pPrev = instance;
    else m_pActiveLast = instance;
    if (after != nullptr) after->m_pNext() = instance;
    else m_pActiveFirst = instance;
    // Later walks compare this stored value, so changing i_depth alone does not alter how the
    // existing list is searched.
    instance->m_listDepth = depth;
    instance->m_pListOwner = this;
    instance->m_listKind = INSTANCE_LIST_ACTIVE;
    m_instanceCount++;
    ++g_ActiveListChanges;
}

// Joins at the end without regard to depth, and m_listDepth is left as it was. The instance must
// already be off any other list, because its links are overwritten.
void InstanceLists::AppendDeactivated(CInstance* instance) {
    instance->m_pNext() = nullptr;
    instance->m_pPrev = m_pDeactiveLast;
    if (m_pDeactiveLast != nullptr) m_pDeactiveLast->m_pNext() = instance;
    else m_pDeactiveFirst = instance;
    m_pDeactiveLast = instance;
    instance->m_pListOwner = this;
    instance->m_listKind = INSTANCE_LIST_DEACTIVATED;
    m_deactiveCount++;
}

// Expects an instance that is on this active list and does not check it; UnlinkInstance does that
// check first.
void InstanceLists::RemoveActive(CInstance* instance) {
    if (instance->m_pPrev != nullptr) instance->m_pPrev->m_pNext() = instance->m_pNext();
    else m_pActiveFirst = instance->m_pNext();
    if (instance->m_pNext() != nullptr) instance->m_pNext()->m_pPrev = instance->m_pPrev;
    else m_pActiveLast = instance->m_pPrev;
    // Cleared only after the neighbours have been joined. A walk that removes instances has to
    // save the next pointer beforehand.
    instance->m_pNext() = instance->m_pPrev = nullptr;
    instance->m_pListOwner = nullptr;
    instance->m_listKind = INSTANCE_LIST_NONE;
    m_instanceCount--;
    ++g_ActiveListChanges;
}

// Has the same precondition as RemoveActive, but for the deactivated list and its own count.
void InstanceLists::RemoveDeactivated(CInstance* instance) {
    if (instance->m_pPrev != nullptr) instance->m_pPrev->m_pNext() = instance->m_pNext();
    else m_pDeactiveFirst = instance->m_pNext();
    if (instance->m_pNext() != nullptr) instance->m_pNext()->m_pPrev = instance->m_pPrev;
    else m_pDeactiveLast = instance->m_pPrev;
    instance->m_pNext() = instance->m_pPrev = nullptr;
    instance->m_pListOwner = nullptr;
    instance->m_listKind = INSTANCE_LIST_NONE;
    m_deactiveCount--;
}

// An instance on no list, or owned by other lists, matches neither test and is left unchanged.
void InstanceLists::UnlinkInstance(CInstance* instance) {
    if (instance == nullptr) return;
    // Only the list the instance is on loses one from its count.
    if (OnDeactivatedList(instance)) RemoveDeactivated(instance);
    else if (OnActiveList(instance)) RemoveActive(instance);
}

// Both tests are needed: the owner alone does not tell the two lists of one room apart, and the
// kind alone does not tell rooms apart.
bool InstanceLists::OnActiveList(const CInstance* instance) const {
    return instance->m_pListOwner == this && instance->m_listKind == INSTANCE_LIST_ACTIVE;
}

bool InstanceLists::OnDeactivatedList(const CInstance* instance) const {
    return instance->m_pListOwner == this && instance->m_listKind == INSTANCE_LIST_DEACTIVATED;
}

// Puts the instance last whatever its depth, so the list stays sorted only if the caller appends
// in depth order.
void InstanceLists::AppendActive(CInstance* instance) {
    instance->m_pNext() = nullptr;
    instance->m_pPrev = m_pActiveLast;
    if (m_pActiveLast != nullptr) m_pActiveLast->m_pNext() = instance;
    else m_pActiveFirst = instance;
    m_pActiveLast = instance;
    instance->m_listDepth = instance->i_depth;
    instance->m_pListOwner = this;
    instance->m_listKind = INSTANCE_LIST_ACTIVE;
    m_instanceCount++;
    ++g_ActiveListChanges;
}

CInstance* Room_FirstActive() { return g_RunInstances != nullptr ? g_RunInstances->m_pActiveFirst : nullptr; }

void Room_AddActive(InstanceLists* lists, CInstance* instance) { lists->AppendActive(instance); }

// Goes straight to RemoveActive, so the instance must be on the active list of `lists`.
void Room_RemoveActive(InstanceLists* lists, CInstance* instance) { lists->RemoveActive(instance); }
