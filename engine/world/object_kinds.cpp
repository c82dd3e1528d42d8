// Object kinds: records, the index-keyed table, the OBJT reader, event lookup
// and instance membership.
#include "world/object_kinds.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/console.h"
#include "world/instance.h"
#include "world/kind_boxes.h"
#include "base/memory_manager.h"
#include "script/value/rvalue.h"
#include "gamedata/game_file.h"
#include "gamedata/general_info.h"
#include "world/events.h"
#include "script/vm/runtime_error.h"

// Keeps the game's object kinds: it reads them from the OBJT chunk into a table keyed by index,
// answers event and ancestry questions by walking parent chains, and records which instances
// belong to which kind. Loading empties the table, inserts and reads the records, resolves parent
// pointers and refuses parent cycles; Object_Prepare then prepares the events. The buckets hold
// the table and a dense array mirrors them, so both must change together through Insert and
// Remove. An instance is listed in its kind's own list and in the recursive lists of that kind and
// its ancestors, and its nodes are also chained from the instance itself. Changes to parents or
// membership notify the KindBoxes functions as well.
int32_t g_ObjectCount = 0;
// Set by ReadEntry when it strips the top bit from a sprite number, and it stays set from then on.
bool g_ObjectSpriteMarker = false;

namespace object_kinds_detail {

// The table: 512 buckets (index & 511), each a chain appended at the tail, so
// table order is bucket order and insertion order within a bucket.
constexpr int32_t kBuckets = 512;

// Doubly linked, so a node can be removed without searching its bucket for the predecessor. The
// node does not own its object: Remove frees the node and hands the object back for the caller to
// delete.
struct TableNode {
    TableNode* m_pPrev;
    TableNode* m_pNext;
    int32_t m_key;
    CObject* m_pObject;
};

struct Bucket {
    TableNode* m_pHead = nullptr;
    TableNode* m_pTail = nullptr;
};

Bucket g_buckets[kBuckets];
// Counts nodes actually in the table. It can be lower than g_ObjectCount, which also counts
// indices left empty by the chunk or by a deletion.
int32_t g_nodeCount = 0;

// The same objects by index for the indices below kDenseLimit, so that the
// lookups of every instance in every phase cost one load. Kept by Insert and
// Remove; indices past its end are looked up in the buckets. A plain array
// (no destructor): the table may be emptied during static destruction.
constexpr int32_t kDenseLimit = 1 << 16;
// Grown with realloc and never shrunk here. For an index below g_denseSize the entry is the final
// answer, so a null there means that no such object exists and the buckets are not asked.
CObject** g_dense = nullptr;
uint32_t g_denseSize = 0;

void SetDense(int32_t key, CObject* object) {
    if (key < 0 || key >= kDenseLimit) return;
    const auto at = static_cast<uint32_t>(key);
    if (at >= g_denseSize) {
        // Clearing an entry past the end needs no growth, since nothing is stored there.
        if (object == nullptr) return;
        // The size starts at 64 and doubles until the key fits: key 200 in an empty array gives
        // 64, 128, 256.
        uint32_t size = g_denseSize == 0 ? 64 : g_denseSize;
        while (size <= at) size *= 2;
        auto* grown = static_cast<CObject**>(std::realloc(g_dense, sizeof(CObject*) * size));
        if (grown == nullptr) return;
        // realloc leaves the added part undefined, while Object_Get reads any entry below the
        // size, so these must be null first.
        for (uint32_t k = g_denseSize; k < size; ++k) grown[k] = nullptr;
        g_dense = grown;
        g_denseSize = size;
    }
    g_dense[at] = object;
}

TableNode* FindNode(int32_t key) {
    // The mask gives a bucket from 0 to 511 for negative keys too, so asking for -1 looks in
    // bucket 511 and finds nothing unless that key was inserted.
    for (TableNode* n = g_buckets[key & (kBuckets - 1)].m_pHead; n != nullptr; n = n->m_pNext) {
        if (n->m_key == key) return n;
    }
    return nullptr;
}

void Insert(int32_t key, CObject* object) {
    Bucket& b = g_buckets[key & (kBuckets - 1)];
    auto* node = static_cast<TableNode*>(MemAlloc(sizeof(TableNode)));
    // Appending at the tail keeps the insertion order that ForEach exposes. The object passes into
    // the table's keeping until Remove.
    node->m_pPrev = b.m_pTail;
    node->m_pNext = nullptr;
    node->m_key = key;
    node->m_pObject = object;
    if (b.m_pTail != nullptr) b.m_pTail->m_pNext = node;
    else b.m_pHead = node;
    b.m_pTail = node;
    ++g_nodeCount;
    // A key may sit in a bucket twice only through a caller's mistake; the
    // buckets answer the first, and so does the dense entry.
    if (FindNode(key) == node) SetDense(key, object);
}

// Unlinks and frees the node; answers its object.
CObject* Remove(TableNode* node) {
    Bucket& b = g_buckets[node->m_key & (kBuckets - 1)];
    if (node->m_pPrev != nullptr) node->m_pPrev->m_pNext = node->m_pNext;
    else b.m_pHead = node->m_pNext;
    if (node->m_pNext != nullptr) node->m_pNext->m_pPrev = node->m_pPrev;
    else b.m_pTail = node->m_pPrev;
    CObject* object = node->m_pObject;
    // Read before the node is freed, as the key is still needed to repair the dense entry.
    const int32_t key = node->m_key;
    MemFree(node);
    --g_nodeCount;
    // Another node with the same key may remain. The dense entry then passes to its object and is
    // cleared only when no such node is left.
    TableNode* still = FindNode(key);
    SetDense(key, still != nullptr ? still->m_pObject : nullptr);
    return object;
}

// Calls f(object) in table order.
template <typename F>
void ForEach(F f) {
    for (Bucket& b : g_buckets) {
        // The next pointer is read after f returns, so f must not remove the node it is being
        // called for.
        for (TableNode* n = b.m_pHead; n != nullptr; n = n->m_pNext) f(n->m_pObject);
    }
}

// Longest parent chain a walk follows: a cycle made at run time must not hang.
int32_t ChainLimit() { return g_ObjectCount + 1; }

// Takes the node off its instance's chain (when it is on one).
void Unchain(ObjectInstanceNode* node) {
    // m_chained is tested before the instance is followed: once Object_DetachInstanceNodes has
    // run, a node may outlast its instance and must not reach into it.
    if (!node->m_chained || node->m_pInstance == nullptr) return;
    // Walks the addresses of the links, so taking off the first node needs no special case.
    for (ObjectInstanceNode** at = &node->m_pInstance->m_pKindNodes; *at != nullptr; at = &(*at)->m_pNextOfInstance) {
        if (*at == node) {
            *at = node->m_pNextOfInstance;
            break;
        }
    }
    node->m_pNextOfInstance = nullptr;
    node->m_chained = 0;
}

ObjectInstanceNode* Append(ObjectInstanceNode*& first, ObjectInstanceNode*& last, int32_t& count,
                           CInstance* instance) {
    // The address of the list's head pointer, stored in m_ppList, is what identifies the list to
    // Unlink later. A CObject must therefore stay at its address while it has nodes.
    auto* node = static_cast<ObjectInstanceNode*>(MemAlloc(sizeof(ObjectInstanceNode)));
    node->m_pNext = nullptr;
    node->m_pPrev = last;
    node->m_pInstance = instance;
    node->m_ppList = &first;
    node->m_pNextOfInstance = nullptr;
    // No walk slot yet. Nodes of the recursive lists keep -1, and only WalkAppend gives an
    // own-list node its slot.
    node->m_walkSlot = -1;
    node->m_chained = 0;
    if (instance != nullptr) {
        // Pushed at the front of the instance's chain, whereas the list itself grows at the tail.
        node->m_pNextOfInstance = instance->m_pKindNodes;
        instance->m_pKindNodes = node;
        node->m_chained = 1;
    }
    if (last != nullptr) last->m_pNext = node;
    else first = node;
    last = node;
    ++count;
    return node;
}

// The kind's walk array mirrors its own list: a new node takes the next slot.
void WalkAppend(CObject* object, ObjectInstanceNode* node) {
    // Capacity runs 16, 32, 64 and so on. The array may move when it grows, so a pointer into it
    // does not survive an append.
    if (object->m_walkCount == object->m_walkCapacity) {
        const int32_t grown = object->m_walkCapacity < 16 ? 16 : object->m_walkCapacity * 2;
        object->m_pWalk = static_cast<CInstance**>(MemReAlloc(object->m_pWalk, sizeof(CInstance*) * grown));
        object->m_walkCapacity = grown;
    }
    // Slot and node must agree: WalkLeave later clears exactly the slot remembered here.
    node->m_walkSlot = object->m_walkCount;
    object->m_pWalk[object->m_walkCount++] = node->m_pInstance;
}

// A node leaving the own list leaves a hole in its slot (a node without an
// instance held none and is not counted).
void WalkLeave(CObject* object, const ObjectInstanceNode* node) {
    // A negative slot, or one past the count, has no entry in the array to clear.
    const int32_t slot = node->m_walkSlot;
    if (slot < 0 || slot >= object->m_walkCount) return;
    if (object->m_pWalk[slot] != nullptr) ++object->m_walkHoles;
    object->m_pWalk[slot] = nullptr;
    Object_TidyWalk(object);
}

// The capacity is zeroed along with the count, so the next WalkAppend allocates again instead of
// writing through the null pointer.
void WalkReset(CObject* object) {
    MemFree(object->m_pWalk);
    object->m_pWalk = nullptr;
    object->m_walkCount = object->m_walkCapacity = object->m_walkHoles = 0;
}

// Takes the instance's node out of the list: found through the instance's
// chain of nodes, the list's own first node for the instance as the search
// from the head would. `walkOwner`: the kind whose own list it is.
void Unlink(ObjectInstanceNode*& first, ObjectInstanceNode*& last, int32_t& count, CInstance* instance,
            CObject* walkOwner = nullptr) {
    ObjectInstanceNode* n = nullptr;
    int32_t inList = 0;
    if (instance != nullptr) {
        for (ObjectInstanceNode* c = instance->m_pKindNodes; c != nullptr; c = c->m_pNextOfInstance) {
            // An instance has nodes in several lists on the one chain: with one ancestor there are
            // three, in its kind's own list, its kind's recursive list and the ancestor's
            // recursive list. Comparing m_ppList picks those of this list.
            if (c->m_ppList != &first) continue;
            n = c;  // the chain runs newest first: the last match is the oldest node
            ++inList;
        }
    }
    // A null instance has no chain, so its node can only be found by searching from the head.
    if (inList > 1 || instance == nullptr) {
        // More than one node of the instance in this list: the first from the head.
        for (n = first; n != nullptr && n->m_pInstance != instance; n = n->m_pNext) {
        }
    }
    // Removing an instance that is not in the list changes nothing, and the count stays right.
    if (n == nullptr) return;
    Unchain(n);
    if (n->m_pPrev != nullptr) n->m_pPrev->m_pNext = n->m_pNext;
    else first = n->m_pNext;
    if (n->m_pNext != nullptr) n->m_pNext->m_pPrev = n->m_pPrev;
    else last = n->m_pPrev;
    --count;
    // After the node is out of the list: closing up the array walks the list.
    if (walkOwner != nullptr) WalkLeave(walkOwner, n);
    // Freed last, since WalkLeave still reads the node's slot.
    MemFree(n);
}

void FreeNodes(ObjectInstanceNode*& first, ObjectInstanceNode*& last, int32_t& count) {
    while (first != nullptr) {
        ObjectInstanceNode* next = first->m_pNext;
        // Taken off the instance's chain before it is freed, or the instance would keep a pointer
        // to released memory. The walk array is not touched here, so callers that empty an own
        // list also call WalkReset.
        Unchain(first);
        MemFree(first);
        first = next;
    }
    last = nullptr;
    count = 0;
}

// The caller must have checked kind and that sub is not negative. An event without code counts as
// absent, which lets a lookup go on to the parent instead of stopping at an empty event.
bool SlotHasEvent(const CObject* object, int32_t kind, int32_t sub) {
    const ObjectEventSlots& slots = object->m_events[kind];
    if (sub >= slots.m_count) return false;
    const CEvent* event = slots.m_pSlots[sub];
    return event != nullptr && event->m_pCode != nullptr;
}

// The first kind of the chain starting at `index` that has (kind, sub) itself.
CEvent* FindInChain(int32_t index, int32_t kind, int32_t sub) {
    // Follows parent indices and not the resolved pointers, so it does not depend on
    // Object_LinkParents. It ends at a negative index, at an index without an object, or at the
    // step limit.
    for (int32_t steps = ChainLimit(); steps > 0 && index >= 0; --steps) {
        CObject* object = Object_Get(index);
        if (object == nullptr) return nullptr;
        if (SlotHasEvent(object, kind, sub)) return object->m_events[kind].m_pSlots[sub];
        index = object->m_parentIndex;
    }
    return nullptr;
}

}  // namespace object_kinds_detail

