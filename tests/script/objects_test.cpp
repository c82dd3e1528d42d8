// Script objects, slot storage, the object table, marking and the instance record.
#include <gtest/gtest.h>

#include <vector>

#include "world/instance.h"
#include "script/value/script_object.h"
#include "script/test_game/world_fixture.h"

namespace {

// Checks how script objects are allocated, stored, recycled and marked, and how an instance record
// starts out and changes. The object table and the free list are global, so the plain tests give
// back each object they make and then purge the free list, or a later test would receive recycled
// objects. Tests that need variable names, object kinds or a room use fixtures built on WorldTest.
// The map capacity read here is 0 for an object that has no slot map yet.
uint32_t SlotMapCapacity(const ZoObjectBase* o) { return o->m_slotMap ? o->m_slotMap->m_capacity : 0; }

void Dispose(ZoObjectBase* o) {
    // Freeing only moves a plain object to the free list for reuse; the purge after it empties
    // that list.
    FreeObject(o);
    ZoObjectBase_PurgeFreeList();
}

}  // namespace

TEST(ScriptObjectTest, SlotMapFindsEveryIdAcrossGrowthAndCollisions) {
    struct Case {
        std::vector<int32_t> ids;
        uint32_t capacity;
    };
    // The first two rows use the same colliding ids in both orders, so whichever comes second has
    // to be found past the first. The ids of the last row are all 8 apart, so they crowd together
    // in a small map, and eleven of them need a capacity of 32.
    const Case cases[] = {
        {{7, 15}, 8},                 // both hash home to position 0
        {{15, 7}, 8},                 // other insertion order
        {{0, 1, 2, 3, 4}, 8},         // five ids fit a map of 8
        {{0, 1, 2, 3, 4, 5}, 16},     // the sixth grows it
        {{3, 11, 19, 27, 35, 43, 51, 59, 67, 75, 83}, 32},
    };
    for (const Case& c : cases) {
        ZoObjectBase* o = AllocateObject(0, VALUE_UNSET, false);
        // The pointers are collected while the map is still growing and compared at the end.
        // Growth may rebuild the map but must not move the cells, since callers hold on to these
        // pointers.
        std::vector<RValue*> cells;
        for (int32_t id : c.ids) {
            RValue* cell = o->GetSlotRef(id);
            // Asking for an unknown id creates its cell, and the new cell starts unset.
            EXPECT_EQ(cell->kind, VALUE_UNSET);
            *cell = RValue_MakeReal(id);
            cells.push_back(cell);
        }
        EXPECT_EQ(SlotMapCapacity(o), c.capacity);
        for (size_t i = 0; i < c.ids.size(); ++i) {
            EXPECT_EQ(o->GetSlotRef(c.ids[i]), cells[i]) << "id " << c.ids[i];
            EXPECT_EQ(o->GetSlotRef(c.ids[i])->val, c.ids[i]);
        }
        Dispose(o);
    }
}

TEST(ScriptObjectTest, AllocateObjectStampsTheDefaultKindIntoSlots) {
    // VALUE_UNDEFINED is the special case here: no kind is written into the slots, so they keep
    // the zeros they were allocated with. VALUE_UNSET is written into each slot.
    ZoObjectBase* undefinedKind = AllocateObject(3, VALUE_UNDEFINED, true);
    ZoObjectBase* unsetKind = AllocateObject(3, VALUE_UNSET, true);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(undefinedKind->m_slots[i].kind, VALUE_REAL);  // zero-filled: real 0
        EXPECT_EQ(undefinedKind->m_slots[i].val, 0.0);
        EXPECT_EQ(unsetKind->m_slots[i].kind, VALUE_UNSET);
    }
    EXPECT_EQ(undefinedKind->m_flags, OBJECT_FLAG_EXTENSIBLE);
    EXPECT_GE(undefinedKind->m_tableIndex, 0);
    // The object knows its own position and the table points back to it; freeing and marking both
    // rely on this pair.
    EXPECT_EQ(g_ObjectTable.m_entries[undefinedKind->m_tableIndex], undefinedKind);
    Dispose(undefinedKind);
    Dispose(unsetKind);
}

