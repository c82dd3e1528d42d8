// Script objects, their slot storage, the object table and the free list.
#include "script/vm/context_stack.h"
#include "script/value/script_object.h"

#include <cstring>

#include "base/cell_pool.h"
#include "base/memory_manager.h"
#include "script/vm/host.h"
#include "script/vm/variable_names.h"
#include "script/vm/context_stack.h"

// Creates, stores, marks and frees script objects. An object holds cells in a slot array, in a
// slot map from id to pool cell, or both. AllocateObject takes an object from the free list or the
// heap and enters it in the object table, whose index also names its bit in Mark's bitmap.
// FreeObject takes it out of the table, may call its dispose function, empties it and puts it on
// the free list unless it is a script reference or an instance. The collection number must be
// raised before a marking pass, since Mark skips objects stamped with the current one.
uint8_t ScriptObjectModelEnabled = 0;

ObjectTable g_ObjectTable = {nullptr, 0, 0, 0};
uint32_t g_ObjectCollectionNumber = 0;
bool g_ObjectDisposeEnabled = true;
ZoObjectBase* g_pObjectFreeList = nullptr;
TPatternReleaseHook g_pPatternReleaseHook = nullptr;

namespace script_object_detail {

constexpr int32_t kInitialTableCapacity = 128;

// Sixty percent, truncated: capacity 8 gives 4. Insert tests the count before adding, so a map of
// 8 takes five entries and grows at the sixth.
int32_t ThresholdFor(uint32_t capacity) { return static_cast<int32_t>(static_cast<float>(capacity) * 0.6f); }

// Zero marks an empty entry, so id 0 hashes to 1. The ids 0x7FFFFFFF and 0xFFFFFFFF would hash to
// 0 and must not be stored. Ids below 0x7FFFFFFF get distinct hashes, which is why Find can
// compare the hash alone.
uint32_t HashOf(uint32_t id) { return (id + 1) & 0x7FFFFFFFu; }

// Releases what a cell owns and leaves it undefined.
void ClearCell(RValue* cell) { RValue_Release(cell); }

// Writes only the kind word, without releasing, so the cells must own nothing when this runs.
void StampKind(RValue* slots, int32_t count, uint32_t kind) {
    if (kind == VALUE_UNDEFINED || slots == nullptr) return;
    for (int32_t i = 0; i < count; ++i) slots[i].kind = kind;
}

// Explicit stack of objects still to visit while marking: long chains of
// objects must not recurse on the native stack.
struct MarkStack {
    ZoObjectBase* inlineItems[64];
    ZoObjectBase** items = inlineItems;
    int32_t count = 0;
    int32_t capacity = 64;

    MarkStack() = default;
    MarkStack(const MarkStack&) = delete;
    MarkStack& operator=(const MarkStack&) = delete;
    ~MarkStack() {
        if (items != inlineItems) MemFree(items);
    }
    void Push(ZoObjectBase* object) {
        if (object == nullptr) return;
        if (count == capacity) {
            int32_t grown = capacity * 2;
            auto* bigger = static_cast<ZoObjectBase**>(MemAlloc(sizeof(ZoObjectBase*) * grown));
            std::memcpy(bigger, items, sizeof(ZoObjectBase*) * count);
            if (items != inlineItems) MemFree(items);
            items = bigger;
            capacity = grown;
        }
        items[count++] = object;
    }
    void PushValue(const RValue& v) {
        uint32_t k = v.Kind();
        if ((k == VALUE_OBJECT || k == VALUE_ACCESSOR) && v.pObj != nullptr) Push(v.pObj);
    }
};

}  // namespace script_object_detail

// ---- Value cells ----

RValue* ValueCell_Alloc() { return static_cast<RValue*>(ValueCellPool.AllocCell()); }

// Does not release the value in the cell; the callers here run ClearCell first, or a string or
// array reference would be lost.
void ValueCell_Free(RValue* cell) { ValueCellPool.FreeCell(cell); }

// ---- Slot map ----

SlotMap* SlotMap::Create(uint32_t capacity) {
    auto* map = static_cast<SlotMap*>(MemAlloc(sizeof(SlotMap)));
    map->m_capacity = capacity;
    map->m_count = 0;
    // Works as a modulo only for a power of two: 8 gives mask 7. Grow keeps this by doubling.
    map->m_mask = capacity - 1;
    map->m_growThreshold = script_object_detail::ThresholdFor(capacity);
    map->m_entries = static_cast<SlotMapEntry*>(MemAllocClear(sizeof(SlotMapEntry) * capacity));
    return map;
}

