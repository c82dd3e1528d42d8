// Built-in variable table, name map, variable names and variable access.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/memory_manager.h"
#include "script/vm/code.h"
#include "script/value/ref_array.h"
#include "script/value/value_serialise.h"
#include "script/test_game/world_fixture.h"
#include "world/game_api.h"
#include "world/instance_copy.h"

// The threshold is six tenths of the capacity, rounded down: 128 gives 76 and 256 gives 153. An
// insert grows the table only when the count before it is already above the threshold.
TEST(NameMapTest, GrowsPastThresholdAndKeysByPointer) {
    NameMap* map = NameMap_Create(128);
    EXPECT_EQ(map->growThreshold, 76);
    std::vector<std::string> names;
    // All the strings are made before any pointer is handed out. The map keeps the pointers, and a
    // push_back that moved the strings would leave it with dangling keys.
    for (int i = 0; i < 78; ++i) names.push_back("name" + std::to_string(i));
    // The 77th insert finds a count of 76, which is not above the threshold, so the capacity stays
    // at 128.
    for (int i = 0; i < 77; ++i) NameMap_Insert(map, names[i].c_str(), i);
    EXPECT_EQ(map->capacity, 128u);
    NameMap_Insert(map, names[77].c_str(), 77);  // count 77 > 76: grows first
    EXPECT_EQ(map->capacity, 256u);
    EXPECT_EQ(map->growThreshold, 153);
    for (int i = 0; i < 78; ++i) EXPECT_EQ(NameMap_Find(map, names[i].c_str()), i);

    NameMap_Insert(map, names[5].c_str(), 500);  // same pointer: replaced
    EXPECT_EQ(map->count, 78);
    // The literal is a different pointer from names[5], so lookup goes by the text, while
    // insertion tells entries apart by the pointer.
    EXPECT_EQ(NameMap_Find(map, "name5"), 500);
    std::string copy = names[6];
    NameMap_Insert(map, copy.c_str(), 600);  // another pointer: a second entry
    EXPECT_EQ(map->count, 79);
    // Two entries now hold the same text, and which one the search meets first depends on where
    // each landed in the table, so either value is right.
    int32_t found = NameMap_Find(map, "name6");
    EXPECT_TRUE(found == 6 || found == 600);
    NameMap_Delete(map);
}

TEST(NameMapTest, NameWhoseHashIsZeroIsHeldAndFound) {
    // The empty name hashes to 0, the mark of an empty slot.
    ASSERT_EQ(MurmurHash3_32(""), 0u);
    NameMap* map = NameMap_Create(128);
    // Insertion, forward lookup and the search by value must each tell this entry from an empty
    // slot.
    NameMap_Insert(map, "", 7);
    EXPECT_EQ(NameMap_Find(map, ""), 7);
    EXPECT_STREQ(NameMap_FindKeyByValue(map, 7), "");
    NameMap_Delete(map);
}

TEST(BuiltinVariableTest, FindComparesTheNameNotOnlyItsHash) {
    // Two names whose 31-bit MurmurHash3 values are equal.
    ASSERT_EQ(MurmurHash3_32("var47053") & 0x7fffffffu, MurmurHash3_32("var66952") & 0x7fffffffu);
    EXPECT_EQ(MurmurHash3_32("hello"), 0x248bfa47u);
    // Emptying the table first makes the next variable added take index 0, which the checks below
    // rely on.
    BuiltInVariable_Free();
    BuiltInVariable_Add("var47053", world_fixture::GV_X, nullptr, false);
    EXPECT_EQ(BuiltInVariable_Find("var47053"), 0);
    // The hash matches entry 0 here, so only a comparison of the names themselves can give -1.
    EXPECT_EQ(BuiltInVariable_Find("var66952"), -1);
    const int32_t user = Variable_FindOrAddGlobal("var66952");
    // Ids of user variables start at 100000. Smaller ones are indices of built-ins, which is why
    // 99999 below is reported as an unknown built-in even though the kind asked for is global.
    EXPECT_GE(user, 100000);
    EXPECT_EQ(Variable_FindUser("var66952"), user);
    EXPECT_STREQ(BuiltInVariable_GetName(0), "var47053");
    EXPECT_STREQ(BuiltInVariable_GetName(1), "<unknown built-in variable>");
    EXPECT_STREQ(BuiltInVariable_GetName(-1), "<unknown built-in variable>");
    EXPECT_STREQ(Variable_GetName("any", VARIABLE_KIND_GLOBAL, 99999), "<unknown built-in variable>");
    EXPECT_EQ(g_VariableTable.rows[0].writable, 0);
    // The table and the names are global state that outlives the test, so both are emptied for the
    // tests that follow.
    BuiltInVariable_Free();
    Variable_ResetNames();
}

