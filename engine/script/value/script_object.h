// Script objects: the base of every object that scripts can hold (plain
// objects, game instances, function objects, accessors). Variables live as
// value records addressed by slot id, either in a flat slot array or in a
// Robin Hood map from slot id to a pooled 16-byte value cell.
//
// Every object is entered in one object table; the collector marks reachable
// objects by table index and frees the rest with FreeObject. Freed objects
// wait on a free list and are reused by AllocateObject.
#pragma once
#include <cstdint>

#include "script/value/rvalue.h"

struct ZoObjectBase;
struct CScript;
struct CInstance;

// Class kinds.
constexpr uint32_t OBJECT_KIND_PLAIN = 0;
constexpr uint32_t OBJECT_KIND_INSTANCE = 1;

// The game uses the script-object model (structs, methods, the collector).
extern uint8_t ScriptObjectModelEnabled;
constexpr uint32_t OBJECT_KIND_ACCESSOR = 2;  // slot 0 getter, slot 1 setter
constexpr uint32_t OBJECT_KIND_SCRIPTREF = 3;

// Flag bits of ZoObjectBase::m_flags.
constexpr uint32_t OBJECT_FLAG_EXTENSIBLE = 1;
// Property attribute bit in a value's flags word.
constexpr uint32_t PROPERTY_FLAG_CONFIGURABLE = 2;

typedef bool (*TGetOwnPropertyHook)(ZoObjectBase* object, RValue* out, const char* name);
typedef void (*TDeletePropertyHook)(ZoObjectBase* object, RValue* result, const char* name, bool strict);
// Answers 1 defined, 0 rejected, 2 rejected and an exception should follow.
typedef int32_t (*TDefinePropertyHook)(ZoObjectBase* object, const char* name, RValue* value, bool throwFlag);
// The native function shape a function object may carry (same as a built-in).
typedef void (*TNativeFunction)(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);

// Robin Hood map from slot id to value cell. Entries are never removed.
struct SlotMapEntry {
    uint32_t m_id;
    RValue* m_cell;
    uint32_t m_hash;  // (id + 1) & 0x7FFFFFFF; 0 marks an empty entry
};

struct SlotMap {
    uint32_t m_capacity;  // power of two
    int32_t m_count;
    uint32_t m_mask;
    int32_t m_growThreshold;
    SlotMapEntry* m_entries;

    static SlotMap* Create(uint32_t capacity);
    // Frees the entry array and the map (the cells are the caller's business).
    static void Destroy(SlotMap* map);
    RValue* Find(uint32_t id) const;
    // Enters id -> cell; an id already present gets the new cell.
    void Insert(uint32_t id, RValue* cell);
    void Grow();
};

// The polymorphic root shared with the instance record.
struct CInstanceBase {
    virtual ~CInstanceBase() = default;
    virtual RValue* GetSlotRef(int32_t id) = 0;
};

struct ZoObjectBase : CInstanceBase {
    RValue* m_slots = nullptr;            // flat slots, or null (slots in the map)
    ZoObjectBase* m_pNextFree = nullptr;  // free-list link
    ZoObjectBase* m_pNextScope = nullptr; // scope chain link; set by the creator
    ZoObjectBase* m_pPrototype = nullptr;
    void* m_pPattern = nullptr;           // regular-expression handles of a RegExp object
    void* m_pPatternStudy = nullptr;
    int32_t m_numSlots = 0;
    uint32_t m_flags = OBJECT_FLAG_EXTENSIBLE;
    uint32_t m_capacity = 0;
    uint32_t m_printMark = 0;
    uint32_t m_markStamp = 0;
    const char* m_class = nullptr;  // "Object", "Function", ... not owned
    int32_t m_tableIndex = -1;
    uint32_t m_classKind = OBJECT_KIND_PLAIN;
    TGetOwnPropertyHook m_getOwnProperty = nullptr;
    TDeletePropertyHook m_deleteProperty = nullptr;
    TDefinePropertyHook m_defineProperty = nullptr;
    uint32_t m_defaultKind = VALUE_UNSET;  // kind word of a new value cell
    SlotMap* m_slotMap = nullptr;

    ZoObjectBase(uint32_t numSlots, uint32_t defaultKind);
    ~ZoObjectBase() override;
    ZoObjectBase(const ZoObjectBase&) = delete;
    ZoObjectBase& operator=(const ZoObjectBase&) = delete;

