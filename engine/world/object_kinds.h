// Object kinds: the templates instances are made from (name, sprite, mask,
// depth, flags, parent, physics settings), their event tables, the table of
// all kinds by index, the OBJT chunk reader, event lookup through the parent
// chain and the lists of each kind's instances.
#pragma once
#include <cstdint>

class CEvent;
struct CInstance;

// Bits of CObject::m_flags.
enum : uint32_t {
    OBJECT_FLAG_SOLID = 1u << 0,
    OBJECT_FLAG_VISIBLE = 1u << 1,
    OBJECT_FLAG_PERSISTENT = 1u << 2,
    OBJECT_FLAG_HAS_COLLISION_EVENTS = 1u << 3,  // set by Object_BuildEventLists
    OBJECT_FLAG_COLLISIONS = 1u << 4,            // takes part in collisions
};

constexpr int32_t OBJECT_EVENT_KINDS = 15;
// Parent indices at or above this link no parent.
constexpr uint32_t OBJECT_PARENT_LIMIT = 100000;

// A node of an instance list of an object kind; new nodes go to the tail.
// The nodes of one instance are also chained from the instance
// (CInstance::m_pKindNodes), each knowing its list, so that taking an
// instance out of a list does not search the list.
struct ObjectInstanceNode {
    ObjectInstanceNode* m_pNext;
    ObjectInstanceNode* m_pPrev;
    CInstance* m_pInstance;
    ObjectInstanceNode* m_pNextOfInstance;  // the instance's next node
    ObjectInstanceNode* const* m_ppList;    // the head field of the list holding the node
    int32_t m_walkSlot;                     // its slot in the kind's walk array (own lists), else -1
    uint8_t m_chained;                      // on its instance's chain
};
// Takes the instance's remaining nodes off its chain (the instance is going
// away; the nodes stay in their lists as before).
void Object_DetachInstanceNodes(CInstance* instance);

// The event slots of one event kind, indexed by sub-kind (null: none).
struct ObjectEventSlots {
    int32_t m_count = 0;
    CEvent** m_pSlots = nullptr;
};

struct CObject {
    uint32_t m_flags = OBJECT_FLAG_VISIBLE | OBJECT_FLAG_COLLISIONS;
    int32_t m_spriteIndex = -1;
    int32_t m_depth = 0;
    int32_t m_parentIndex = -1;
    int32_t m_maskIndex = -1;
    char* m_pName = nullptr;  // owned copy
    int32_t m_index = -1;
    uint8_t m_physics = 0;
    uint8_t m_sensor = 0;
    int32_t m_shape = 0;
    int32_t m_group = 0;
    float m_density = 0.0f, m_restitution = 0.0f, m_linearDamping = 0.0f, m_angularDamping = 0.0f;
    float m_friction = 0.0f;
    uint8_t m_awake = 0;
    uint8_t m_kinematic = 0;
    // Collision tree upkeep of the kind's instances: skipped (kept out of
    // the tree and its work lists) while no collision event can pair the
    // kind and no tree query has looked for it; queried from the first tree
    // query that could find it on.
    uint8_t m_treeSkip = 0;
    uint8_t m_treeQueried = 0;
    int32_t m_pointCount = 0;
    float* m_pPoints = nullptr;  // m_pointCount (x, y) pairs, owned
    CObject* m_pParent = nullptr;
    ObjectEventSlots m_events[OBJECT_EVENT_KINDS];
    // One block holding the slot arrays of every kind as loaded (the loader
    // sizes them all at once), then room for the loaded events and the
    // name's copy; a kind that grows later moves its slots out of it, and
    // events added past the room are allocated one by one.
    CEvent** m_pEventSlotBlock = nullptr;  // memory manager
    int32_t m_eventSlotBlockCount = 0;     // slots at the block's start
    CEvent* m_pEventStore = nullptr;       // in the block, after the slots
    int32_t m_eventStoreCount = 0;
    int32_t m_eventStoreUsed = 0;
    uint64_t m_eventSlotBlockBytes = 0;
    // This kind's own instances.
    ObjectInstanceNode* m_pInstancesFirst = nullptr;
    ObjectInstanceNode* m_pInstancesLast = nullptr;
    int32_t m_instanceCount = 0;
    // The own list's instances in list order, for walks that only read them
    // (the event phases): one pointer a node, null where a node has left
    // (a hole) or has no instance. Holes are closed up when they pass a
    // quarter of the slots and no walk of an array is under way.
    CInstance** m_pWalk = nullptr;  // memory manager
    int32_t m_walkCount = 0;        // slots in use, holes included
    int32_t m_walkCapacity = 0;
    int32_t m_walkHoles = 0;
    // Instances of this kind and of every kind that descends from it.
    ObjectInstanceNode* m_pInstancesRecursiveFirst = nullptr;
    ObjectInstanceNode* m_pInstancesRecursiveLast = nullptr;
    int32_t m_instanceRecursiveCount = 0;
    // The skip generation of the tree state when a query of this kind last
    // made sure every kind it reaches is kept up to date.
    uint32_t m_treeQueriedAt = 0;
    // Set whenever one of the kind's instances may have a new box or the
    // kind's lists change; folded into the epoch by whoever keeps its boxes
    // (KindBoxes), so that every keeper sees the change.
    uint8_t m_boxesTouched = 0;
    uint32_t m_boxEpoch = 0;