// Frees the entries but not the cells they point to; the owner must clear and free those first.
void SlotMap::Destroy(SlotMap* map) {
    if (map == nullptr) return;
    MemFree(map->m_entries);
    MemFree(map);
}

// Insert lets an entry farther from its home position displace a nearer one. So once this search
// has walked farther than the entry it meets, id would have taken that place and cannot lie beyond
// it, and the search ends without reaching an empty entry.
RValue* SlotMap::Find(uint32_t id) const {
    const uint32_t hash = script_object_detail::HashOf(id);
    uint32_t pos = hash & m_mask;
    uint32_t dist = 0;
    while (true) {
        const SlotMapEntry& e = m_entries[pos];
        if (e.m_hash == 0) return nullptr;
        if (e.m_hash == hash) return e.m_cell;
        // How far this entry sits from its home, across the wrap: with capacity 8, home 7 and
        // position 1 this is (8 + 1 - 7) & 7 = 2.
        uint32_t probe = (m_capacity + pos - (e.m_hash & m_mask)) & m_mask;
        if (dist > probe) return nullptr;
        pos = (pos + 1) & m_mask;
        if (++dist > m_capacity) return nullptr;
    }
}

// Stores the cell pointer under id. A repeated id replaces the pointer and takes the count back,
// without freeing the earlier cell; FindOrAllocSlot avoids that by calling Find first.
void SlotMap::Insert(uint32_t id, RValue* cell) {
    if (m_count > m_growThreshold) Grow();
    m_count++;
    SlotMapEntry carried{id, cell, script_object_detail::HashOf(id)};
    uint32_t pos = carried.m_hash & m_mask;
    uint32_t dist = 0;
    while (m_entries[pos].m_hash != 0) {
        SlotMapEntry& e = m_entries[pos];
        uint32_t probe = (m_capacity + pos - (e.m_hash & m_mask)) & m_mask;
        // The entry farther from home takes the place and the other is carried on. With capacity 8
        // and ids 5 and 6 at positions 6 and 7, id 13 also starts at 6, takes 7 at distance 1, and
        // id 6 moves to position 0.
        if (probe < dist) {
            SlotMapEntry taken = e;
            e = carried;
            carried = taken;
            dist = probe;
        } else if (e.m_hash == carried.m_hash && probe == dist && e.m_id == carried.m_id) {
            e.m_cell = carried.m_cell;
            m_count--;
            return;
        }
        pos = (pos + 1) & m_mask;
        dist++;
    }
    m_entries[pos] = carried;
}

void SlotMap::Grow() {
    SlotMapEntry* old = m_entries;
    uint32_t oldCapacity = m_capacity;
    m_capacity = oldCapacity * 2;
    m_mask = m_capacity - 1;
    m_entries = static_cast<SlotMapEntry*>(MemAllocClear(sizeof(SlotMapEntry) * m_capacity));
    // Insert counts each entry again. It cannot call Grow in turn: growth from 8 happens with 5
    // entries, and the threshold for 16 is 9.
    m_count = 0;
    m_growThreshold = script_object_detail::ThresholdFor(m_capacity);
    for (uint32_t i = 0; i < oldCapacity; ++i) {
        if (old[i].m_hash != 0) Insert(old[i].m_id, old[i].m_cell);
    }
    MemFree(old);
}

// ---- Object table ----