TEST(ScriptObjectTest, ObjectTableGrowsByHalfAndReusesFreedPositions) {
    std::vector<ZoObjectBase*> made;
    // The table may already hold objects, so the test does not assume a size. It makes one object
    // to free later and then fills the table to the brim.
    made.push_back(AllocateObject(0, VALUE_UNSET, false));
    while (g_ObjectTable.m_count < g_ObjectTable.m_capacity) made.push_back(AllocateObject(0, VALUE_UNSET, false));
    const int32_t capacity = g_ObjectTable.m_capacity;
    made.push_back(AllocateObject(0, VALUE_UNSET, false));
    // A capacity of 100 would become 150, and the object that forced the growth takes position
    // 100, the first new one.
    EXPECT_EQ(g_ObjectTable.m_capacity, capacity * 3 / 2);
    EXPECT_EQ(made.back()->m_tableIndex, capacity);

    const int32_t freedIndex = made[0]->m_tableIndex;
    FreeObject(made[0]);
    EXPECT_EQ(g_ObjectTable.m_entries[freedIndex], nullptr);
    ZoObjectBase* next = AllocateObject(0, VALUE_UNSET, false);
    EXPECT_EQ(next, made[0]);  // recycled from the free list
    // The freed position is used again although growth has just left many empty ones at the end.
    EXPECT_EQ(next->m_tableIndex, freedIndex);
    // Here next is the same object as made[0], so this loop frees it too; freeing next separately
    // would free it twice.
    for (ZoObjectBase* o : made) FreeObject(o);
    ZoObjectBase_PurgeFreeList();
}

TEST(ScriptObjectTest, RecycledObjectKeepsNothingOfItsEarlierLife) {
    ZoObjectBase* o = AllocateObject(4, VALUE_UNSET, true);
    // The lines from here to the string dirty the object in every way that is checked after it is
    // recycled.
    o->m_flags = 0;
    o->m_class = "RegExp";
    o->m_getOwnProperty = [](ZoObjectBase*, RValue*, const char*) { return true; };
    o->m_deleteProperty = [](ZoObjectBase*, RValue*, const char*, bool) {};
    o->m_defineProperty = [](ZoObjectBase*, const char*, RValue*, bool) { return 1; };
    RValue_SetString(&o->m_slots[1], "kept?");
    FreeObject(o);

    // Eight slots are requested where the first life had four, so the old array would be too small
    // to hand out again.
    ZoObjectBase* again = AllocateObject(8, VALUE_UNSET, true);
    // If the same object did not come back, the checks below would say nothing about recycling, so
    // the test stops here.
    ASSERT_EQ(again, o);
    EXPECT_EQ(again->m_flags, OBJECT_FLAG_EXTENSIBLE);
    EXPECT_EQ(again->m_class, nullptr);
    EXPECT_EQ(again->m_getOwnProperty, nullptr);
    EXPECT_EQ(again->m_deleteProperty, nullptr);
    EXPECT_EQ(again->m_defineProperty, nullptr);
    EXPECT_EQ(again->m_classKind, OBJECT_KIND_PLAIN);
    ASSERT_NE(again->m_slots, nullptr);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(again->m_slots[i].kind, VALUE_UNSET);
    Dispose(again);
}

TEST(ScriptObjectTest, MarkWalksLongChainsWithoutRecursion) {
    // Far deeper than a recursive walk could go on the native stack.
    constexpr int kChain = 200000;
    std::vector<ZoObjectBase*> chain;
    chain.reserve(kChain);
    for (int i = 0; i < kChain; ++i) {
        ZoObjectBase* o = AllocateObject(0, VALUE_UNSET, false);
        // Even links go through the prototype and odd ones through slot 3, so neither kind of link
        // may recurse. The first object has nothing before it and is not linked.
        if (i % 2 == 0 && !chain.empty()) {
            chain.back()->m_pPrototype = o;
        } else if (!chain.empty()) {
            RValue* cell = chain.back()->GetSlotRef(3);
            cell->pObj = o;
            cell->kind = VALUE_OBJECT;
        }
        chain.push_back(o);
    }
    // Mark recognises visited objects by the collection number, so a new number has to be set
    // before a new walk.
    ++g_ObjectCollectionNumber;
    const int32_t bits = g_ObjectTable.m_capacity;
    // One bit for each table position, rounded up to whole words: 33 positions need two. The
    // capacity is read after the chain is built, because allocating may have grown the table.
    std::vector<uint32_t> bitmap((bits + 31) / 32, 0);
    chain.front()->Mark(bitmap.data(), bits);
    int marked = 0;
    for (ZoObjectBase* o : chain) {
        int32_t i = o->m_tableIndex;
        // Position 37, for example, is bit 5 of word 1.
        marked += (bitmap[i / 32] >> (i % 32)) & 1;
    }
    EXPECT_EQ(marked, kChain);
    // A second mark in the same collection visits nothing again.
    std::vector<uint32_t> second((bits + 31) / 32, 0);
    chain.front()->Mark(second.data(), bits);
    // The bitmap is new but the collection number is not, so the walk stops at the first object
    // and even its own bit stays clear.
    EXPECT_EQ(second[chain.front()->m_tableIndex / 32], 0u);
    for (ZoObjectBase* o : chain) FreeObject(o);
    ZoObjectBase_PurgeFreeList();
}