class VariableNamesTest : public WorldTest {};

TEST_F(VariableNamesTest, NamesAndSlotsAreEnteredOnce) {
    const int32_t hp = Variable_FindOrAddGlobal("hp");
    EXPECT_GE(hp, 100000);
    EXPECT_EQ(Variable_FindOrAddGlobal("hp"), hp);
    EXPECT_EQ(Variable_FindOrAddGlobal("x"), kX);  // a built-in: nothing added
    EXPECT_EQ(Variable_FindUser("x"), -1);
    EXPECT_STREQ(Variable_UserName(hp), "hp");
    EXPECT_STREQ(Variable_UserName(99999), "<unknown variable>");

    // Room for two global names and two instance names. A user id is the slot plus 100000, so
    // instance slot 1 becomes 100001.
    Variable_InitTables(2, 2);
    EXPECT_EQ(Variable_AddName("speed", VARIABLE_KIND_INSTANCE, 1), 100001);
    EXPECT_EQ(Variable_AddName("far", VARIABLE_KIND_INSTANCE, 40), 100040);  // beyond the table: map only
    EXPECT_EQ(Variable_AddName("lives", VARIABLE_KIND_GLOBAL, 0), 100000);
    // A lookup goes by name and ignores the slot passed in: "speed" gives 100001 despite the 0. It
    // also finds built-ins such as "id", and it answers -1 for an unknown name instead of adding
    // it.
    EXPECT_EQ(Variable_AddName("lives", VARIABLE_KIND_LOOKUP, 0), 100000);
    EXPECT_EQ(Variable_AddName("speed", VARIABLE_KIND_LOOKUP, 0), 100001);
    EXPECT_EQ(Variable_AddName("id", VARIABLE_KIND_LOOKUP, 0), kId);
    EXPECT_EQ(Variable_AddName("nothing", VARIABLE_KIND_LOOKUP, 0), -1);
    g_CodeNewerBytecode = true;
    // Slot 40 lies outside the two-entry table, so this name can only come from the map.
    EXPECT_STREQ(Variable_GetName(nullptr, VARIABLE_KIND_INSTANCE, 100040), "far");
    EXPECT_STREQ(Variable_GetName(nullptr, VARIABLE_KIND_INSTANCE, 100001), "speed");
    EXPECT_STREQ(Variable_GetName(nullptr, VARIABLE_KIND_GLOBAL, 100000), "lives");
    // Global and instance names are kept apart: slot 1 is "speed" for instances but has no global
    // name.
    EXPECT_STREQ(Variable_GetName(nullptr, VARIABLE_KIND_GLOBAL, 100001), "<unknown variable>");
    g_CodeNewerBytecode = false;

    ZoObjectBase* o = AllocateObject(0, VALUE_UNSET, false);
    // The first call enters the name and the second finds it, so one name never takes two slots.
    // Variable_FindSlot only looks, and answers -1 for a name that was not entered.
    const int32_t slot = Variable_FindOrAddSlot(o, "brand_new");
    EXPECT_EQ(Variable_FindOrAddSlot(o, "brand_new"), slot);
    EXPECT_EQ(Variable_FindSlot(o, "brand_new"), slot);
    EXPECT_EQ(Variable_FindSlot(o, "never_used"), -1);
    FreeObject(o);
    ZoObjectBase_PurgeFreeList();
}