void ObjectTable_Add(ZoObjectBase* object) {
    ObjectTable& t = g_ObjectTable;
    if (t.m_entries == nullptr) {
        t.m_capacity = script_object_detail::kInitialTableCapacity;
        t.m_entries = static_cast<ZoObjectBase**>(MemAllocClear(sizeof(ZoObjectBase*) * t.m_capacity));
        t.m_count = 0;
        t.m_nextFree = 0;
    }
    if (t.m_count >= t.m_capacity) {
        // Grows by half, 128 to 192; the new tail is nulled because a null entry is what the
        // search below takes as free.
        int32_t grown = t.m_capacity * 3 / 2;
        t.m_entries = static_cast<ZoObjectBase**>(MemReAlloc(t.m_entries, sizeof(ZoObjectBase*) * grown));
        for (int32_t i = t.m_capacity; i < grown; ++i) t.m_entries[i] = nullptr;
        t.m_capacity = grown;
    }
    // Searches from the hint with wrap-around. The growth above leaves at least one null entry, so
    // a place is found.
    int32_t pos = t.m_nextFree < t.m_capacity ? t.m_nextFree : 0;
    int32_t found = -1;
    for (int32_t n = 0; n < t.m_capacity; ++n) {
        if (t.m_entries[pos] == nullptr) {
            t.m_entries[pos] = object;
            t.m_nextFree = pos;
            found = pos;
            break;
        }
        pos = (pos + 1 == t.m_capacity) ? 0 : pos + 1;
    }
    t.m_count++;
    object->m_tableIndex = found;
}

void ObjectTable_Remove(ZoObjectBase* object) {
    ObjectTable& t = g_ObjectTable;
    int32_t index = object->m_tableIndex;
    // Makes a second removal harmless: FreeObject removes the object and its destructor tries
    // again later, when the entry may already belong to another object.
    if (index < 0 || index >= t.m_capacity || t.m_entries[index] != object) return;
    t.m_entries[index] = nullptr;
    if (index < t.m_nextFree) t.m_nextFree = index;
    t.m_count--;
}

// ---- ZoObjectBase ----

ZoObjectBase::ZoObjectBase(uint32_t numSlots, uint32_t defaultKind)
    : m_numSlots(static_cast<int32_t>(numSlots)),
      m_capacity(numSlots),
      m_markStamp(g_ObjectCollectionNumber),
      m_defaultKind(defaultKind) {}

ZoObjectBase::~ZoObjectBase() {
    // A deleted object must not stay reachable through the table.
    ObjectTable_Remove(this);
    if (m_slotMap != nullptr) {
        for (uint32_t i = 0; i < m_slotMap->m_capacity; ++i) {
            SlotMapEntry& e = m_slotMap->m_entries[i];
            if (e.m_hash == 0) continue;
            script_object_detail::ClearCell(e.m_cell);
            ValueCell_Free(e.m_cell);
        }
        SlotMap::Destroy(m_slotMap);
        m_slotMap = nullptr;
    }
    if (m_slots != nullptr) {
        for (int32_t i = 0; i < m_numSlots; ++i) script_object_detail::ClearCell(&m_slots[i]);
        MemFree(m_slots);
        m_slots = nullptr;
    }
    // The hook gets both pointers in one call; nulling them afterwards keeps the pair from being
    // released twice.
    if ((m_pPattern != nullptr || m_pPatternStudy != nullptr) && g_pPatternReleaseHook != nullptr)
        g_pPatternReleaseHook(m_pPattern, m_pPatternStudy);
    m_pPattern = m_pPatternStudy = nullptr;
    m_pPrototype = nullptr;
}

RValue* ZoObjectBase::GetSlotRef(int32_t id) { return FindOrAllocSlot(id); }

// The map is made on first use. It stores pointers to pool cells, so the returned address stays
// valid while the map grows, until the object's slots are released.
RValue* ZoObjectBase::FindOrAllocSlot(int32_t id) {
    if (m_slotMap == nullptr) m_slotMap = SlotMap::Create(8);
    RValue* cell = m_slotMap->Find(static_cast<uint32_t>(id));
    if (cell != nullptr) return cell;
    cell = ValueCell_Alloc();
    cell->v64 = 0;
    cell->flags = 0;
    cell->kind = m_defaultKind;
    m_slotMap->Insert(static_cast<uint32_t>(id), cell);
    return cell;
}

RValue* ZoObjectBase::FindSlotByName(const char* name) {
    int32_t slot = Variable_FindSlot(this, name);
    if (slot < 0) return nullptr;
    return SlotCell(slot);
}

RValue* ZoObjectBase::FindOrAllocSlotByName(const char* name) { return SlotCell(Variable_FindOrAddSlot(this, name)); }

bool ZoObjectBase::HasProperty(const char* name) {
    int32_t slot = Variable_FindSlot(this, name);
    if (slot < 0 || m_slotMap == nullptr) return false;
    RValue* cell = m_slotMap->Find(static_cast<uint32_t>(slot));
    return cell != nullptr && cell->Kind() != VALUE_UNSET;
}