class ObjectPropertyTest : public WorldTest {};

TEST_F(ObjectPropertyTest, AddersWriteOnlyExtensibleObjects) {
    ZoObjectBase* o = AllocateObject(0, VALUE_UNSET, false);
    // Looking up a name that is not there gives null and creates nothing.
    EXPECT_EQ(o->FindSlotByName("colour"), nullptr);
    o->AddReal("colour", 2.5, PROPERTY_FLAG_CONFIGURABLE);
    o->AddString("label", "hi", 7);
    RValue* colour = o->FindSlotByName("colour");
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->kind, VALUE_REAL);
    EXPECT_EQ(colour->val, 2.5);
    // The last argument of an adder ends up in the flags of the cell.
    EXPECT_EQ(colour->flags, PROPERTY_FLAG_CONFIGURABLE);
    EXPECT_STREQ(RValue_GetString(o->FindSlotByName("label")), "hi");
    EXPECT_TRUE(o->HasProperty("colour"));
    EXPECT_FALSE(o->HasProperty("never"));

    o->m_flags = 0;  // not extensible
    // An object that is not extensible refuses changes to existing properties as well as new ones,
    // so colour stays 2.5. The refusal is silent.
    o->AddInt("colour", 9, 0);
    o->AddBool("fresh", true, 0);
    EXPECT_EQ(o->FindSlotByName("colour")->val, 2.5);
    EXPECT_FALSE(o->HasProperty("fresh"));
    // FindOrAllocSlotByName enters a new name once.
    RValue* a = o->FindOrAllocSlotByName("brand_new");
    // The lookup that allocates still works on this object, which is not extensible: unlike the
    // adders it does not refuse, and a second call finds the same cell.
    EXPECT_EQ(o->FindOrAllocSlotByName("brand_new"), a);
    Dispose(o);
}

TEST_F(ObjectPropertyTest, NewObjectAndScriptRefHaveOneUnsetSlotPerInstanceName) {
    // The tables are set up for two instance names, and a new object gets as many slots as there
    // are such names.
    Variable_InitTables(0, 2);
    Variable_AddName("a", VARIABLE_KIND_INSTANCE, 0);
    Variable_AddName("b", VARIABLE_KIND_INSTANCE, 1);
    RValue obj, ref;
    // A recognisable value, so that a write to the flags by RValue_NewObject would show.
    obj.flags = ref.flags = 42;
    RValue_NewObject(&obj);
    RValue_NewScriptRef(&ref);
    EXPECT_EQ(obj.kind, VALUE_OBJECT);
    EXPECT_EQ(obj.flags, 42u);  // untouched
    EXPECT_EQ(obj.pObj->m_numSlots, 2);
    EXPECT_EQ(obj.pObj->m_slots[1].kind, VALUE_UNSET);
    EXPECT_EQ(ref.pObj->m_classKind, OBJECT_KIND_SCRIPTREF);
    EXPECT_EQ(ref.pObj->m_numSlots, 2);
    EXPECT_EQ(static_cast<CScriptRef*>(ref.pObj)->m_scope.kind, VALUE_UNSET);
    FreeObject(obj.pObj);
    FreeObject(ref.pObj);  // a function object is deleted at once
    ZoObjectBase_PurgeFreeList();
}

class InstanceRecordTest : public WorldTest {};