void Object_ChainEventMask(int32_t objectIndex, int32_t kind, uint8_t* out, int32_t count) {
    using namespace object_kinds_detail;
    // Cleared before the arguments are judged, so the caller gets count defined bytes even for an
    // invalid kind or an unknown object.
    for (int32_t sub = 0; sub < count; ++sub) out[sub] = 0;
    if (kind < 0 || kind >= OBJECT_EVENT_KINDS) return;
    int32_t index = objectIndex;
    for (int32_t steps = ChainLimit(); steps > 0 && index >= 0; --steps) {
        const CObject* object = Object_Get(index);
        // A gap in the chain ends the walk, but what was gathered from the nearer kinds stays in
        // out.
        if (object == nullptr) return;
        // Neither the slots nor the output may be overrun: with count 8 and a kind that has 3
        // slots, only 0 to 2 are examined.
        const int32_t n = object->m_events[kind].m_count < count ? object->m_events[kind].m_count : count;
        for (int32_t sub = 0; sub < n; ++sub)
            if (SlotHasEvent(object, kind, sub)) out[sub] = 1;
        index = object->m_parentIndex;
    }
}

namespace object_kinds_detail {

bool ValidEventArguments(int32_t kind, int32_t sub) {
    // A sub that is too large passes here and simply finds no slot in SlotHasEvent; only negative
    // values count as invalid.
    if (kind >= 0 && kind < OBJECT_EVENT_KINDS && sub >= 0) return true;
    Error_ShowRuntime("Invalid event argument", true);
    return false;
}

// ---- OBJT reading ----

// A record at a file offset must lie inside the chunk: its position there.
bool InChunk(const ChunkView& v, const uint8_t* base, uint32_t fileOffset, uint64_t bytes, uint32_t& at) {
    const uint64_t chunkStart = static_cast<uint64_t>(v.data - base);
    // Checked before the subtraction, which would otherwise wrap. With a chunk starting at file
    // offset 1000, offset 1040 gives position 40 and offset 900 is refused. `at` is written only
    // on success.
    if (fileOffset < chunkStart) return false;
    const uint64_t rel = fileOffset - chunkStart;
    if (!v.Has(rel, bytes)) return false;
    at = static_cast<uint32_t>(rel);
    return true;
}

// `name`: the kind's name, copied into the block that holds its events.
bool ReadEvents(const ChunkView& v, const uint8_t* base, uint32_t at, CObject* object, uint32_t slotCount,
                const char* name) {
    // Works in two passes. The first checks each list and record and measures the slots needed,
    // the second creates and loads the events, so a faulty table is refused before any event is
    // made.
    uint32_t kinds = 0;
    if (!v.ReadU32(at, kinds)) {
        GameData_Fail("OBJT: object %d ends before its event table", object->m_index);
        return false;
    }
    // The sums are done in 64 bits so that a position near the 32-bit limit cannot wrap and appear
    // to fit. The bound on kinds also protects the fixed arrays below.
    if (kinds > static_cast<uint32_t>(OBJECT_EVENT_KINDS) || !v.Has(at + 4ull, 4ull * kinds)) {
        GameData_Fail("OBJT: object %d lists %u event kinds (at most 15 that fit in the chunk)", object->m_index,
                      kinds);
        return false;
    }
    // Sub-kinds name keys, mouse buttons or (for collisions) object indices.
    const uint32_t subLimit = slotCount > 256 ? slotCount : 256;
    // Every list and record is checked first, in order (the first fault is
    // the one reported), which also gives each kind's largest sub-kind: the
    // slot arrays of all kinds are made at once.
    uint32_t lists[OBJECT_EVENT_KINDS] = {};
    uint32_t counts[OBJECT_EVENT_KINDS] = {};
    int32_t slots[OBJECT_EVENT_KINDS] = {};
    uint64_t events = 0;
    for (uint32_t k = 0; k < kinds; ++k) {
        uint32_t list = 0;
        uint32_t count = 0;
        // The list offsets follow the count, four bytes apart, so kind 2 has its offset at `at` +
        // 12. The tests run left to right: the list must lie in the chunk before its own count is
        // read.
        if (!InChunk(v, base, v.U32(at + 4 + 4 * k), 4, list) || !v.ReadU32(list, count) ||
            !v.Has(list + 4ull, 4ull * count)) {
            GameData_Fail("OBJT: object %d: the event list of kind %u lies outside the chunk", object->m_index, k);
            return false;
        }
        for (uint32_t e = 0; e < count; ++e) {
            uint32_t record = 0;
            if (!InChunk(v, base, v.U32(list + 4 + 4 * e), 4, record)) {
                GameData_Fail("OBJT: object %d: event record %u of kind %u lies outside the chunk", object->m_index,
                              e, k);
                return false;
            }
            const uint32_t sub = v.U32(record);
            // The limit also bounds the memory that one record can demand, since the slot array
            // reaches up to the largest sub-kind.
            if (sub >= subLimit) {
                GameData_Fail("OBJT: object %d: event sub-kind %u of kind %u is out of range", object->m_index, sub,
                              k);
                return false;
            }
            // Slots are indexed by sub-kind, so the largest one plus one is needed: sub-kinds 0, 5
            // and 2 require 6 slots, three of which stay null.
            if (static_cast<int32_t>(sub) + 1 > slots[k]) slots[k] = static_cast<int32_t>(sub) + 1;
        }
        lists[k] = list;
        counts[k] = count;
        events += count;
    }
    // If the total does not fit an int32_t, 0 is passed: no shared store is made and GetOrAddEvent
    // allocates the events one by one.
    object->MakeEventSlots(slots, events <= INT32_MAX ? static_cast<int32_t>(events) : 0, name);
    // The body after the sub-kind is the event's action list.
    const uint32_t limit = g_GameData.base == base ? g_GameData.size : static_cast<uint32_t>(v.data - base) + v.size;
    for (uint32_t k = 0; k < kinds; ++k) {
        for (uint32_t e = 0; e < counts[k]; ++e) {
            uint32_t record = 0;
            // The answer can be ignored because the first pass accepted this same offset; the call
            // is repeated only to get the position.
            InChunk(v, base, v.U32(lists[k] + 4 + 4 * e), 4, record);
            // Two records with the same sub-kind of one kind arrive at the same CEvent, as the
            // second call finds the slot filled.
            CEvent* event = object->GetOrAddEvent(static_cast<int32_t>(k), static_cast<int32_t>(v.U32(record)));
            event->Load(v.data + record + 4, base, limit);
        }
    }
    return true;
}

// The caller has already checked that 32 bytes lie at `at`, which covers the fixed fields up to
// the mask index at offset 28. Everything after that has a variable size and is checked here.
bool ReadEntry(const ChunkView& v, const uint8_t* base, uint32_t at, CObject* object, uint32_t slotCount) {
    const int32_t i = object->m_index;
    const char* name = nullptr;
    if (!GameData_TextAt(v.U32(at), name)) {
        GameData_Fail("OBJT: the name of object %d lies outside the file", i);
        return false;
    }
    if (name == nullptr) name = "";  // copied with the events (ReadEvents)
    uint32_t sprite = v.U32(at + 4);
    // Of the top four bits only the highest may be set for the marker to count: 0x80000005 becomes
    // sprite 5, while 0xFFFFFFFF fails the test and stays -1.
    if ((sprite & 0x70000000u) == 0 && (sprite & 0x80000000u) != 0) {
        sprite &= 0x7FFFFFFFu;
        g_ObjectSpriteMarker = true;
    }
    object->m_spriteIndex = static_cast<int32_t>(sprite);
    if (v.U32(at + 8) != 0) object->m_flags |= OBJECT_FLAG_VISIBLE;
    else object->m_flags &= ~OBJECT_FLAG_VISIBLE;
    if (v.U32(at + 12) != 0) object->m_flags |= OBJECT_FLAG_SOLID;
    object->m_depth = v.I32(at + 16);
    if (v.U32(at + 20) != 0) object->m_flags |= OBJECT_FLAG_PERSISTENT;
    object->m_parentIndex = v.I32(at + 24);
    object->m_maskIndex = v.I32(at + 28);
    uint32_t pos = at + 32;
    const uint32_t version = g_GeneralInfo.version;
    // Below version 6 the event table follows the fixed fields directly, so pos stays at `at` +
    // 32.
    if (version >= 6) {
        // Nine four-byte fields make 36 bytes; from version 9 on, three more make 48.
        const uint32_t block = version >= 9 ? 48 : 36;
        if (!v.Has(pos, block)) {
            GameData_Fail("OBJT: object %d ends inside its physics settings", i);
            return false;
        }
        object->m_physics = v.U32(pos) != 0;
        object->m_sensor = v.U32(pos + 4) != 0;
        object->m_shape = v.I32(pos + 8);
        object->m_density = v.F32(pos + 12);
        object->m_restitution = v.F32(pos + 16);
        object->m_group = v.I32(pos + 20);
        object->m_linearDamping = v.F32(pos + 24);
        object->m_angularDamping = v.F32(pos + 28);
        const int32_t points = v.I32(pos + 32);
        if (version >= 9) {
            object->m_friction = v.F32(pos + 36);
            object->m_awake = v.U32(pos + 40) != 0;
            object->m_kinematic = v.U32(pos + 44) != 0;
        } else {
            // The shorter block does not carry these three, so they get fixed values here.
            object->m_friction = 0.2f;
            object->m_awake = 1;
            object->m_kinematic = 0;
        }
        pos += block;
        // The sign is tested first, as the cast would turn a negative count into a huge one. A
        // point is two floats, 8 bytes.
        if (points < 0 || !v.Has(pos, 8ull * static_cast<uint32_t>(points))) {
            GameData_Fail("OBJT: object %d lists %d shape points that do not fit in the chunk", i, points);
            return false;
        }
        object->m_pointCount = points;
        if (points > 0) {
            object->m_pPoints = static_cast<float*>(MemAlloc(8ull * static_cast<uint32_t>(points)));
            for (int32_t p = 0; p < 2 * points; ++p) object->m_pPoints[p] = v.F32(pos + 4u * p);
        }
        // Moves past the points to the event table. With version 9 and 3 points that is `at` + 32
        // + 48 + 24, or `at` + 104.
        pos += 8u * static_cast<uint32_t>(points);
    }
    return ReadEvents(v, base, pos, object, slotCount, name);
}

bool ObjectLoad(const uint8_t* data, uint32_t size, const uint8_t* base) {
    ChunkView v{data, size};
    uint32_t n = 0;
    // An empty chunk is accepted before anything is freed, so the current table is kept.
    if (size == 0) return true;
    if (!v.ReadU32(0, n) || !v.Has(4, 4ull * n)) {
        GameData_Fail("OBJT: the chunk lists %u objects but holds only %u bytes", n, size);
        return false;
    }
    if (n > 0x7FFFFFFFu) {
        GameData_Fail("OBJT: %u objects is too many", n);
        return false;
    }
    // Done only after the header has been checked. From here on a failure leaves the new table
    // partly filled, not the former one restored.
    Object_FreeAll();
    g_ObjectCount = static_cast<int32_t>(n);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t offset = v.U32(4 + 4 * i);
        // A zero offset leaves a gap: no object is made, but the later ones keep their position in
        // the list as index.
        if (offset == 0) continue;
        uint32_t at = 0;
        if (!InChunk(v, base, offset, 32, at)) {
            GameData_Fail("OBJT: the entry of object %u lies outside the chunk", i);
            return false;
        }
        auto* object = new CObject(static_cast<int32_t>(i));
        // Inserted before it is read, so that when ReadEntry fails the table already holds the
        // object and a later Object_FreeAll deletes it.
        Insert(static_cast<int32_t>(i), object);
        if (!ReadEntry(v, base, at, object, n)) return false;
    }
    // Parents are resolved only once the whole list is in, since a parent may have a higher index
    // than its child. The cycle check follows those pointers and so has to come after.
    Object_LinkParents();
    int32_t looped = -1;
    if (Object_HasParentCycle(&looped)) {
        GameData_Fail("OBJT: the parent chain of object %d (%s) comes back to itself", looped,
                      Object_GetName(looped));
        return false;
    }
    return true;
}