void ZoObjectBase::CopySlotMap(const ZoObjectBase* source) {
    if (source->m_slotMap == nullptr) return;
    m_slotMap = SlotMap::Create(8);
    const SlotMap* from = source->m_slotMap;
    for (uint32_t i = 0; i < from->m_capacity; ++i) {
        const SlotMapEntry& e = from->m_entries[i];
        if (e.m_hash == 0) continue;
        RValue* cell = ValueCell_Alloc();
        cell->CopyFrom(*e.m_cell);
        if (cell->Kind() == VALUE_OBJECT) ZoObjectBase_NoteReference(this, cell->pObj);
        m_slotMap->Insert(e.m_id, cell);
    }
}

// Empties the object but keeps it allocated, for reuse by AllocateObject. Slots, count and
// capacity are reset together because AllocateObject decides by them whether it needs a new array.
void ZoObjectBase::ReleaseSlots() {
    if (m_slots != nullptr) {
        for (int32_t i = 0; i < m_numSlots; ++i) script_object_detail::ClearCell(&m_slots[i]);
        MemFree(m_slots);
    }
    // The pointer goes too, so that a reused object never touches freed memory.
    m_slots = nullptr;
    m_numSlots = 0;
    m_capacity = 0;
    if (m_slotMap != nullptr) {
        for (uint32_t i = 0; i < m_slotMap->m_capacity; ++i) {
            SlotMapEntry& e = m_slotMap->m_entries[i];
            if (e.m_hash == 0) continue;
            script_object_detail::ClearCell(e.m_cell);
            ValueCell_Free(e.m_cell);
        }
        SlotMap::Destroy(m_slotMap);
        m_slotMap = nullptr;
    }
    if ((m_pPattern != nullptr || m_pPatternStudy != nullptr) && g_pPatternReleaseHook != nullptr)
        g_pPatternReleaseHook(m_pPattern, m_pPatternStudy);
    m_pPattern = m_pPatternStudy = nullptr;
    m_pPrototype = nullptr;
}

// Shared by the Add methods that write the fields directly: finds or makes the cell and releases
// its old value, so that nothing is lost when it is overwritten. On a non-extensible object it
// answers null and the Add does nothing, even for a name that exists already.
RValue* ZoObjectBase::PropertyCell(const char* name) {
    if (!IsExtensible()) return nullptr;
    RValue* cell = SlotCell(Variable_FindOrAddSlot(this, name));
    RValue_Release(cell);
    return cell;
}

void ZoObjectBase::AddObject(const char* name, ZoObjectBase* object, uint32_t propertyFlags) {
    if (RValue* cell = PropertyCell(name)) {
        cell->pObj = object;
        cell->kind = VALUE_OBJECT;
        cell->flags = propertyFlags;
        ZoObjectBase_NoteReference(this, object);
    }
}

void ZoObjectBase::AddBool(const char* name, bool value, uint32_t propertyFlags) {
    if (RValue* cell = PropertyCell(name)) {
        *cell = RValue_MakeBool(value);
        // Set after the assignment, which writes flags 0.
        cell->flags = propertyFlags;
    }
}

void ZoObjectBase::AddInt(const char* name, int32_t value, uint32_t propertyFlags) {
    // Stored as a real, which holds every int32 exactly; the cell's kind is not int32.
    AddReal(name, static_cast<double>(value), propertyFlags);
}

void ZoObjectBase::AddReal(const char* name, double value, uint32_t propertyFlags) {
    if (RValue* cell = PropertyCell(name)) {
        *cell = RValue_MakeReal(value);
        cell->flags = propertyFlags;
    }
}

void ZoObjectBase::AddInt64(const char* name, int64_t value, uint32_t propertyFlags) {
    if (RValue* cell = PropertyCell(name)) {
        *cell = RValue_MakeInt64(value);
        cell->flags = propertyFlags;
    }
}

void ZoObjectBase::AddString(const char* name, const char* value, uint32_t propertyFlags) {
    if (RValue* cell = PropertyCell(name)) {
        RValue_InitString(cell, value);
        cell->flags = propertyFlags;
    }
}

