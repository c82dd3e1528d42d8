// The instance record: construction with its defaults, the change of object
// kind, deactivation, destruction, and the map from instance id to instance.
#include "world/instance.h"
#include "world/kind_boxes.h"

#include <cstring>

#include "world/object_kinds.h"
#include "motion/physics_world.h"
#include "assets/skeleton_sprites.h"
#include "base/memory_manager.h"
#include "world/instance_bbox.h"
#include "world/instance_lists.h"
#include "script/vm/builtin_variables.h"

// Builds and tears down instance records, speeds up access to their user variables, and maps ids
// to instances. The constructor prepares the hot part, takes defaults from the object kind through
// SetObjectIndex, sets the position and then enters the object table; the destructor takes the
// instance out of the lists and services that refer to it before freeing its cell array.
// UserVariableCell fills the dense array that KnownUserCell reads. The id map owns its nodes, but
// only DeleteAll also deletes the instances.
TMakeAccessorHook g_pMakeAccessorHook = nullptr;

namespace instance_detail {

constexpr int32_t kBuckets = 512;
// Must stay kBuckets - 1 with kBuckets a power of two, so that the mask yields a valid bucket: id
// 1000 falls in bucket 488, and a negative id also lands within 0 to 511.
constexpr int32_t kBucketMask = 511;

struct Bucket {
    InstanceIdNode* first;
    InstanceIdNode* last;
};

Bucket* g_Buckets = nullptr;
int32_t g_Count = 0;

// The table is made on first use and zeroed, so every chain starts empty.
Bucket* Buckets() {
    if (g_Buckets == nullptr) g_Buckets = static_cast<Bucket*>(MemAllocClear(sizeof(Bucket) * kBuckets));
    return g_Buckets;
}

// Takes the node out of its chain and the count but does not free it; that is left to the caller.
void Unlink(Bucket& b, InstanceIdNode* node) {
    if (node->m_pPrev != nullptr) node->m_pPrev->m_pNext = node->m_pNext;
    else b.first = node->m_pNext;
    if (node->m_pNext != nullptr) node->m_pNext->m_pPrev = node->m_pPrev;
    else b.last = node->m_pPrev;
    g_Count--;
}

}  // namespace instance_detail

CInstance::CInstance(int32_t id, int32_t objectIndex, bool addToObjectList, float x, float y)
    : ZoObjectBase(InstanceVariableCount < 2 ? 2 : InstanceVariableCount, VALUE_UNSET) {
    // The hot part has to be constructed before any accessor is used: SetObjectIndex below already
    // tests m_pObject().
    new (&Hot()) InstanceHot();
    m_creationPass() = EventPassNumber;
    i_id = id;
    for (int32_t& t : i_timer) t = -1;
    m_collectLink.Reset();
    m_collectLink.m_pInstance = this;
    SetObjectIndex(objectIndex, addToObjectList);
    i_x() = i_xstart = i_xprevious() = x;
    i_y() = i_ystart = i_yprevious() = y;
    ObjectTable_Add(this);
    if (ScriptObjectModelEnabled && g_pMakeAccessorHook != nullptr) {
        for (int32_t row = 0; row < g_VariableTable.count; ++row) {
            const char* name = g_VariableTable.rows[row].name;
            ZoObjectBase* accessor = g_pMakeAccessorHook(name, row);
            if (accessor == nullptr || !IsExtensible()) continue;
            RValue* cell = FindOrAllocSlotByName(name);
            // The slot may already hold a value, so it is released before the accessor overwrites
            // it.
            RValue_Release(cell);
            cell->pObj = accessor;
            cell->kind = VALUE_OBJECT;
            cell->flags = 1;
        }
    }
    m_classKind = OBJECT_KIND_INSTANCE;
}

CInstance::~CInstance() {
    Instance_RemovePendingActivation(this);
    if (m_pPhysicsObject != nullptr) PhysicsObject_Delete(m_pPhysicsObject);
    m_pPhysicsObject = nullptr;
    if (m_pObject() != nullptr) Object_RemoveInstance(m_pObject(), this);
    m_pObject() = nullptr;
    // A change of kind not yet relinked leaves the instance in its old kind's list.
    CInstance_ForgetPreviousObject(this);
    Object_DetachInstanceNodes(this);
    if (m_pSkeleton != nullptr) SkeletonInstance_Delete(m_pSkeleton);
    m_pSkeleton = nullptr;
    ObjectTable_Remove(this);
    Collision_RemoveInstance(this);
    MemFree(m_pDenseCells);
    m_pDenseCells = nullptr;
    m_denseCount = 0;
}

// Falls back to SlotCell when the dense array lacks the slot. The cell is returned even when it
// cannot be cached, as with a slot of 4096 or more.
RValue* CInstance::UserVariableCell(int32_t slot) {
    if (RValue* known = KnownUserCell(slot)) return known;
    RValue* cell = SlotCell(slot);
    if (cell == nullptr || slot < 0 || slot >= INSTANCE_DENSE_SLOT_LIMIT || m_slots != nullptr || m_slotMap == nullptr)
        return cell;
    // A new slot map (a copy, or slots released and made again) starts afresh.
    if (m_pDenseMap != m_slotMap) {
        // The old pointers lead into the former map's cells, so they are wiped while the array
        // keeps its capacity.
        if (m_denseCount > 0) std::memset(static_cast<void*>(m_pDenseCells), 0, sizeof(RValue*) * m_denseCount);
        m_pDenseMap = m_slotMap;
    }
    if (slot >= m_denseCount) {
        // Doubles from at least 16 until the slot fits: slot 40 in an empty array gives 16, 32,
        // then 64 entries.
        int32_t grown = m_denseCount < 16 ? 16 : m_denseCount;
        while (grown <= slot) grown *= 2;
        if (grown > INSTANCE_DENSE_SLOT_LIMIT) grown = INSTANCE_DENSE_SLOT_LIMIT;
        m_pDenseCells = static_cast<RValue**>(MemReAlloc(m_pDenseCells, sizeof(RValue*) * grown));
        // The new tail must be null, because KnownUserCell takes null to mean not yet reached.
        std::memset(static_cast<void*>(m_pDenseCells + m_denseCount), 0, sizeof(RValue*) * (grown - m_denseCount));
        m_denseCount = grown;
    }
    m_pDenseCells[slot] = cell;
    return cell;
}