void ResetHook() { Object_Init(); }

}  // namespace object_kinds_detail

// ---- CObject ----

CObject::CObject(int32_t index) : m_index(index) {}

CObject::~CObject() { Clear(); }

// Tells events built inside the shared block from those allocated singly; the two must be
// destroyed in different ways.
bool CObject::InEventStore(const CEvent* event) const {
    return m_pEventStore != nullptr && event >= m_pEventStore && event < m_pEventStore + m_eventStoreCount;
}

void CObject::Clear() {
    using namespace object_kinds_detail;
    for (ObjectEventSlots& slots : m_events) {
        for (int32_t s = 0; s < slots.m_count; ++s) {
            CEvent* event = slots.m_pSlots[s];
            // An event in the store gets only its destructor call, because its memory belongs to
            // the block freed further down. Deleting it would hand an address inside the block to
            // the allocator.
            if (InEventStore(event)) event->~CEvent();
            else delete event;
        }
        if (!InSlotBlock(slots.m_pSlots)) MemFree(slots.m_pSlots);
        slots.m_pSlots = nullptr;
        slots.m_count = 0;
    }
    // InBlock needs the block's address and size, so this must happen before the block is freed
    // and those fields are reset.
    if (!InBlock(m_pName)) MemFree(m_pName);
    m_pName = nullptr;
    MemFree(m_pEventSlotBlock);
    m_pEventSlotBlock = nullptr;
    m_eventSlotBlockCount = 0;
    m_pEventStore = nullptr;
    m_eventStoreCount = m_eventStoreUsed = 0;
    m_eventSlotBlockBytes = 0;
    // Instances that still name this kind must not keep a dangling pointer.
    for (ObjectInstanceNode* n = m_pInstancesFirst; n != nullptr; n = n->m_pNext) {
        if (n->m_pInstance != nullptr && n->m_pInstance->m_pObject() == this) n->m_pInstance->m_pObject() = nullptr;
    }
    // The lists are freed only after the loop above has used them to find the instances that name
    // this kind.
    FreeNodes(m_pInstancesFirst, m_pInstancesLast, m_instanceCount);
    WalkReset(this);
    FreeNodes(m_pInstancesRecursiveFirst, m_pInstancesRecursiveLast, m_instanceRecursiveCount);
    MemFree(m_pPoints);
    m_pPoints = nullptr;
    // From here on the record goes back to default values, with -1 standing for no sprite, parent
    // or mask.
    m_flags = OBJECT_FLAG_VISIBLE | OBJECT_FLAG_COLLISIONS;
    m_spriteIndex = -1;
    m_depth = 0;
    m_parentIndex = -1;
    m_maskIndex = -1;
    m_physics = m_sensor = m_awake = m_kinematic = 0;
    m_treeSkip = m_treeQueried = 0;
    m_treeQueriedAt = 0;
    m_shape = m_group = m_pointCount = 0;
    m_density = m_restitution = m_linearDamping = m_angularDamping = m_friction = 0.0f;
    m_pParent = nullptr;
}