TEST_F(VariableNamesTest, LocalsTableIsReadAndBadTablesAreRefused) {
    // Game data image: texts at offsets 4.. ("lwl_Script_a", "i", "j").
    std::vector<uint8_t> image(64, 0);
    // The lengths count the terminating zero, so the text at 4 ends at 16 and the next one can
    // start at 20.
    std::memcpy(&image[4], "lwl_Script_a", 13);
    std::memcpy(&image[20], "i", 2);
    std::memcpy(&image[24], "j", 2);
    auto words = [](std::vector<uint32_t> w) {
        std::vector<uint8_t> bytes(w.size() * 4);
        std::memcpy(bytes.data(), w.data(), bytes.size());
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> table;
        bool ok;
    };
    // A table is an entry count, then for each entry its local count, the offset of its name, and
    // a pair of index and name offset for each local. The first case reads as 2 entries: one with
    // 2 locals named at 4, with 0 at 20 and 1 at 24, then one with no locals. The huge local count
    // of 0x40000000 pairs at 8 bytes each is 2^33 bytes, which wraps to 0 in 32 bits, so a size
    // check done in 32 bits would let it through.
    const Case cases[] = {
        {"two entries", words({2, 2, 4, 0, 20, 1, 24, 0, 0}), true},
        {"truncated", words({2, 2, 4, 0, 20}), false},
        {"huge entry count", words({0x7fffffff, 0, 0}), false},
        {"huge local count", words({1, 0x40000000, 4}), false},
        {"name outside the data", words({1, 1, 4, 0, 5000}), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Code_LoadLocals(c.table.data(), c.table.data() + c.table.size(), image.data(), image.size()), c.ok)
            << c.what;
    }
    // The refused tables were loaded last, so the good one is loaded again before its contents are
    // checked.
    ASSERT_TRUE(Code_LoadLocals(cases[0].table.data(), cases[0].table.data() + cases[0].table.size(), image.data(),
                                image.size()));
    const LocalsEntry* e = Variable_FindLocals("lwl_Script_a");
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->count, 2);
    EXPECT_STREQ(e->names[1], "j");
    g_CodeNewerBytecode = true;
    // Local id 100001 is index 1 within the named script. The same id under another script name
    // finds nothing, since locals belong to one script.
    EXPECT_STREQ(Variable_GetName("lwl_Script_a", VARIABLE_KIND_LOCAL, 100001), "j");
    EXPECT_STREQ(Variable_GetName("lwl_Script_b", VARIABLE_KIND_LOCAL, 100001), "<unknown variable>");
    g_CodeNewerBytecode = false;
}

class VariableAccessTest : public WorldTest {};

TEST_F(VariableAccessTest, OneInstanceReadsAndWritesBuiltinsAndSlots) {
    CInstance* a = Spawn(100001, -1, 7, 0);
    Val out;
    EXPECT_TRUE(Variable_GetValue(a, kX, kNoIndex, &out));
    EXPECT_EQ(out.raw().val, 7.0);
    Val nine(9.0);
    EXPECT_TRUE(Variable_SetValue(a, kX, kNoIndex, &nine));
    EXPECT_EQ(a->i_x(), 9.0f);
    // A refused write answers false and leaves the field as it was.
    EXPECT_FALSE(Variable_SetValue(a, kId, kNoIndex, &nine));  // read-only
    EXPECT_EQ(a->i_id, 100001);
    // The index picks one alarm, and the real 9.0 is stored there as a whole number.
    EXPECT_TRUE(Variable_SetValue(a, kAlarm, 3, &nine));
    EXPECT_EQ(a->i_timer[3], 9);

    Val text("hello");
    EXPECT_TRUE(Variable_SetValue(a, 100004, kNoIndex, &text));
    Val back;
    EXPECT_TRUE(Variable_GetValue(a, 100004, kNoIndex, &back));
    EXPECT_EQ(back.text(), "hello");
    // Element writes make an array.
    EXPECT_TRUE(Variable_SetValue(a, 100005, 2, &nine));
    Val element;
    EXPECT_TRUE(Variable_GetValue(a, 100005, 2, &element));
    EXPECT_EQ(element.raw().val, 9.0);

    // An object without value slots: reads fail untouched, writes answer true.
    a->m_numSlots = 0;
    // The 1.5 is a marker: a failed read must not clear or overwrite its target, so callers can
    // set a default beforehand.
    Val untouched(1.5);
    EXPECT_FALSE(Variable_GetValue(a, 100004, kNoIndex, &untouched));
    EXPECT_EQ(untouched.raw().val, 1.5);
    // True from a write does not prove that a value was stored, since there is no slot here to
    // hold one.
    EXPECT_TRUE(Variable_SetValue(a, 100006, kNoIndex, &nine));
    a->m_numSlots = 2;
}