// The flags go into the value itself, so VALUE_FLAG_OWNED among them makes the cell own the
// target, which must then be an OwnedPtrTarget.
void ZoObjectBase::AddPtr(const char* name, void* value, uint32_t propertyFlags) {
    if (RValue* cell = PropertyCell(name)) {
        *cell = RValue_MakePtr(value);
        cell->flags = propertyFlags;
    }
}

void ZoObjectBase::AddNull(const char* name, uint32_t propertyFlags) {
    if (RValue* cell = PropertyCell(name)) {
        cell->v64 = 0;
        cell->kind = VALUE_NULL;
        cell->flags = propertyFlags;
    }
}

void ZoObjectBase::AddRValue(const char* name, const RValue* value, uint32_t propertyFlags) {
    if (!IsExtensible()) return;
    RValue* cell = SlotCell(Variable_FindOrAddSlot(this, name));
    // Keep the source alive while the old content goes (it may be the same array).
    RValue keep;
    keep.CopyFrom(*value);
    RValue_Release(cell);
    ContextStack_Push(this);
    cell->CopyFrom(keep);
    ContextStack_Pop();
    RValue_Release(&keep);
    cell->flags = propertyFlags;
}

void ZoObjectBase::Mark(uint32_t* bitmap, int32_t bitCount) {
    script_object_detail::MarkStack stack;
    stack.Push(this);
    while (stack.count > 0) {
        ZoObjectBase* o = stack.items[--stack.count];
        // Stops cycles and repeat visits. An object created since the number was last raised
        // carries the current stamp and is skipped as well, its bit left unset.
        if (o->m_markStamp >= g_ObjectCollectionNumber) continue;
        o->m_markStamp = g_ObjectCollectionNumber;
        // These two values live outside the slots, so the loops below would miss them.
        if (o->m_classKind == OBJECT_KIND_SCRIPTREF) {
            auto* ref = static_cast<CScriptRef*>(o);
            stack.PushValue(ref->m_scope);
            stack.PushValue(ref->m_boundSelf);
        }
        // Table index 70 sets bit 6 of word 2. An object outside the table or beyond bitCount gets
        // no bit, yet its references are still followed.
        if (o->m_tableIndex >= 0 && o->m_tableIndex < bitCount)
            bitmap[o->m_tableIndex / 32] |= 1u << (o->m_tableIndex % 32);
        stack.Push(o->m_pPrototype);
        if (o->m_slotMap != nullptr) {
            for (uint32_t i = 0; i < o->m_slotMap->m_capacity; ++i) {
                const SlotMapEntry& e = o->m_slotMap->m_entries[i];
                if (e.m_hash != 0) stack.PushValue(*e.m_cell);
            }
        }
        if (o->m_slots != nullptr) {
            for (int32_t i = 0; i < o->m_numSlots; ++i) stack.PushValue(o->m_slots[i]);
        }
    }
}

void RValue_MarkObject(const RValue* value, uint32_t* bitmap, int32_t bitCount) {
    uint32_t k = value->Kind();
    if ((k == VALUE_OBJECT || k == VALUE_ACCESSOR) && value->pObj != nullptr) value->pObj->Mark(bitmap, bitCount);
}

// ---- CScriptRef ----

CScriptRef::CScriptRef(uint32_t numSlots, uint32_t defaultKind) : ZoObjectBase(numSlots, defaultKind) {
    m_classKind = OBJECT_KIND_SCRIPTREF;
    m_scope.v64 = 0;
    m_scope.flags = 0;
    // Unset is not a releasable kind, so the destructor may release both values even if they were
    // never assigned.
    m_scope.kind = VALUE_UNSET;
    m_boundSelf = m_scope;
    // Registers itself because script references are made with new, not by AllocateObject.
    ObjectTable_Add(this);
}

CScriptRef::~CScriptRef() {
    RValue_Release(&m_scope);
    RValue_Release(&m_boundSelf);
}

// ---- Allocation and release ----