CEvent* CObject::GetOrAddEvent(int32_t kind, int32_t sub) {
    if (kind < 0 || kind >= OBJECT_EVENT_KINDS || sub < 0) return nullptr;
    ObjectEventSlots& slots = m_events[kind];
    // Grows to exactly what the sub-kind needs; asking for sub 9 on a kind with 4 slots makes 10.
    if (sub >= slots.m_count) ReserveEventSlots(kind, sub + 1);
    if (slots.m_pSlots[sub] == nullptr) {
        // Events are built in the shared store while it has room, and singly allocated after that.
        // InEventStore later tells them apart, so the callers need not care.
        slots.m_pSlots[sub] =
            m_eventStoreUsed < m_eventStoreCount ? new (m_pEventStore + m_eventStoreUsed++) CEvent() : new CEvent();
    }
    return slots.m_pSlots[sub];
}

void CObject::ReserveEventSlots(int32_t kind, int32_t count) {
    if (kind < 0 || kind >= OBJECT_EVENT_KINDS) return;
    ObjectEventSlots& slots = m_events[kind];
    // Slots only ever grow, so an existing event is never cut off by a smaller request.
    if (count <= slots.m_count) return;
    if (InSlotBlock(slots.m_pSlots)) {
        // Out of the shared block into an array of its own.
        auto* own = static_cast<CEvent**>(MemAlloc(sizeof(CEvent*) * count));
        // An array inside the shared block cannot be reallocated on its own. Its pointers are
        // copied out, and the old place stays unused until Clear frees the whole block.
        std::memcpy(own, slots.m_pSlots, sizeof(CEvent*) * static_cast<size_t>(slots.m_count));
        slots.m_pSlots = own;
    } else {
        slots.m_pSlots = static_cast<CEvent**>(MemReAlloc(slots.m_pSlots, sizeof(CEvent*) * count));
    }
    // A slot holds an event once one is added there (GetOrAddEvent).
    for (int32_t s = slots.m_count; s < count; ++s) slots.m_pSlots[s] = nullptr;
    slots.m_count = count;
}