// self[var] through the value wrapper and the by-id calls reach the same
// cells, numbers and strings alike, and a copy of an instance reads and
// writes cells of its own.
TEST_F(VariableAccessTest, WrapperAndByIdShareCellsAndCopiesHaveTheirOwn) {
    CInstance* a = Spawn(100001, -1);
    // Each reference is const but stands for a cell in the instance. Assigning to it writes that
    // cell and does not rebind the reference.
    const lwl::VarRef<lwl::InstanceAccess> hp({a}, 100010, lwl::NO_INDEX);
    const lwl::VarRef<lwl::InstanceAccess> tag({a}, 100011, lwl::NO_INDEX);
    hp = lwl::Value(3.0);
    // This reads the cell, adds and writes back: 3 + 1 gives the 4 that the by-id call sees below.
    hp += 1.0;
    Val out;
    ASSERT_TRUE(Variable_GetValue(a, 100010, kNoIndex, &out));
    EXPECT_EQ(out.raw().val, 4.0);
    Val five(5.0);
    Variable_SetValue(a, 100010, kNoIndex, &five);
    EXPECT_EQ(hp.get().real(), 5.0);
    // A string replaced by a number and back: each old value released once.
    tag = lwl::Value("first");
    tag = lwl::Value(2.0);
    EXPECT_EQ(tag.get().real(), 2.0);
    tag = lwl::Value("second");
    EXPECT_STREQ(tag.get().text(), "second");

    CInstance* b = Spawn(100002, -1);
    // The copy is taken while hp is 5, so b starts from 5. Writing 8 to it afterwards must leave a
    // at 5, which shows that the cells are not shared.
    CInstance_CopyFrom(b, a, false);
    const lwl::VarRef<lwl::InstanceAccess> copyHp({b}, 100010, lwl::NO_INDEX);
    EXPECT_EQ(copyHp.get().real(), 5.0);
    copyHp = lwl::Value(8.0);
    EXPECT_EQ(hp.get().real(), 5.0);
    EXPECT_EQ(copyHp.get().real(), 8.0);
    // Without value slots a read leaves its target as it was.
    lwl::Value kept(1.5);
    a->m_numSlots = 0;
    lwl::InstanceAccess{a}.Get(100010, lwl::NO_INDEX, kept.ptr());
    EXPECT_EQ(kept.real(), 1.5);
    a->m_numSlots = 2;
}