    // The slot map's cell of the id, made when missing; never looks at the slot array.
    RValue* GetSlotRef(int32_t id) override;
    RValue* FindOrAllocSlot(int32_t id);
    // The cell of a slot: the slot array element when there is an array and the
    // id lies in it, else the slot map's cell (made when missing).
    RValue* SlotCell(int32_t id) {
        if (m_slots != nullptr && id >= 0 && id < m_numSlots) return &m_slots[id];
        return FindOrAllocSlot(id);
    }
    RValue* FindSlotByName(const char* name);
    RValue* FindOrAllocSlotByName(const char* name);
    bool HasProperty(const char* name);
    bool IsExtensible() const { return (m_flags & OBJECT_FLAG_EXTENSIBLE) != 0; }
    // Gives this object a new slot map holding copies of the source's map.
    void CopySlotMap(const ZoObjectBase* source);
    // Releases slot array, slot map and regular-expression handles; clears the prototype.
    void ReleaseSlots();

    // Property adders: add or replace a named property (only while extensible).
    void AddObject(const char* name, ZoObjectBase* object, uint32_t propertyFlags);
    void AddBool(const char* name, bool value, uint32_t propertyFlags);
    void AddInt(const char* name, int32_t value, uint32_t propertyFlags);
    void AddReal(const char* name, double value, uint32_t propertyFlags);
    void AddInt64(const char* name, int64_t value, uint32_t propertyFlags);
    void AddString(const char* name, const char* value, uint32_t propertyFlags);
    void AddPtr(const char* name, void* value, uint32_t propertyFlags);
    void AddNull(const char* name, uint32_t propertyFlags);
    void AddRValue(const char* name, const RValue* value, uint32_t propertyFlags);

    // Marks this object and everything reachable from it in the bitmap.
    void Mark(uint32_t* bitmap, int32_t bitCount);

private:
    RValue* PropertyCell(const char* name);
};

// A function object: a script or a native function, with scope and bound self.
struct CScriptRef : ZoObjectBase {
    CScript* m_pScript = nullptr;
    TNativeFunction m_pNative = nullptr;
    RValue m_scope;      // object: the scope link of each call's locals
    RValue m_boundSelf;  // object: the self a call runs with
    int32_t m_reserved = 0;
    TNativeFunction m_pHasInstance = nullptr;
    TNativeFunction m_pConstruct = nullptr;

    CScriptRef(uint32_t numSlots, uint32_t defaultKind);
    ~CScriptRef() override;
};

// The table of all script objects.
struct ObjectTable {
    ZoObjectBase** m_entries;
    int32_t m_capacity;
    int32_t m_count;
    int32_t m_nextFree;
};
extern ObjectTable g_ObjectTable;
// Number of the current (or last) collection; objects record it when visited.
extern uint32_t g_ObjectCollectionNumber;
// True except while the shutdown release runs: FreeObject may call "dispose".
extern bool g_ObjectDisposeEnabled;
// Head of the free list.
extern ZoObjectBase* g_pObjectFreeList;

// Set by the script-object library: releases regular-expression handles.
typedef void (*TPatternReleaseHook)(void* pattern, void* study);
extern TPatternReleaseHook g_pPatternReleaseHook;

void ObjectTable_Add(ZoObjectBase* object);
void ObjectTable_Remove(ZoObjectBase* object);

ZoObjectBase* AllocateObject(uint32_t numSlots, uint32_t defaultKind, bool withSlotArray);
void FreeObject(ZoObjectBase* object);
void ZoObjectBase_PurgeFreeList();
void RValue_MarkObject(const RValue* value, uint32_t* bitmap, int32_t bitCount);
inline void ZoObjectBase_NoteReference(ZoObjectBase* /*self*/, ZoObjectBase* /*referenced*/) {}
inline void ValueLock_Enter() {}
inline void ValueLock_Leave() {}

// Value cells of slot maps (the value-cell pool).
RValue* ValueCell_Alloc();
void ValueCell_Free(RValue* cell);

// Kind 6 with a new plain object / a new function object whose slots (one per
// instance variable name) are unset. Neither releases v nor touches its flags.
void RValue_NewObject(RValue* v);
void RValue_NewScriptRef(RValue* v);