// Gives slots, events and name a single allocation, which is possible only once per object. On a
// later call, or with sizes it cannot represent, it falls back to separate arrays and a separate
// copy of the name.
void CObject::MakeEventSlots(const int32_t counts[OBJECT_EVENT_KINDS], int32_t events, const char* name) {
    int64_t total = 0;
    for (int32_t k = 0; k < OBJECT_EVENT_KINDS; ++k)
        if (m_events[k].m_count == 0 && counts[k] > 0) total += counts[k];
    if (m_pEventSlotBlock != nullptr || total > INT32_MAX || events < 0) {
        for (int32_t k = 0; k < OBJECT_EVENT_KINDS; ++k) ReserveEventSlots(k, counts[k]);
        // The old name is freed before the new one is copied, so `name` must not point at this
        // object's current m_pName. The same holds for the block path below.
        if (name != nullptr) {
            if (!InBlock(m_pName)) MemFree(m_pName);
            m_pName = String_Duplicate(name);
        }
        return;
    }
    // Slots, then the events (aligned as CEvent), then the name.
    const uint64_t slotBytes = sizeof(CEvent*) * static_cast<uint64_t>(total);
    // Rounds up to the next multiple of the alignment: 24 bytes of slots with an alignment of 16
    // would put the events at 32.
    const uint64_t eventAt = (slotBytes + alignof(CEvent) - 1) / alignof(CEvent) * alignof(CEvent);
    const uint64_t nameAt = eventAt + sizeof(CEvent) * static_cast<uint64_t>(events);
    const uint64_t nameBytes = name != nullptr ? std::strlen(name) + 1 : 0;
    const uint64_t bytes = nameAt + nameBytes;
    // Without slots, events or a name there is nothing to hold, and the object stays without a
    // block.
    if (bytes == 0) return;
    auto* block = static_cast<uint8_t*>(MemAlloc(bytes));
    m_pEventSlotBlock = reinterpret_cast<CEvent**>(block);
    m_eventSlotBlockCount = static_cast<int32_t>(total);
    m_eventSlotBlockBytes = bytes;
    // This is raw memory. GetOrAddEvent constructs an event in it when one is first asked for, and
    // m_eventStoreUsed counts how many places are taken.
    m_pEventStore = events > 0 ? reinterpret_cast<CEvent*>(block + eventAt) : nullptr;
    m_eventStoreCount = events;
    m_eventStoreUsed = 0;
    if (name != nullptr) {
        MemFree(m_pName);  // not in the block: the block is new
        m_pName = reinterpret_cast<char*>(block + nameAt);
        std::memcpy(m_pName, name, nameBytes);
    }
    CEvent** next = m_pEventSlotBlock;
    for (int32_t k = 0; k < OBJECT_EVENT_KINDS; ++k) {
        ObjectEventSlots& slots = m_events[k];
        if (counts[k] <= 0) continue;
        // A kind that already has slots was left out of the total, so it grows by itself and must
        // not move `next`; otherwise the later kinds would run past their part of the block.
        if (slots.m_count != 0) {
            ReserveEventSlots(k, counts[k]);
            continue;
        }
        slots.m_pSlots = next;
        for (int32_t s = 0; s < counts[k]; ++s) slots.m_pSlots[s] = nullptr;
        slots.m_count = counts[k];
        next += counts[k];
    }
}