TEST_F(VariableAccessTest, TargetsFindTheSpecifiedInstances) {
    Object_Define(1, "obj_wall", -1);
    Object_Define(2, "obj_door", -1);
    Object_Define(3, "obj_ghost", -1);
    // Each instance gets its own x, so the value read tells which one answered.
    CInstance* w1 = Spawn(100001, 1, 10);
    CInstance* w2 = Spawn(100002, 1, 20);
    CInstance* door = Spawn(100003, 2, 30);
    CInstance* ghost = Spawn(100004, 3, 40);
    ghost->i_deactivated() = 1;
    w1->i_marked() = 1;

    struct ReadCase {
        int32_t target;
        bool found;
        float x;
    };
    // w1 comes first in the list but is marked, so both -3 and kind 1 answer with w2 at 20. The
    // ghost shows that deactivation hides an instance from a search by kind but not from one by
    // id, while a mark hides it from both.
    const ReadCase reads[] = {
        {-1, false, 0}, {-2, false, 0}, {-4, false, 0}, {-3, true, 20},     // all: first live
        {1, true, 20},  {2, true, 30},  {3, false, 0},  {9, false, 0},      // kinds
        {100004, true, 40},                                                 // deactivated, read by id
        {100001, false, 0},                                                 // marked
        {100099, false, 0},
    };
    for (const ReadCase& c : reads) {
        // The -7 must survive every miss.
        Val out(-7.0);
        EXPECT_EQ(Variable_GetValueOnTarget(c.target, kX, kNoIndex, &out), c.found) << c.target;
        // The global flag has to be written on success as well. Hits and misses alternate in the
        // table, so a flag left over from an earlier miss would fail the next hit.
        EXPECT_EQ(Variable_NotFound, c.found ? 0 : 1) << c.target;
        EXPECT_EQ(out.raw().val, c.found ? c.x : -7.0) << c.target;
    }
    EXPECT_STREQ(Variable_GetTargetObjectName(-3), "obj_wall");
    EXPECT_STREQ(Variable_GetTargetObjectName(100003), "obj_door");
    // The name lookup skips marked instances too, even when asked for by id.
    EXPECT_STREQ(Variable_GetTargetObjectName(100001), "<unknown_object>");
    EXPECT_STREQ(Variable_GetTargetObjectName(-2), "<unknown_object>");

    // Writes reach every live match, in list order.
    Val five(5.0);
    // This call takes a plain slot number, while Variable_SetValueOnTarget takes an id: slot 3 and
    // id 100003 are the same cell.
    EXPECT_TRUE(Variable_SetSlotOnTarget(-3, 3, kNoIndex, &five));
    EXPECT_EQ(w2->GetSlotRef(3)->val, 5.0);
    EXPECT_EQ(door->GetSlotRef(3)->val, 5.0);
    EXPECT_EQ(w1->GetSlotRef(3)->kind, VALUE_UNSET);
    EXPECT_EQ(ghost->GetSlotRef(3)->kind, VALUE_UNSET);
    Val six(6.0);
    // Only w2 is a live instance of kind 1, so the door keeps the 5 written before.
    EXPECT_TRUE(Variable_SetValueOnTarget(1, 100003, kNoIndex, &six));
    EXPECT_EQ(w2->GetSlotRef(3)->val, 6.0);
    EXPECT_EQ(door->GetSlotRef(3)->val, 5.0);
    EXPECT_FALSE(Variable_SetValueOnTarget(100002, kId, kNoIndex, &six));  // read-only built-in
    Val slot;
    EXPECT_TRUE(Variable_GetSlotOnTarget(2, 3, kNoIndex, &slot));
    EXPECT_EQ(slot.raw().val, 5.0);
    EXPECT_TRUE(Variable_SetSlotOnTarget(100077, 3, kNoIndex, &six));  // missing id: nothing, true
    EXPECT_FALSE(Variable_SetSlotOnTarget(-4, 3, kNoIndex, &six));
    EXPECT_FALSE(Variable_SetValueOnTarget(-2, kX, kNoIndex, &six));
    // None of the refused or empty writes above raises an error, unlike the missing targets in the
    // next test.
    EXPECT_EQ(TakeError(), "");
}

TEST_F(VariableAccessTest, WritesThatFindNoInstanceReportTheTarget) {
    Object_Define(5, "obj_empty", -1);
    struct Case {
        int32_t target;
        const char* message;
    };
    // No instance is spawned here, so each target misses. The object name is added only for a
    // target that is an object index: 5 is defined and gives its name, 77 is not and gives
    // '(null)', while -3 and an instance id give none.
    const Case cases[] = {
        {-3, "Unable to find any instance for object index '-3'"},
        {100050, "Unable to find any instance for object index '100050'"},
        {5, "Unable to find any instance for object index '5' name 'obj_empty'"},
        {77, "Unable to find any instance for object index '77' name '(null)'"},
    };
    for (const Case& c : cases) {
        Val v(1.0);
        EXPECT_FALSE(Variable_SetValueOnTarget(c.target, 100000, kNoIndex, &v));
        EXPECT_NE(TakeError().find(c.message), std::string::npos) << c.target;
    }
}