ZoObjectBase* AllocateObject(uint32_t numSlots, uint32_t defaultKind, bool withSlotArray) {
    ZoObjectBase* o;
    if (g_pObjectFreeList != nullptr) {
        o = g_pObjectFreeList;
        g_pObjectFreeList = o->m_pNextFree;
        // A recycled object starts as a new one: nothing of its earlier life stays.
        o->m_pNextFree = nullptr;
        o->m_pNextScope = nullptr;
        o->m_pPrototype = nullptr;
        o->m_flags = OBJECT_FLAG_EXTENSIBLE;
        o->m_printMark = 0;
        o->m_markStamp = g_ObjectCollectionNumber;
        o->m_class = nullptr;
        o->m_getOwnProperty = nullptr;
        o->m_deleteProperty = nullptr;
        o->m_defineProperty = nullptr;
        o->m_numSlots = static_cast<int32_t>(numSlots);
        o->m_defaultKind = defaultKind;
        o->m_classKind = OBJECT_KIND_PLAIN;
        if (o->m_slots != nullptr && o->m_capacity < numSlots) {
            o->m_slots = static_cast<RValue*>(MemReAlloc(o->m_slots, sizeof(RValue) * numSlots));
            std::memset(o->m_slots + o->m_capacity, 0, sizeof(RValue) * (numSlots - o->m_capacity));
            o->m_capacity = numSlots;
        }
        if (o->m_slots == nullptr) o->m_capacity = numSlots;
        if (o->m_slots != nullptr && numSlots > 0) script_object_detail::StampKind(o->m_slots, o->m_numSlots, defaultKind);
    } else {
        o = new ZoObjectBase(numSlots, defaultKind);
    }
    if (withSlotArray && o->m_slots == nullptr) {
        // At least one cell, so that m_slots is non-null even for zero slots.
        o->m_slots = static_cast<RValue*>(MemAllocClear(sizeof(RValue) * (numSlots > 0 ? numSlots : 1)));
        o->m_capacity = numSlots;
        script_object_detail::StampKind(o->m_slots, o->m_numSlots, defaultKind);
    }
    ObjectTable_Add(o);
    return o;
}

void FreeObject(ZoObjectBase* object) {
    ObjectTable_Remove(object);
    // A script reference is a larger class, and the free list hands objects out as plain ones, so
    // it is deleted instead of recycled.
    if (object->m_classKind == OBJECT_KIND_SCRIPTREF) {
        delete object;
        return;
    }
    object->m_tableIndex = -1;
    // Runs a script dispose function for plain objects without a slot array. It comes before the
    // class, prototype and slots are cleared, so the function still sees the object's properties.
    if (object->m_classKind == OBJECT_KIND_PLAIN && object->m_slots == nullptr && g_ObjectDisposeEnabled) {
        RValue dispose;
        dispose.v64 = 0;
        dispose.flags = 0;
        dispose.kind = VALUE_UNSET;
        g_ScriptHost.getProperty(object, &dispose, "dispose");
        if (dispose.Kind() != VALUE_UNSET && g_ScriptHost.isCallable(&dispose)) {
            RValue result = RValue_MakeUndefined();
            g_ScriptHost.callIfCallable(object, &result, &dispose, 0, nullptr);
            RValue_Release(&result);
        }
        RValue_Release(&dispose);
    }
    object->m_class = nullptr;
    object->m_pPrototype = nullptr;
    object->ReleaseSlots();
    object->m_pNextScope = nullptr;
    // Game instances belong to their room lists and the id map: they are
    // released but never recycled as plain objects.
    if (object->m_classKind == OBJECT_KIND_INSTANCE) return;
    object->m_pNextFree = g_pObjectFreeList;
    g_pObjectFreeList = object;
}

void ZoObjectBase_PurgeFreeList() {
    while (g_pObjectFreeList != nullptr) {
        ZoObjectBase* o = g_pObjectFreeList;
        // The link is read before the delete frees it.
        g_pObjectFreeList = o->m_pNextFree;
        delete o;
    }
}

void RValue_NewObject(RValue* v) {
    uint32_t count = static_cast<uint32_t>(Variable_InstanceNameCount());
    // The record v is overwritten without a release, so it must hold nothing that needs one.
    v->pObj = AllocateObject(count, VALUE_UNSET, true);
    v->kind = VALUE_OBJECT;
}

void RValue_NewScriptRef(RValue* v) {
    uint32_t count = static_cast<uint32_t>(Variable_InstanceNameCount());
    v->pObj = new CScriptRef(count, VALUE_UNSET);
    v->kind = VALUE_OBJECT;
}