// ---- Table ----

void Object_Init() {
    // Freeing does not reset g_ObjectCount, as Object_FreeAll also serves the loader, so it is set
    // here.
    Object_FreeAll();
    g_ObjectCount = 0;
}

bool Object_Load(const uint8_t* data, uint32_t size, const uint8_t* base) {
    return object_kinds_detail::ObjectLoad(data, size, base);
}

bool Object_Prepare() {
    g_pDebugConsole->Output("Preparing %d objects:\n", g_ObjectCount);
    bool ok = true;
    object_kinds_detail::ForEach([&ok](CObject* object) {
        // ForEach cannot be stopped early; after a failure the remaining calls return at once.
        if (!ok) return;
        g_pDebugConsole->Output("\tObjects %d: %s\n", object->m_index, object->m_pName ? object->m_pName : "");
        // The current event is set for each slot, so code reached from Prepare can tell which
        // object and event it belongs to. The last values are left in place afterwards.
        g_CurrentEvent.m_object = object->m_index;
        for (int32_t k = 0; k < OBJECT_EVENT_KINDS && ok; ++k) {
            const ObjectEventSlots& slots = object->m_events[k];
            for (int32_t s = 0; s < slots.m_count && ok; ++s) {
                g_CurrentEvent.m_type = k;
                g_CurrentEvent.m_number = s;
                if (slots.m_pSlots[s] != nullptr && !slots.m_pSlots[s]->Prepare()) ok = false;
            }
        }
    });
    if (!ok) return false;
    Object_LinkParents();
    return true;
}

void Object_LinkParents() {
    // Links between kinds are about to change, so whatever is remembered per kind is dropped
    // first.
    KindBoxes_ForgetAll();
    object_kinds_detail::ForEach([](CObject* object) {
        // As an unsigned number -1 becomes 4294967295, so this one limit test also sorts out
        // negative indices. An index without an object resolves to null too.
        const uint32_t parent = static_cast<uint32_t>(object->m_parentIndex);
        object->m_pParent = parent < OBJECT_PARENT_LIMIT ? Object_Get(static_cast<int32_t>(parent)) : nullptr;
    });
}