TEST_F(VariableAccessTest, GlobalsFlagsAndScopeChain) {
    Variable_CreateGlobalObject(4, 2);
    ASSERT_NE(g_pGlobalVariables, nullptr);
    EXPECT_EQ(g_pGlobalVariables->m_numSlots, 4);
    // The global object is also the head of the scope chain, so scoped access to a variable ends
    // up in the same slots.
    EXPECT_EQ(g_pScopeHead, g_pGlobalVariables);
    Val out;
    // A direct read of an unset global succeeds and yields the unset value. The scoped read of
    // 100002 below answers false for the same state, so callers can tell the variable is missing.
    EXPECT_TRUE(Variable_GetGlobal(100001, kNoIndex, &out));
    EXPECT_EQ(out.kind(), VALUE_UNSET);
    Val v(3.0);
    Variable_SetGlobal(100001, kNoIndex, &v);
    // The first write to an unset slot sets all three flag bits. Later writes must leave the flags
    // alone, or a restriction placed on a variable would vanish with the next assignment.
    EXPECT_EQ(g_pGlobalVariables->m_slots[1].flags, 7u);  // was unset
    g_pGlobalVariables->m_slots[1].flags = 2;
    Variable_SetGlobal(100001, kNoIndex, &v);
    EXPECT_EQ(g_pGlobalVariables->m_slots[1].flags, 2u);  // kept
    EXPECT_TRUE(Variable_GetScoped(100001, kNoIndex, &out));
    EXPECT_EQ(out.raw().val, 3.0);
    EXPECT_FALSE(Variable_GetScoped(100002, kNoIndex, &out));
    // The scoped write succeeds although the scoped read of this variable failed just before: the
    // value goes to the global object.
    Variable_SetScoped(100002, kNoIndex, &v);
    EXPECT_EQ(g_pGlobalVariables->m_slots[2].val, 3.0);
    EXPECT_TRUE(Variable_DeleteScoped(100001, kNoIndex));  // configurable (flag 2)
    EXPECT_EQ(g_pGlobalVariables->m_slots[1].kind, VALUE_UNSET);
    // Without bit 2 the delete answers false, and the value has to stay.
    g_pGlobalVariables->m_slots[2].flags = 4;  // not configurable
    EXPECT_FALSE(Variable_DeleteScoped(100002, kNoIndex));
    EXPECT_EQ(g_pGlobalVariables->m_slots[2].val, 3.0);
    FreeObject(g_pGlobalVariables);
    ZoObjectBase_PurgeFreeList();
    // Both pointers refer to the object just freed, so both are cleared before another test can
    // follow them.
    g_pGlobalVariables = g_pScopeHead = nullptr;
}

TEST_F(VariableAccessTest, MarkGlobalGrowsToCoverAnySlot) {
    Variable_InitGlobalFlags();
    EXPECT_EQ(g_VariableGlobalFlags.m_length, 10000);
    // The ids sit on the edges: 99999 is below the first user variable and must be ignored, 9999
    // is the last slot of the initial 10000, 10000 is the first beyond it, and 123456 needs a
    // length of at least 123457. The length grows in whole thousands.
    const int32_t ids[] = {99999, 100000, 100000 + 9999, 100000 + 10000, 100000 + 25000, 100000 + 123456};
    for (int32_t id : ids) Variable_MarkGlobal(id);
    EXPECT_GE(g_VariableGlobalFlags.m_length, 123457);
    EXPECT_EQ(g_VariableGlobalFlags.m_length % 1000, 0);
    for (int32_t id : ids) EXPECT_EQ(Variable_IsGlobal(id), id >= 100000) << id;
    // Slot 5 lies inside the array but was never marked, and slot 50000000 lies far outside it.
    // Both must read as false.
    EXPECT_FALSE(Variable_IsGlobal(100000 + 5));
    EXPECT_FALSE(Variable_IsGlobal(100000 + 50000000));
    Variable_FreeGlobalFlags();
    EXPECT_FALSE(Variable_IsGlobal(100000));
}