TEST_F(InstanceRecordTest, NewInstanceHasTheRecordDefaults) {
    CObject* kind = Object_Define(4, "obj_hero", -1);
    // The flags have to be set before the spawn, because the instance takes its solid, visible and
    // persistent values from them: 1 | 4 leads to 1, 0 and 1 below.
    kind->m_flags = 1 | 4;  // solid, persistent, not visible
    kind->m_depth = -20;
    kind->m_maskIndex = 3;
    CInstance* inst = Spawn(100001, 4, 32.0f, 48.0f);
    EXPECT_EQ(inst->m_classKind, OBJECT_KIND_INSTANCE);
    EXPECT_EQ(inst->i_id, 100001);
    EXPECT_EQ(inst->i_objindex, 4);
    EXPECT_EQ(inst->m_pObject(), kind);
    EXPECT_EQ(inst->i_imagescalex, 1.0f);
    EXPECT_EQ(inst->i_imagescaley, 1.0f);
    EXPECT_EQ(inst->i_imagealpha, 1.0f);
    EXPECT_EQ(inst->i_imageblend, 0xFFFFFFu);
    EXPECT_EQ(inst->i_gravitydir, 270.0f);
    EXPECT_EQ(inst->i_pathindex, -1);
    EXPECT_EQ(inst->i_timelineindex, -1);
    EXPECT_EQ(inst->i_timelinespeed, 1.0f);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(inst->i_timer[i], -1);
    EXPECT_EQ(inst->i_xstart, 32.0f);
    // The previous position starts equal to the spawn position, so a new instance does not appear
    // to have moved.
    EXPECT_EQ(inst->i_xprevious(), 32.0f);
    EXPECT_EQ(inst->i_ystart, 48.0f);
    EXPECT_EQ(inst->i_yprevious(), 48.0f);
    EXPECT_EQ(inst->i_solid, 1);
    EXPECT_EQ(inst->i_visible, 0);
    EXPECT_EQ(inst->i_persistent, 1);
    EXPECT_EQ(inst->i_depth, -20.0f);
    EXPECT_EQ(inst->i_maskindex, 3);
    // Spawning also enters the instance in the list kept by its object.
    EXPECT_EQ(kind->m_pInstancesFirst->m_pInstance, inst);
    // With the script-object model off there are no slots until a variable is used.
    EXPECT_EQ(inst->m_slotMap, nullptr);
    // Starts as a real number so that the unset kind expected afterwards must have been written by
    // the call.
    RValue out = RValue_MakeReal(1);
    // Reading a variable that was never set still succeeds, and the read itself creates the slot
    // map.
    EXPECT_TRUE(Variable_GetValue(inst, 100000 + 7, kNoIndex, &out));
    EXPECT_EQ(out.kind, VALUE_UNSET);
    EXPECT_NE(inst->m_slotMap, nullptr);

    CInstance* hidden = Spawn(100002, -1);
    // An object index of -1 is stored as 0, so the null object pointer is what shows that there is
    // no object.
    EXPECT_EQ(hidden->i_objindex, 0);
    EXPECT_EQ(hidden->m_pObject(), nullptr);
}

TEST_F(InstanceRecordTest, MotionSettersKeepDirectionAndSpeedInStep) {
    struct Case {
        float hspeed, vspeed;
        float direction, speed;
    };
    // Upward movement is negative: a vertical speed of -2 has direction 90. For 3 and -4 the speed
    // is the length 5 and the direction is atan2(4, 3), about 53.13 degrees.
    const Case cases[] = {{3, 0, 0, 3}, {0, -2, 90, 2}, {-4, 0, 180, 4}, {0, 5, 270, 5}, {3, -4, 53.130102f, 5}};
    CInstance* inst = Spawn(100001, -1);
    for (const Case& c : cases) {
        // Both parts are cleared first, so nothing from the row before takes part in the direction
        // worked out here.
        inst->SetHspeed(0);
        inst->SetVspeed(0);
        inst->SetHspeed(c.hspeed);
        inst->SetVspeed(c.vspeed);
        EXPECT_NEAR(inst->i_direction(), c.direction, 1e-3) << c.hspeed << "," << c.vspeed;
        EXPECT_NEAR(inst->i_speed(), c.speed, 1e-4);
        // One full turn more must give back the same two parts, so 450 degrees has to act as 90.
        inst->SetDirection(c.direction + 360.0f);
        EXPECT_NEAR(inst->i_hspeed(), c.hspeed, 1e-3);
        EXPECT_NEAR(inst->i_vspeed(), c.vspeed, 1e-3);
    }
    // Timers run from 0 to 11. Reading past the end gives -1, the value of a timer that is not
    // set.
    EXPECT_EQ(inst->GetTimer(12), -1);
    inst->SetTimer(11, 7);
    // A write past the end must not disturb the last timer, which is still 7 below.
    inst->SetTimer(12, 9);
    EXPECT_EQ(inst->GetTimer(11), 7);
}

TEST_F(InstanceRecordTest, IdMapFindsAndForgetsInstances) {
    CInstance* a = Spawn(100001, -1);
    CInstance* b = Spawn(100001 + 512, -1);  // same bucket
    EXPECT_EQ(InstanceIdMap::Find(100001), a);
    EXPECT_EQ(InstanceIdMap::Find(100001 + 512), b);
    InstanceIdMap::Remove(a);
    EXPECT_EQ(InstanceIdMap::Find(100001), nullptr);
    // Removing one instance must leave the other one in the shared bucket reachable.
    EXPECT_EQ(InstanceIdMap::Find(100001 + 512), b);
    // The room must let go of the instance before it is deleted, or its active list would keep a
    // dangling pointer.
    Room_RemoveActive(&m_room, a);
    delete a;
}