bool Object_HasParentCycle(int32_t* objectInCycle) {
    bool found = false;
    object_kinds_detail::ForEach([&](CObject* object) {
        if (found) return;
        // A chain longer than the number of objects must revisit one.
        int32_t steps = 0;
        for (CObject* p = object->m_pParent; p != nullptr; p = p->m_pParent) {
            // The first test catches an object on the loop itself, the second one that merely
            // leads into it. With A -> B -> C -> B and three nodes, the walk from A never meets A,
            // but its fourth step exceeds 3. The reported object may therefore lie outside the
            // loop.
            if (p == object || ++steps > object_kinds_detail::g_nodeCount) {
                found = true;
                if (objectInCycle != nullptr) *objectInCycle = object->m_index;
                return;
            }
        }
    });
    return found;
}

CObject* Object_Get(int32_t objectIndex) {
    using namespace object_kinds_detail;
    // The cast sends negative indices past the dense part in one comparison. A null entry is
    // returned as it is, without a search of the buckets.
    if (static_cast<uint32_t>(objectIndex) < g_denseSize) return g_dense[objectIndex];
    object_kinds_detail::TableNode* node = object_kinds_detail::FindNode(objectIndex);
    return node != nullptr ? node->m_pObject : nullptr;
}

bool Object_Exists(int32_t objectIndex) { return Object_Get(objectIndex) != nullptr; }

const char* Object_GetName(int32_t objectIndex) {
    CObject* object = Object_Get(objectIndex);
    // Never null, so the result can go straight into a message. The text belongs to the object and
    // ends with it.
    return (object != nullptr && object->m_pName != nullptr) ? object->m_pName : "<undefined>";
}

int32_t Object_Find(const char* name) {
    if (name == nullptr) return -1;
    int32_t found = -1;
    object_kinds_detail::ForEach([&](CObject* object) {
        // The first match in table order wins, which is not always the lowest index: if 1 and 512
        // share a name, 512 is answered, since it sits in bucket 0.
        if (found < 0 && object->m_pName != nullptr && std::strcmp(object->m_pName, name) == 0)
            found = object->m_index;
    });
    return found;
}

int32_t Object_Add() {
    // The count is one past the highest index given out, so the new kind cannot collide with an
    // existing one, and gaps are not refilled.
    const int32_t index = g_ObjectCount;
    char name[32];
    std::snprintf(name, sizeof(name), "__newobject%d", index);
    auto* object = new CObject(index);
    object->m_pName = String_Duplicate(name);
    object_kinds_detail::Insert(index, object);
    ++g_ObjectCount;
    return index;
}

bool Object_Delete(int32_t objectIndex) {
    object_kinds_detail::TableNode* node = object_kinds_detail::FindNode(objectIndex);
    // Deleting an index that has no object counts as success.
    if (node == nullptr) return true;
    // Out of the table before the loop below, so that loop visits only the remaining kinds, and
    // deleted only after they have let go of it.
    CObject* object = object_kinds_detail::Remove(node);
    KindBoxes_ForgetAll();
    // Children keep their parent index; their resolved pointer must not dangle.
    object_kinds_detail::ForEach([object](CObject* o) {
        if (o->m_pParent == object) o->m_pParent = nullptr;
    });
    delete object;
    return true;
}

void Object_FreeAll() {
    using namespace object_kinds_detail;
    // Parent pointers are not cleared one by one here, since the kinds holding them go as well and
    // their destructor does not follow them.
    KindBoxes_ForgetAll();
    for (Bucket& b : g_buckets) {
        while (b.m_pHead != nullptr) delete Remove(b.m_pHead);
    }
}

void Object_ClearAll() {
    Object_FreeAll();
    g_ObjectCount = 0;
}

CObject* Object_Define(int32_t objectIndex, const char* name, int32_t parentIndex) {
    if (objectIndex < 0) return nullptr;
    if (object_kinds_detail::TableNode* old = object_kinds_detail::FindNode(objectIndex)) {
        // Replacing a kind deletes the old one with its events, and its instances lose their
        // object pointer. Children still point at the deleted object until Object_LinkParents runs
        // below, so nothing may follow m_pParent in between.
        delete object_kinds_detail::Remove(old);
    }
    auto* object = new CObject(objectIndex);
    object->m_pName = String_Duplicate(name != nullptr ? name : "");
    object->m_parentIndex = parentIndex;
    object_kinds_detail::Insert(objectIndex, object);
    // Keeps the count above the highest index: defining 10 when the count is 4 raises it to 11.
    // ChainLimit and Object_Add both depend on this.
    if (objectIndex >= g_ObjectCount) g_ObjectCount = objectIndex + 1;
    Object_LinkParents();
    return object;
}

// ---- Events ----

CEvent* Object_GetEvent(CObject* object, int32_t kind, int32_t sub) {
    // Arguments are judged before the object, so a bad kind or sub is reported even when the
    // object is null. Only the object's own events are considered; Object_FindEvent follows the
    // parents.
    if (!object_kinds_detail::ValidEventArguments(kind, sub)) return nullptr;
    if (object == nullptr || !object_kinds_detail::SlotHasEvent(object, kind, sub)) return nullptr;
    return object->m_events[kind].m_pSlots[sub];
}

CEvent* Object_FindEvent(int32_t objectIndex, int32_t kind, int32_t sub) {
    using namespace object_kinds_detail;
    if (!ValidEventArguments(kind, sub)) return nullptr;
    CEvent* event = FindInChain(objectIndex, kind, sub);
    // Only kind 4 goes on, because there sub is the index of the other object's kind and so has
    // ancestors of its own.
    if (event != nullptr || kind != 4) return event;
    CObject* other = Object_Get(sub);
    if (other == nullptr) return nullptr;
    // A collision event with a kind also applies to that kind's descendants.
    int32_t ancestor = other->m_parentIndex;
    for (int32_t steps = ChainLimit(); steps > 0 && ancestor >= 0; --steps) {
        CObject* a = Object_Get(ancestor);
        if (a == nullptr) return nullptr;
        // The whole chain of objectIndex is searched for one ancestor before the next is tried. If
        // the other kind is 9 with parent 3, an inherited event for 9 is preferred to the object's
        // own event for 3.
        event = FindInChain(objectIndex, kind, ancestor);
        if (event != nullptr) return event;
        ancestor = a->m_parentIndex;
    }
    return nullptr;
}