TEST_F(VariableAccessTest, SavedGlobalsComeBackAndBadSavesAreRefused) {
    Variable_InitTables(3, 0);
    for (int i = 0; i < 3; ++i) Variable_AddName(i == 0 ? "g0" : (i == 1 ? "g1" : "g2"), VARIABLE_KIND_GLOBAL, i);
    Variable_CreateGlobalObject(3, 0);
    Variable_InitGlobalFlags();
    Variable_MarkGlobal(100002);
    Val s("saved"), n(2.5);
    Variable_SetGlobal(100000, kNoIndex, &s);
    // Slot 1 is unset, so writing element 4 makes it an array, which takes the save through nested
    // values as well as plain ones.
    Variable_SetGlobal(100001, 4, &n);  // an array
    MemoryValueBuffer save;
    Variable_SaveGlobals(&save);

    // The slots and the flags are emptied first, so whatever is found after loading must have come
    // from the stream.
    RValue_Release(&g_pGlobalVariables->m_slots[0]);
    RValue_Release(&g_pGlobalVariables->m_slots[1]);
    Variable_FreeGlobalFlags();
    MemoryValueBuffer load(save.Data(), save.Size());
    EXPECT_TRUE(Variable_LoadGlobals(&load));
    EXPECT_STREQ(RValue_GetString(&g_pGlobalVariables->m_slots[0]), "saved");
    Val element;
    EXPECT_TRUE(RefArray_GetValue(&element, &g_pGlobalVariables->m_slots[1], 4));
    EXPECT_EQ(element.raw().val, 2.5);
    // An array records the slot that owns it. After loading, that must be the address of the live
    // global and not of a temporary the value was read into.
    EXPECT_EQ(g_pGlobalVariables->m_slots[1].pRefArray->m_owner, &g_pGlobalVariables->m_slots[1]);
    EXPECT_TRUE(Variable_IsGlobal(100002));
    // The flags were freed before loading, so this length is the one stored in the save.
    EXPECT_EQ(g_VariableGlobalFlags.m_length, 10000);

    // Every cut of the save is refused cleanly.
    for (uint64_t cut = 0; cut < save.Size(); cut += 7) {
        MemoryValueBuffer part(save.Data(), cut);
        EXPECT_FALSE(Variable_LoadGlobals(&part)) << cut;
    }
    // A flag length of 0 frees the flags.
    MemoryValueBuffer zeroFlags;
    int32_t three = 3, zero = 0;
    // A save is the number of globals, their values, the length of the flags and then the flags.
    // Here the same string is written for all three globals, followed by a length of 0.
    zeroFlags.WriteItem(BUFFER_S32, &three, 4);
    for (int i = 0; i < 3; ++i) RValue_Serialise(&g_pGlobalVariables->m_slots[0], &zeroFlags);
    zeroFlags.WriteItem(BUFFER_S32, &zero, 4);
    MemoryValueBuffer readZero(zeroFlags.Data(), zeroFlags.Size());
    EXPECT_TRUE(Variable_LoadGlobals(&readZero));
    EXPECT_EQ(g_VariableGlobalFlags.m_length, 0);
    EXPECT_FALSE(Variable_IsGlobal(100002));
    FreeObject(g_pGlobalVariables);
    ZoObjectBase_PurgeFreeList();
    g_pGlobalVariables = g_pScopeHead = nullptr;
}