    explicit CObject(int32_t index);
    ~CObject();
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    // Back to the state of a new kind: destroys the events, frees the slot
    // arrays, the name, the points and every list node.
    void Clear();
    // The slot's event, growing the kind's slots to sub + 1 and filling every
    // new slot with an empty event. Null for a kind outside 0..14 or sub < 0.
    CEvent* GetOrAddEvent(int32_t kind, int32_t sub);
    // Grows the kind's slots to at least `count` at once, each new slot an
    // empty event (a loader that knows the largest sub-kind first sizes the
    // array once instead of once per event).
    void ReserveEventSlots(int32_t kind, int32_t count);
    // For a kind with no slots yet: every kind's slots at once, counts[kind]
    // each (0 leaves a kind empty), in one block, each slot an empty event;
    // the same block holds `events` events, which GetOrAddEvent hands out
    // first, and a copy of `name`, which becomes m_pName (null: the name is
    // left as it is).
    void MakeEventSlots(const int32_t counts[OBJECT_EVENT_KINDS], int32_t events = 0, const char* name = nullptr);

private:
    bool InSlotBlock(const CEvent* const* slots) const {
        return m_pEventSlotBlock != nullptr && slots >= m_pEventSlotBlock &&
               slots < m_pEventSlotBlock + m_eventSlotBlockCount;
    }
    bool InEventStore(const CEvent* event) const;
    bool InBlock(const void* p) const {
        const auto* at = static_cast<const uint8_t*>(p);
        const auto* block = reinterpret_cast<const uint8_t*>(m_pEventSlotBlock);
        return block != nullptr && at >= block && at < block + m_eventSlotBlockBytes;
    }
};

// Walks of the kinds' walk arrays under way (ObjectWalkGuard); while any is,
// no array is closed up, so slot numbers stay put.
extern int32_t g_ObjectWalksUnderway;
// Closes up the kind's walk array when it has enough holes and no walk is
// under way (a walk calls it before it starts).
void Object_TidyWalk(CObject* object);
struct ObjectWalkGuard {
    ObjectWalkGuard() { ++g_ObjectWalksUnderway; }
    ~ObjectWalkGuard() { --g_ObjectWalksUnderway; }
    ObjectWalkGuard(const ObjectWalkGuard&) = delete;
    ObjectWalkGuard& operator=(const ObjectWalkGuard&) = delete;
};
// Number of object index slots (declared by OBJT plus those added at run
// time); an index below it may be empty.
extern int32_t g_ObjectCount;
// Set when an object's sprite field carried the marker bit (shown as '*' by
// the on-screen debug header).
extern bool g_ObjectSpriteMarker;

// Empties the table (objects held before are destroyed).
void Object_Init();
// The OBJT reader. A parent chain that loops is refused with a load error.
bool Object_Load(const uint8_t* data, uint32_t size, const uint8_t* base);
// Prepares every event record; false at the first that fails.
bool Object_Prepare();
// Links each object to its parent object (parent indices below 100000 that
// name an object).
void Object_LinkParents();
// True when the parent chain of some object comes back to itself.
bool Object_HasParentCycle(int32_t* objectInCycle);

CObject* Object_Get(int32_t objectIndex);
bool Object_Exists(int32_t objectIndex);
const char* Object_GetName(int32_t objectIndex);
int32_t Object_Find(const char* name);
int32_t Object_Add();
bool Object_Delete(int32_t objectIndex);
void Object_FreeAll();

// The object's own event record (null when absent or without code). A kind
// outside 0..14 or a negative sub-kind is the fatal runtime error "Invalid
// event argument".
CEvent* Object_GetEvent(CObject* object, int32_t kind, int32_t sub);
// The event found through the parent chain (and, for collisions, through the
// ancestors of the other kind).
CEvent* Object_FindEvent(int32_t objectIndex, int32_t kind, int32_t sub);
bool Object_HasEvent(int32_t objectIndex, int32_t kind, int32_t sub);
// Object_HasEvent for sub-kinds 0..count-1 of one kind at once: out[sub] is 1
// when the object or an ancestor has that event (one walk of the chain).
void Object_ChainEventMask(int32_t objectIndex, int32_t kind, uint8_t* out, int32_t count);
// True when the chain starting at the object's parent reaches `ancestor`.
bool Object_InheritsFrom(int32_t objectIndex, int32_t ancestor);
// True when the instance's kind is `objectIndex` or descends from it.
bool Object_InstanceIsKindOf(const CInstance* instance, int32_t objectIndex);

void Object_AddInstance(CObject* object, CInstance* instance);
void Object_RemoveInstance(CObject* object, CInstance* instance);
void Object_ClearAllInstanceLists();

// Enters an object kind at an index (name copied, parent index linked), for
// tests and tools; the count grows to cover it. Replaces one held there.
CObject* Object_Define(int32_t objectIndex, const char* name, int32_t parentIndex);
// Destroys every object kind and sets the count to 0.
void Object_ClearAll();

// Registers the OBJT reader and the table reset with the chunk loop.
void Object_RegisterChunkReader();