// A quiet form of the lookup: bad arguments answer false without an error, and for collisions the
// ancestors of the other kind are not tried.
bool Object_HasEvent(int32_t objectIndex, int32_t kind, int32_t sub) {
    if (kind < 0 || kind >= OBJECT_EVENT_KINDS || sub < 0) return false;
    return object_kinds_detail::FindInChain(objectIndex, kind, sub) != nullptr;
}

bool Object_InheritsFrom(int32_t objectIndex, int32_t ancestor) {
    CObject* object = Object_Get(objectIndex);
    if (object == nullptr) return false;
    // Starts at the parent, so a kind does not inherit from itself; Object_InstanceIsKindOf adds
    // that case.
    int32_t index = object->m_parentIndex;
    for (int32_t steps = object_kinds_detail::ChainLimit(); steps > 0 && index >= 0; --steps) {
        if (index == ancestor) return true;
        CObject* p = Object_Get(index);
        if (p == nullptr) return false;
        index = p->m_parentIndex;
    }
    return false;
}

bool Object_InstanceIsKindOf(const CInstance* instance, int32_t objectIndex) {
    if (instance == nullptr) return false;
    return instance->i_objindex == objectIndex ||
           (Object_Exists(instance->i_objindex) && Object_InheritsFrom(instance->i_objindex, objectIndex));
}

// ---- Instance membership ----

void Object_AddInstance(CObject* object, CInstance* instance) {
    using namespace object_kinds_detail;
    if (object == nullptr) return;
    // The own list and the walk array get the instance once, for its exact kind. The loop below
    // then enters it in the recursive list of that kind and of each resolved ancestor, so parents
    // must be linked beforehand.
    WalkAppend(object, Append(object->m_pInstancesFirst, object->m_pInstancesLast, object->m_instanceCount, instance));
    int32_t steps = ChainLimit();
    for (CObject* o = object; o != nullptr && steps > 0; o = o->m_pParent, --steps) {
        KindBoxes_TouchKind(o);
        Append(o->m_pInstancesRecursiveFirst, o->m_pInstancesRecursiveLast, o->m_instanceRecursiveCount, instance);
    }
}

void Object_RemoveInstance(CObject* object, CInstance* instance) {
    using namespace object_kinds_detail;
    if (object == nullptr) return;
    // Passing the kind as walk owner makes Unlink also clear the instance's slot in the walk
    // array; the recursive lists have no such array.
    Unlink(object->m_pInstancesFirst, object->m_pInstancesLast, object->m_instanceCount, instance, object);
    int32_t steps = ChainLimit();
    // Follows the parent pointers as they are now, so they must be the same as when the instance
    // was added. Otherwise nodes would stay behind in the lists of former ancestors.
    for (CObject* o = object; o != nullptr && steps > 0; o = o->m_pParent, --steps) {
        KindBoxes_TouchKind(o);
        Unlink(o->m_pInstancesRecursiveFirst, o->m_pInstancesRecursiveLast, o->m_instanceRecursiveCount, instance);
    }
}

// While this is above zero the walk arrays are not closed up. Leaving instances then only turn
// their slots null, and the positions a walk relies on do not shift.
int32_t g_ObjectWalksUnderway = 0;

void Object_TidyWalk(CObject* object) {
    if (g_ObjectWalksUnderway > 0) return;
    if (object->m_pInstancesFirst == nullptr) {
        // With no nodes left every slot is a hole, so the count restarts at zero while the
        // allocation is kept for reuse.
        object->m_walkCount = object->m_walkHoles = 0;
        return;
    }
    // Closing up costs a walk of the list: wait for a quarter of the slots.
    if (object->m_walkHoles <= 32 || object->m_walkHoles * 4 <= object->m_walkCount) return;
    int32_t slot = 0;
    for (ObjectInstanceNode* n = object->m_pInstancesFirst; n != nullptr; n = n->m_pNext) {
        // Each node has to learn its new slot, or WalkLeave would later clear the entry of another
        // instance.
        n->m_walkSlot = slot;
        object->m_pWalk[slot++] = n->m_pInstance;
    }
    object->m_walkCount = slot;
    object->m_walkHoles = 0;
}

void Object_DetachInstanceNodes(CInstance* instance) {
    // The instance must not be null. Its nodes stay in the kinds' lists, and only the links
    // between instance and nodes are cut.
    ObjectInstanceNode* node = instance->m_pKindNodes;
    // Nodes left in lists: which kinds' lists hold them is not known here.
    if (node != nullptr) KindBoxes_ForgetAll();
    instance->m_pKindNodes = nullptr;
    while (node != nullptr) {
        ObjectInstanceNode* next = node->m_pNextOfInstance;
        node->m_pNextOfInstance = nullptr;
        // Marks the node so that Unchain will not follow its instance pointer when the list is
        // freed later.
        node->m_chained = 0;
        node = next;
    }
}

void Object_ClearAllInstanceLists() {
    using namespace object_kinds_detail;
    KindBoxes_ForgetAll();
    ForEach([](CObject* o) {
        // Own list, walk array and recursive list are emptied together, since the first two mirror
        // each other. FreeNodes also takes the nodes off their instances, which therefore still
        // have to exist unless they were detached before.
        FreeNodes(o->m_pInstancesFirst, o->m_pInstancesLast, o->m_instanceCount);
        WalkReset(o);
        FreeNodes(o->m_pInstancesRecursiveFirst, o->m_pInstancesRecursiveLast, o->m_instanceRecursiveCount);
    });
}

void Object_RegisterChunkReader() {
    // Makes Object_Load the reader for this chunk, so this has to run before game data is read.
    // The reset hook empties the table and sets the object count back to zero.
    GameData_RegisterChunkReader(ChunkTag("OBJT"), Object_Load);
    GameData_AddResetHook(object_kinds_detail::ResetHook);
}