// A save cut short anywhere, or damaged past the globals, changes nothing:
// every global and every declared-global flag keeps the value it had.
TEST_F(VariableAccessTest, ABadSaveOfTheGlobalsChangesNothing) {
    Variable_InitTables(3, 0);
    for (int i = 0; i < 3; ++i) Variable_AddName(i == 0 ? "g0" : (i == 1 ? "g1" : "g2"), VARIABLE_KIND_GLOBAL, i);
    Variable_CreateGlobalObject(3, 0);
    Variable_InitGlobalFlags();
    Val saved("saved"), element(2.5), seven(7.0);
    Variable_SetGlobal(100000, kNoIndex, &saved);
    Variable_SetGlobal(100001, 4, &element);
    Variable_SetGlobal(100002, kNoIndex, &seven);
    MemoryValueBuffer save;
    Variable_SaveGlobals(&save);
    // A flag length that the stream cannot hold: the globals read cleanly
    // before it, yet they must not be applied either.
    std::vector<uint8_t> badFlags(save.Data(), save.Data() + save.Size());
    // The save ends with the 4-byte length and 10000 flags of 4 bytes each, so the length starts
    // 40004 bytes before the end. Setting its highest byte turns 10000, or 0x2710, into
    // 0x7F002710, about two billion.
    const size_t flagLength = badFlags.size() - 4 * (10000 + 1);
    badFlags[flagLength + 3] = 0x7F;

    // The live values differ from the saved ones, and slot 1 also differs in kind: an array in the
    // save, a number now. Applying even one saved global would show.
    Val now("now"), one(1.0), two(2.0);
    Variable_SetGlobal(100000, kNoIndex, &now);
    RValue_Release(&g_pGlobalVariables->m_slots[1]);
    Variable_SetGlobal(100001, kNoIndex, &one);
    Variable_SetGlobal(100002, kNoIndex, &two);
    Variable_FreeGlobalFlags();
    Variable_InitGlobalFlags();
    // The save was made with no flag set, so this mark tells the live flags from the saved ones.
    Variable_MarkGlobal(100001);
    // The slots are fetched again on every call, and each kind is checked before its value,
    // because a number is only meaningful in a slot that holds one.
    auto unchanged = [] {
        const RValue* slots = g_pGlobalVariables->m_slots;
        return slots[0].kind == VALUE_STRING && std::string(RValue_GetString(&slots[0])) == "now" &&
               slots[1].kind == VALUE_REAL && slots[1].val == 1.0 && slots[2].kind == VALUE_REAL &&
               slots[2].val == 2.0 && g_VariableGlobalFlags.m_length == 10000 && Variable_IsGlobal(100001) &&
               !Variable_IsGlobal(100000);
    };
    // Cuts after the last global value matter most: all globals have been read by then, yet none
    // may be applied until the flags have been read too.
    for (uint64_t cut = 0; cut < save.Size(); ++cut) {
        MemoryValueBuffer part(save.Data(), cut);
        EXPECT_FALSE(Variable_LoadGlobals(&part)) << cut;
        // The first change ends the test, since the later cuts would be compared with a state that
        // is already wrong.
        ASSERT_TRUE(unchanged()) << "cut at " << cut;
    }
    MemoryValueBuffer bad(badFlags.data(), badFlags.size());
    EXPECT_FALSE(Variable_LoadGlobals(&bad));
    EXPECT_TRUE(unchanged());

    // The whole save still applies.
    MemoryValueBuffer whole(save.Data(), save.Size());
    // The refused loads must not leave anything behind that stops a good one. The string and the 7
    // come back, and the mark on 100001 goes, because the flags are replaced and not merged.
    EXPECT_TRUE(Variable_LoadGlobals(&whole));
    EXPECT_STREQ(RValue_GetString(&g_pGlobalVariables->m_slots[0]), "saved");
    EXPECT_EQ(g_pGlobalVariables->m_slots[2].val, 7.0);
    EXPECT_FALSE(Variable_IsGlobal(100001));
    FreeObject(g_pGlobalVariables);
    ZoObjectBase_PurgeFreeList();
    g_pGlobalVariables = g_pScopeHead = nullptr;
    Variable_FreeGlobalFlags();
}