// Leaves the old kind's list before joining the new one. When no kind is found, the instance ends
// with a null m_pObject and keeps its previous mask, depth, flags and sprite.
void CInstance::SetObjectIndex(int32_t objectIndex, bool addToObjectList) {
    ++g_ActiveListChanges;
    i_objindex = objectIndex;
    if (m_pObject() != nullptr) {
        Object_RemoveInstance(m_pObject(), this);
        m_pObject() = nullptr;
    }
    // Only the stored index becomes 0; the lookup below still uses -1.
    if (objectIndex == -1) i_objindex = 0;
    CObject* kind = Object_Get(objectIndex);
    if (kind == nullptr) return;
    m_pObject() = kind;
    if (addToObjectList) Object_AddInstance(kind, this);
    i_maskindex = kind->m_maskIndex;
    i_depth = static_cast<float>(kind->m_depth);
    // Bits 0, 1 and 2 of the kind's flags are solid, visible and persistent, so flags of 6 give a
    // visible, persistent instance that is not solid.
    i_solid = (kind->m_flags & 1) ? 1 : 0;
    i_visible = (kind->m_flags & 2) ? 1 : 0;
    i_persistent = (kind->m_flags & 4) ? 1 : 0;
    SetSpriteIndex(kind->m_spriteIndex);
    m_bboxDirty() = 1;
    KindBoxes_Touch(this);
    Collision_KindChanged(this);
    Collision_MarkInstanceDirty(this);
}

void CInstance::SetDeactivated(bool deactivated) {
    // Tests the old flag before it is overwritten, so only a real return from deactivated to
    // active marks the instance for the collision tree.
    if (Collision_TreeInUse() && !deactivated && i_deactivated()) Collision_MarkInstanceDirty(this);
    i_deactivated() = deactivated ? 1 : 0;
    g_WorldRoomHooks.setInstanceDeactivated(this);
}

void InstanceIdMap::Add(CInstance* instance) {
    using namespace instance_detail;
    // Appends at the tail, so a chain keeps insertion order. Duplicate ids are not rejected, and
    // Find returns the one added first.
    Bucket& b = Buckets()[instance->i_id & kBucketMask];
    auto* node = static_cast<InstanceIdNode*>(MemAlloc(sizeof(InstanceIdNode)));
    node->m_id = instance->i_id;
    node->m_pInstance = instance;
    node->m_pNext = nullptr;
    node->m_pPrev = b.last;
    if (b.last != nullptr) b.last->m_pNext = node;
    else b.first = node;
    b.last = node;
    g_Count++;
}

CInstance* InstanceIdMap::Find(int32_t id) {
    using namespace instance_detail;
    if (g_Buckets == nullptr) return nullptr;
    for (InstanceIdNode* n = g_Buckets[id & kBucketMask].first; n != nullptr; n = n->m_pNext) {
        if (n->m_id == id) return n->m_pInstance;
    }
    return nullptr;
}

void InstanceIdMap::Remove(CInstance* instance) {
    using namespace instance_detail;
    if (g_Buckets == nullptr) return;
    // The bucket comes from the current i_id, so an id changed to another bucket while in the map
    // would leave the node unfound.
    Bucket& b = g_Buckets[instance->i_id & kBucketMask];
    for (InstanceIdNode* n = b.first; n != nullptr; n = n->m_pNext) {
        if (n->m_pInstance == instance) {
            Unlink(b, n);
            MemFree(n);
            return;
        }
    }
}

int32_t InstanceIdMap::Count() { return instance_detail::g_Count; }

void InstanceIdMap::ForEach(void (*fn)(CInstance* instance, void* context), void* context) {
    using namespace instance_detail;
    if (g_Buckets == nullptr) return;
    for (int32_t i = 0; i < kBuckets; ++i) {
        for (InstanceIdNode* n = g_Buckets[i].first; n != nullptr;) {
            // The next node is read before the callback, which may therefore remove the current
            // instance but must not remove the one after it.
            InstanceIdNode* next = n->m_pNext;
            fn(n->m_pInstance, context);
            n = next;
        }
    }
}

void InstanceIdMap::DeleteAll() {
    using namespace instance_detail;
    if (g_Buckets == nullptr) return;
    for (int32_t i = 0; i < kBuckets; ++i) {
        Bucket& b = g_Buckets[i];
        // Rereads the head each time, and unlinks and frees the node before the delete, so the
        // destructor runs with this node already out of the chain. The bucket table itself stays
        // allocated for later use.
        while (b.first != nullptr) {
            InstanceIdNode* n = b.first;
            Unlink(b, n);
            CInstance* instance = n->m_pInstance;
            MemFree(n);
            delete instance;
        }
    }
}
