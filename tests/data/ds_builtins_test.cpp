// The ds_* built-ins called by name: registration, the id rule, errors for
// ids that name nothing, nested structures owned through marks (cycles
// included), family behaviours, event maps and the builders.
#include <cstring>
#include <string>
#include <vector>

#include "data/ds_builders.h"
#include "data/ds_grid.h"
#include "data/ds_list.h"
#include "data/ds_map.h"
#include "data/ds_nested.h"
#include "data/event_maps.h"
#include "script/value/value_compare.h"
#include "data/ds_test_calls.h"

extern int32_t g_AsyncLoadMap;

namespace {

using DsBuiltins = DsCallTest;

Val Int32(int32_t n) { return Val(RValue_MakeInt32(n)); }
// A real carrying a mark, as ds_map_add_list stores it.
Val Marked(double id, uint32_t mark) {
    // The mark replaces the kind itself, so the value no longer counts as VALUE_REAL although its
    // number is unchanged.
    RValue v = RValue_MakeReal(id);
    v.kind = mark;
    return Val(v);
}

TEST_F(DsBuiltins, RegistersEveryNameInOrderWithCountsAndFlagOne) {
    EXPECT_EQ(Function_Count(), 126 + 4 + 2);  // + four ds_map_secure_*, json_encode, json_decode
    struct Row {
        const char* name;
        int32_t index;
        int32_t argc;
    };
    // An index of -1 means that the position is not checked. An argument count of -1 is the
    // registered value for functions that take a varying number of arguments.
    const Row rows[] = {
        {"ds_set_precision", 0, 1}, {"ds_exists", 1, 2},        {"ds_stack_create", 2, 0},
        {"ds_stack_push", -1, -1},  {"ds_queue_enqueue", -1, -1}, {"ds_list_add", -1, -1},
        {"ds_map_create", -1, 0},   {"ds_map_read", -1, 2},     {"ds_priority_read", -1, 2},
        {"ds_grid_set", -1, 4},     {"ds_grid_sort", 129, 3},   {"ds_map_secure_save", -1, 2},
        {"ds_map_secure_load_buffer", -1, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        int32_t id = -1;
        ASSERT_TRUE(Function_Find(r.name, &id));
        if (r.index >= 0) {
            EXPECT_EQ(id, r.index);
        }
        int32_t argc = 0;
        uint8_t flag = 0;
        // The first two outputs are not wanted here, and null is passed for them.
        Function_GetInfo(id, nullptr, nullptr, &argc, &flag);
        EXPECT_EQ(argc, r.argc);
        EXPECT_EQ(flag, 1);
    }
}

// Describes one family of structures so that the id test can run the same steps on all six. Only
// grids need arguments to be created.
struct Kind {
    const char* create;
    const char* destroy;
    std::vector<Val> createArgs;
    int32_t type;
};

// Reads the table size straight from the globals, since no built-in reports it. Any type not
// listed falls to the priority table.
int32_t Capacity(int32_t type) {
    switch (type) {
        case DS_TYPE_MAP: return g_DsTables.maps.m_capacity;
        case DS_TYPE_LIST: return g_DsTables.lists.m_capacity;
        case DS_TYPE_STACK: return g_DsTables.stacks.m_capacity;
        case DS_TYPE_QUEUE: return g_DsTables.queues.m_capacity;
        case DS_TYPE_GRID: return g_DsTables.grids.m_capacity;
        default: return g_DsTables.priorities.m_capacity;
    }
}

TEST_F(DsBuiltins, IdsAreReusedLowestFirstAndTablesGrowBySixteen) {
    const Kind kinds[] = {
        {"ds_map_create", "ds_map_destroy", {}, DS_TYPE_MAP},
        {"ds_list_create", "ds_list_destroy", {}, DS_TYPE_LIST},
        {"ds_stack_create", "ds_stack_destroy", {}, DS_TYPE_STACK},
        {"ds_queue_create", "ds_queue_destroy", {}, DS_TYPE_QUEUE},
        {"ds_grid_create", "ds_grid_destroy", {Val(2.0), Val(2.0)}, DS_TYPE_GRID},
        {"ds_priority_create", "ds_priority_destroy", {}, DS_TYPE_PRIORITY},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.create);
        // Kinds are independent: each starts at 0 although others exist.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Num(k.create, k.createArgs), i);
        // Slot 1 of 0, 1, 2 is freed, and the next create must fill that hole instead of taking id
        // 3.
        Call(k.destroy, {Val(1.0)});
        EXPECT_EQ(Num("ds_exists", {Val(1.0), Val(static_cast<double>(k.type))}), 0.0);
        EXPECT_EQ(Num(k.create, k.createArgs), 1.0);
        EXPECT_EQ(Capacity(k.type), 16);
        // Ids 3 to 15 fill the first 16 slots exactly. The table grows only when a 17th structure
        // needs a place, and then by 16 to 32.
        for (int i = 3; i < 16; ++i) Call(k.create, k.createArgs);
        EXPECT_EQ(Capacity(k.type), 16);
        EXPECT_EQ(Num(k.create, k.createArgs), 16.0);  // the 17th
        EXPECT_EQ(Capacity(k.type), 32);
        EXPECT_EQ(Num("ds_exists", {Val(16.0), Val(static_cast<double>(k.type))}), 1.0);
    }
    EXPECT_TRUE(TakeError().empty());
}

TEST_F(DsBuiltins, BadIdsReportTheErrorAndLeaveTheResult) {
    // One structure of each kind, all with id 0. Other ids in the cases below therefore name
    // nothing, and id 0 is free for checking bad arguments.
    Call("ds_stack_create");
    Call("ds_queue_create");
    Call("ds_list_create");
    Call("ds_map_create");
    Call("ds_priority_create");
    Call("ds_grid_create", {Val(1.0), Val(1.0)});
    struct Case {
        const char* name;
        std::vector<Val> args;
        double expect;  // the result afterwards (it starts as 77)
    };
    // Most calls leave the result alone, so it stays 77. The exceptions write an answer despite
    // the error: ds_map_add, ds_map_replace and the grid sizes give 0, and ds_map_set_pre gives
    // back the value it was passed, 5.
    const Case cases[] = {
        {"ds_stack_size", {Val(5.0)}, 77},
        {"ds_stack_pop", {Val(-1.0)}, 77},
        {"ds_stack_push", {Val(0.0)}, 77},  // live id but no value
        {"ds_stack_copy", {Val(0.0), Val(3.0)}, 77},
        {"ds_queue_head", {Val(2.0)}, 77},
        {"ds_list_find_value", {Val(1.0), Val(0.0)}, 77},
        {"ds_list_add", {Val(0.0)}, 77},
        {"ds_list_destroy", {Val(-1.0)}, 77},
        {"ds_map_find_value", {Val(4.0), Val("k")}, 77},
        {"ds_map_add", {Val(4.0), Val("k"), Val(1.0)}, 0},
        {"ds_map_replace", {Val(4.0), Val("k"), Val(1.0)}, 0},
        {"ds_map_destroy", {Val(-1.0)}, 77},
        {"ds_map_set_pre", {Val(9.0), Val("k"), Val(5.0)}, 5},
        {"ds_priority_find_min", {Val(1.0)}, 77},
        {"ds_grid_width", {Val(3.0)}, 0},
        {"ds_grid_height", {Val(3.0)}, 0},
        {"ds_grid_get", {Val(3.0), Val(0.0), Val(0.0)}, 77},
        {"ds_grid_copy", {Val(0.0), Val(1.0)}, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from 77 makes "left untouched" different from "set to 0".
        Val r = CallWith(Val(77.0), c.name, c.args);
        EXPECT_TRUE(TookMissingError());
        ASSERT_EQ(r.kind(), VALUE_REAL);
        EXPECT_EQ(r.raw().val, c.expect);
    }
    // Destroying twice: stacks (and the other plain kinds) complain, lists and maps pass silently.
    const char* silent[] = {"ds_list_destroy", "ds_map_destroy"};
    const char* loud[] = {"ds_stack_destroy", "ds_queue_destroy", "ds_priority_destroy", "ds_grid_destroy"};
    for (const char* name : silent) {
        Call(name, {Val(0.0)});
        // The second call meets a slot that is inside the table but already free. Lists and maps
        // accept that without a word, while an id of -1 was reported in the cases above.
        Call(name, {Val(0.0)});
        EXPECT_TRUE(TakeError().empty()) << name;
    }
    for (const char* name : loud) {
        Call(name, {Val(0.0)});
        EXPECT_TRUE(TakeError().empty()) << name;
        Call(name, {Val(0.0)});
        EXPECT_TRUE(TookMissingError()) << name;
    }
}

TEST_F(DsBuiltins, MarkedStructuresGoWithTheirHolder) {
    // Each kind numbers its own slots, so the maps get 0 and 1 and the lists 0, 1, 2 and then 3.
    // Equal numbers do not mean the same structure, which is why the checks at the end pass a type
    // with each id.
    double map = Num("ds_map_create");
    double owned = Num("ds_list_create");
    double plain = Num("ds_list_create");
    double inner = Num("ds_map_create");
    double deep = Num("ds_list_create");
    EXPECT_EQ(Num("ds_map_add_list", {Val(map), Val("owned"), Val(owned)}), 1.0);
    // Adding through the plain call stores just a number. The map does not own this list, so it
    // must outlive the map.
    EXPECT_EQ(Num("ds_map_add", {Val(map), Val("plain"), Val(plain)}), 1.0);
    EXPECT_EQ(Num("ds_map_add_map", {Val(map), Val("inner"), Val(inner)}), 1.0);
    Call("ds_list_add", {Val(owned), Val(deep)});
    // The mark is set by position, so the entry has to be added first. It makes a chain three
    // deep: map, owned, deep.
    Call("ds_list_mark_as_list", {Val(owned), Val(0.0)});
    // A marked entry naming a free slot or an id outside the table is skipped.
    double gone = Num("ds_list_create");
    Call("ds_list_destroy", {Val(gone)});
    // These go to positions 1 and 2 of the list. 40 is beyond the table and the other id was just
    // freed; destroying the map must pass over both without an error.
    Call("ds_list_add", {Val(owned), Val(40.0), Val(gone)});
    Call("ds_list_mark_as_map", {Val(owned), Val(1.0)});
    Call("ds_list_mark_as_list", {Val(owned), Val(2.0)});
    Call("ds_map_destroy", {Val(map)});
    struct Expect {
        double id;
        int32_t type;
        double exists;
    };
    const Expect expects[] = {{map, DS_TYPE_MAP, 0},   {owned, DS_TYPE_LIST, 0}, {plain, DS_TYPE_LIST, 1},
                              {inner, DS_TYPE_MAP, 0}, {deep, DS_TYPE_LIST, 0}};
    for (const Expect& e : expects) {
        EXPECT_EQ(Num("ds_exists", {Val(e.id), Val(static_cast<double>(e.type))}), e.exists) << e.id;
    }
    EXPECT_TRUE(TakeError().empty());
}

// Marks that lead back to their holder: each structure is destroyed once,
// and a clear leaves the structure being cleared in place.
TEST_F(DsBuiltins, CyclesOfMarksAreDestroyedOnce) {
    struct Case {
        bool selfList;     // a list holding itself; else a map and a list holding each other
        const char* call;  // applied to the list (selfList or a ds_list_ call) or the map
        double listExists, mapExists;
    };
    // For a self-holding list the map is unconnected and survives both calls. In a pair,
    // destroying either side takes both. Clearing one side destroys the other, and the mark
    // leading back must not destroy the one being cleared.
    const Case cases[] = {
        {true, "ds_list_destroy", 0, 1},
        {true, "ds_list_clear", 1, 1},
        {false, "ds_map_destroy", 0, 0},
        {false, "ds_list_destroy", 0, 0},
        {false, "ds_map_clear", 0, 1},
        {false, "ds_list_clear", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + (c.selfList ? " self" : " pair"));
        // Structures that survived the previous case are dropped, so each case starts from empty
        // tables.
        DS_ReleaseTables();
        double list = Num("ds_list_create");
        double map = Num("ds_map_create");
        if (c.selfList) {
            Call("ds_list_add", {Val(list), Val(list)});
            Call("ds_list_mark_as_list", {Val(list), Val(0.0)});
        } else {
            // The map owns the list through this call, and the list owns the map through the mark
            // two lines down, which closes the loop.
            Call("ds_map_add_list", {Val(map), Val("l"), Val(list)});
            Call("ds_list_add", {Val(list), Val(map)});
            Call("ds_list_mark_as_map", {Val(list), Val(0.0)});
        }
        // The prefix of the built-in's name decides which of the two ids it is applied to.
        bool onList = std::strncmp(c.call, "ds_list", 7) == 0;
        Call(c.call, {Val(onList ? list : map)});
        // In ds_exists the type 2 stands for lists and 1 for maps.
        EXPECT_EQ(Num("ds_exists", {Val(list), Val(2.0)}), c.listExists);
        EXPECT_EQ(Num("ds_exists", {Val(map), Val(1.0)}), c.mapExists);
        EXPECT_TRUE(TakeError().empty());
    }
}

TEST_F(DsBuiltins, StackQueueAndPriorityEdges) {
    double s = Num("ds_stack_create");
    Call("ds_stack_push", {Val(s), Val(1.0), Val(2.0), Val(3.0)});
    // Values pushed in one call go on in argument order, so the last of them, 3, comes off first.
    for (double expect : {3.0, 2.0, 1.0}) EXPECT_EQ(Num("ds_stack_pop", {Val(s)}), expect);
    // Popping an empty stack gives undefined and is not an error.
    EXPECT_EQ(Call("ds_stack_pop", {Val(s)}).kind(), VALUE_UNDEFINED);

    double q = Num("ds_queue_create");
    // Enqueueing with an id and no value passes silently, whereas ds_stack_push reports the same
    // call as an error.
    Call("ds_queue_enqueue", {Val(q)});
    EXPECT_TRUE(TakeError().empty());
    Call("ds_queue_enqueue", {Val(q), Val("a"), Val(2.0)});
    EXPECT_EQ(Call("ds_queue_head", {Val(q)}).text(), "a");
    EXPECT_EQ(Num("ds_queue_tail", {Val(q)}), 2.0);
    EXPECT_EQ(Call("ds_queue_dequeue", {Val(q)}).text(), "a");
    EXPECT_EQ(Num("ds_queue_size", {Val(q)}), 1.0);

    double p = Num("ds_priority_create");
    // On an empty priority queue the delete call answers 0 but the find call answers undefined.
    EXPECT_EQ(Num("ds_priority_delete_min", {Val(p)}), 0.0);
    EXPECT_EQ(Call("ds_priority_find_min", {Val(p)}).kind(), VALUE_UNDEFINED);
    Call("ds_priority_add", {Val(p), Val("lo"), Val(1.0)});
    Call("ds_priority_add", {Val(p), Val("hi"), Val(9.0)});
    EXPECT_EQ(Call("ds_priority_find_max", {Val(p)}).text(), "hi");
    EXPECT_EQ(Call("ds_priority_delete_min", {Val(p)}).text(), "lo");

    // Text forms round-trip through write and read.
    Val text = Call("ds_stack_write", {Val(s)});
    Call("ds_stack_push", {Val(s), Val(7.0)});
    double copy = Num("ds_stack_create");
    Call("ds_stack_read", {Val(copy), text});
    EXPECT_EQ(Num("ds_stack_size", {Val(copy)}), 0.0);
    Val seven = Call("ds_stack_write", {Val(s)});
    Call("ds_stack_read", {Val(copy), seven});
    EXPECT_EQ(Num("ds_stack_top", {Val(copy)}), 7.0);
    EXPECT_TRUE(TakeError().empty());
}

TEST_F(DsBuiltins, ListEdges) {
    double l = Num("ds_list_create");
    // Setting position 5 of an empty list extends it to 6 entries, and the gap from 0 to 4 is
    // filled with 0.
    Call("ds_list_set", {Val(l), Val(5.0), Val("x")});
    EXPECT_EQ(Num("ds_list_size", {Val(l)}), 6.0);
    EXPECT_EQ(Num("ds_list_find_value", {Val(l), Val(4.0)}), 0.0);
    // A negative position is ignored: the size stays at 6.
    Call("ds_list_set", {Val(l), Val(-1.0), Val("y")});
    EXPECT_EQ(Num("ds_list_size", {Val(l)}), 6.0);
    // Position 6 equals the size and is the first one outside; both reading and marking there give
    // undefined.
    EXPECT_EQ(Call("ds_list_find_value", {Val(l), Val(6.0)}).kind(), VALUE_UNDEFINED);
    EXPECT_EQ(Call("ds_list_mark_as_list", {Val(l), Val(6.0)}).kind(), VALUE_UNDEFINED);
    EXPECT_EQ(Num("ds_list_find_index", {Val(l), Val("x")}), 5.0);
    // The post form returns what was there before, "x"; the pre form below returns the new value,
    // 4.
    Val post = Call("ds_list_set_post", {Val(l), Val(5.0), Val(3.0)});
    EXPECT_EQ(post.text(), "x");
    EXPECT_EQ(Num("ds_list_set_pre", {Val(l), Val(1.0), Val(4.0)}), 4.0);
    // A mark stays in the list but never leaves it through a read.
    Val marked = Call("ds_list_mark_as_map", {Val(l), Val(0.0)});
    EXPECT_EQ(marked.kind(), VALUE_REAL);
    // Looks into the stored entry directly, because the built-ins hand back a plain real and hide
    // the mark.
    EXPECT_EQ(g_DsTables.lists.Get(0)->Get(0)->kind, DS_MARK_MAP);
    EXPECT_EQ(Call("ds_list_find_value", {Val(l), Val(0.0)}).kind(), VALUE_REAL);
    EXPECT_TRUE(TakeError().empty());
}

TEST_F(DsBuiltins, MapEdges) {
    double m = Num("ds_map_create");
    double list = Num("ds_list_create");
    EXPECT_EQ(Num("ds_map_add", {Val(m), Val("k"), Val(1.0)}), 1.0);
    // Adding never overwrites: the second add answers 0 and the key keeps the value 1.
    EXPECT_EQ(Num("ds_map_add", {Val(m), Val("k"), Val(2.0)}), 0.0);
    EXPECT_EQ(Num("ds_map_find_value", {Val(m), Val("k")}), 1.0);
    // The answer tells whether the key was there already, not whether the call worked. The value
    // is stored both times.
    EXPECT_EQ(Num("ds_map_replace", {Val(m), Val("new"), Val(3.0)}), 0.0);
    EXPECT_EQ(Num("ds_map_replace", {Val(m), Val("new"), Val(4.0)}), 1.0);
    // For a known key the old value 1 comes back. For a new key there is none, and the value just
    // stored is returned.
    EXPECT_EQ(Num("ds_map_set_post", {Val(m), Val("k"), Val(5.0)}), 1.0);
    EXPECT_EQ(Num("ds_map_set_post", {Val(m), Val("fresh"), Val(6.0)}), 6.0);

    struct Invalid {
        const char* name;
        Val value;
        const char* message;
    };
    // List 0 exists, yet ds_map_add_list refuses it as an int32 or as an already marked value and
    // takes only a plain real. 7 names nothing, and a map may not be put into itself.
    const Invalid invalid[] = {
        {"ds_map_add_list", Int32(0), "Invalid list index for value"},
        {"ds_map_add_list", Marked(0.0, DS_MARK_LIST), "Invalid list index for value"},
        {"ds_map_add_list", Val(7.0), "Invalid list index for value"},
        {"ds_map_add_map", Val(7.0), "Invalid map index for value"},
        {"ds_map_replace_map", Val(m), "Unable to use same map for replace"},
    };
    for (const Invalid& c : invalid) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Num(c.name, {Val(m), Val("bad"), c.value}), 0.0);
        EXPECT_NE(TakeError().find(c.message), std::string::npos);
        // A refused call must not leave the key behind.
        EXPECT_EQ(Num("ds_map_exists", {Val(m), Val("bad")}), 0.0);
    }
    // The replace form accepts the same int32; the stored value is marked and
    // reads back as a plain real.
    EXPECT_EQ(Num("ds_map_replace_list", {Val(m), Val("l"), Int32(static_cast<int32_t>(list))}), 0.0);
    Val read = Call("ds_map_find_value", {Val(m), Val("l")});
    // The value comes back with the int32 kind it was passed with, and the mark does not show.
    EXPECT_EQ(read.kind(), VALUE_INT32);
    EXPECT_TRUE(TakeError().empty());

    Val first = Call("ds_map_find_first", {Val(m)});
    EXPECT_EQ(first.kind(), VALUE_STRING);
    EXPECT_EQ(Call("ds_map_find_previous", {Val(m), first}).kind(), VALUE_UNDEFINED);
    Call("ds_map_destroy", {Val(m)});
    // The list is gone along with the map, which shows that the replace form made the map its
    // owner.
    EXPECT_EQ(Num("ds_exists", {Val(list), Val(2.0)}), 0.0);
}

TEST_F(DsBuiltins, GridCheckingAndReleaseMode) {
    double g = Num("ds_grid_create", {Val(3.0), Val(2.0)});
    Call("ds_grid_set", {Val(g), Val(1.0), Val(1.0), Val("v")});
    // With checking on, a read outside gives undefined. The message goes to the release output and
    // not to the error that TakeError returns, which is why the final check still finds none.
    EXPECT_EQ(Call("ds_grid_get", {Val(g), Val(-1.0), Val(0.0)}).kind(), VALUE_UNDEFINED);
    EXPECT_NE(ReleaseText().find("Grid 0, index out of bounds reading [-1,0] - size is [3,2]"), std::string::npos);
    Call("ds_grid_set", {Val(g), Val(3.0), Val(0.0), Val(1.0)});
    EXPECT_NE(ReleaseText().find("index out of bounds writing [3,0]"), std::string::npos);
    // x = 9 is outside the width of 3, so nothing is written and the result keeps its starting
    // value, 8.
    EXPECT_EQ(CallWith(Val(8.0), "ds_grid_set_pre", {Val(g), Val(9.0), Val(0.0), Val(1.0)}).raw().val, 8.0);
    EXPECT_EQ(Call("ds_grid_set_post", {Val(g), Val(1.0), Val(1.0), Val(2.0)}).text(), "v");
    // The region covers the whole 3 by 2 grid. Only cell (1,1) holds something other than 0, so
    // the sum is its 2.
    EXPECT_EQ(Num("ds_grid_get_sum", {Val(g), Val(0.0), Val(0.0), Val(2.0), Val(1.0)}), 2.0);

    DS_SetGridBoundsChecking(false);
    EXPECT_EQ(g_DSGridBoundsCheck, 0);
    // Only cells inside the grid are used while checking is off: the test shows that valid access
    // still works, not what happens outside.
    EXPECT_EQ(Num("ds_grid_get", {Val(g), Val(1.0), Val(1.0)}), 2.0);
    Call("ds_grid_set", {Val(g), Val(0.0), Val(0.0), Val(4.0)});
    EXPECT_EQ(Num("ds_grid_get", {Val(g), Val(0.0), Val(0.0)}), 4.0);
    // The switch is a global, so it has to be turned on again for the tests that follow.
    DS_SetGridBoundsChecking(true);
    EXPECT_TRUE(TakeError().empty());
}

TEST_F(DsBuiltins, ExistsAndPrecision) {
    Call("ds_map_create");
    // Rows are id, type and expected answer. One map exists, with id 0, so just the pair (0, 1) is
    // found; unknown types such as 0, 7 and -1 answer 0 and raise no error.
    const double cases[][3] = {{0, 0, 0}, {0, 7, 0}, {-1, 1, 0}, {0, 1, 1}, {0, -1, 0}, {1, 1, 0}};
    for (const auto& c : cases) EXPECT_EQ(Num("ds_exists", {Val(c[0]), Val(c[1])}), c[2]) << c[0] << "," << c[1];
    // The precision is global and other comparisons depend on it, so it is saved here and put back
    // at the end.
    double saved = g_DSEpsilon;
    Val r = CallWith(Val(3.0), "ds_set_precision", {Val(-0.5)});
    // The sign is dropped: -0.5 is stored as 0.5. The call itself leaves its result at 3.
    EXPECT_EQ(g_DSEpsilon, 0.5);
    EXPECT_EQ(r.raw().val, 3.0);
    DS_SetPrecision(saved);
}

TEST_F(DsBuiltins, EventMapsAndQueueById) {
    Call("ds_map_create");  // id 0 taken, 1 free below the next
    Call("ds_map_create");
    Call("ds_map_destroy", {Val(0.0)});
    // The count is followed by that many groups of key, real and text. A null text selects the
    // real, otherwise the text is stored. The arguments are variadic, so the types must match
    // exactly: 1.0 and not 1, and a null cast to const char*.
    int32_t id = CreateDsMap(2, "status", 1.0, static_cast<const char*>(nullptr), "result", 0.0, "ok");
    EXPECT_EQ(id, 0);
    CDS_Map* map = DS_GetMap(id);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->Size(), 2);
    int32_t twice = CreateDsMap(2, "id", 1.0, static_cast<const char*>(nullptr), "id", 2.0,
                                static_cast<const char*>(nullptr));
    // The same key was given twice, and the first value is the one kept.
    EXPECT_EQ(Num("ds_map_find_value", {Val(static_cast<double>(twice)), Val("id")}), 1.0);
    EXPECT_EQ(Call("ds_map_find_value", {Val(0.0), Val("result")}).text(), "ok");
    EXPECT_FALSE(DS_MapAddRealChecked(-1, "k", 1.0));
    EXPECT_FALSE(DS_MapAddTextChecked(id, nullptr, "v"));
    EXPECT_TRUE(DS_MapAddTextChecked(id, "t", "v"));
    EXPECT_EQ(DS_GetMap(99), nullptr);

    EXPECT_EQ(DS_QueueSize(-1), 0);
    // A queue id that names nothing is ignored, and the size call above answers 0 for it.
    DS_QueueAddItems(-1, 1, 1.0, static_cast<const char*>(nullptr));
    int32_t q = DS_CreateQueue();
    int marker = 0;
    DS_QueueAddItems(q, 2, 1.0, static_cast<const char*>(nullptr), 0.0, "two");
    // The items here are pairs of a real and a pointer. A pointer that is not null is queued as a
    // pointer value, which the dequeue below confirms by its kind.
    DS_QueueAddPointerItems(q, 1, 0.0, static_cast<void*>(&marker));
    EXPECT_EQ(DS_QueueSize(q), 3);
    Val out;
    DS_QueueDequeue(q, &out);
    EXPECT_EQ(out.raw().val, 1.0);
    DS_QueueDequeue(q, &out);
    EXPECT_EQ(out.text(), "two");
    DS_QueueDequeue(q, &out);
    EXPECT_EQ(out.kind(), VALUE_PTR);
    DS_QueueClear(q);
    EXPECT_EQ(DS_QueueSize(q), 0);

    // Any value other than -1 would do; it only has to show that DS_FreeAll resets the variable.
    g_AsyncLoadMap = 3;
    Call("ds_grid_create", {Val(1.0), Val(1.0)});
    Call("ds_list_create");
    DS_FreeAll();
    int32_t count = 0;
    CDS_Map** maps = DS_GetMapPool(&count);
    // DS_FreeAll empties the slots but keeps the grid pool's length, so code that walks a pool
    // must still expect null entries.
    for (int32_t i = 0; i < count; ++i) EXPECT_EQ(maps[i], nullptr);
    CDS_Grid** grids = DS_GetGridPool(&count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(grids[0], nullptr);
    EXPECT_EQ(g_AsyncLoadMap, -1);
    EXPECT_TRUE(TakeError().empty());
}

TEST_F(DsBuiltins, Builders) {
    int32_t map = DsMapCreate();
    DsMapAddInt(map, "n", 1);
    // The second value for "n" is refused and 1 stays, as with ds_map_add.
    DsMapAddInt(map, "n", 2);
    DsMapAddString(map, "s", "text");
    // 2 to the power of 40 does not fit an int32, and the value keeps its int64 kind in the map.
    DsMapAddInt64(map, "big", 1ull << 40);
    EXPECT_EQ(Num("ds_map_find_value", {Val(static_cast<double>(map)), Val("n")}), 1.0);
    EXPECT_EQ(Call("ds_map_find_value", {Val(static_cast<double>(map)), Val("big")}).kind(), VALUE_INT64);

    int32_t list = DsListCreate();
    for (int i = 0; i < 3; ++i) DsListAddInt(list, i);
    int32_t owned = DsMapCreate();
    DsListAddMap(list, owned);
    // The three integers take positions 0 to 2, so the map is entry 3, and the builder has marked
    // it as owned.
    EXPECT_EQ(g_DsTables.lists.Get(list)->Get(3)->kind, DS_MARK_MAP);
    DsMapAddList(map, "list", list);
    // Clearing follows the marks from the map to the list and on to the inner map, destroying
    // both. The outer map itself stays usable for the calls below.
    DsMapClear(map);
    EXPECT_EQ(g_DsTables.lists.Get(list), nullptr);
    EXPECT_EQ(g_DsTables.maps.Get(owned), nullptr);

    // Here the real 2 is the key and "two" the value, the reverse of the usual order of types.
    EXPECT_TRUE(DS_MapAddRealKeyString(map, "two", 2.0));
    EXPECT_EQ(Call("ds_map_find_value", {Val(static_cast<double>(map)), Val(2.0)}).text(), "two");
    EXPECT_TRUE(DS_MapAddReal(map, "r", 0.5));
    EXPECT_FALSE(DS_MapAddReal(map, "r", 0.7));
    // An unknown map gives false without an error, as the empty error text on the next line shows.
    EXPECT_FALSE(DS_MapAddString(42, "k", "v"));
    EXPECT_TRUE(TakeError().empty());

    Val key("k"), value(1.0);
    // The checked form answers false as well, but also reports the id and counts as one exit.
    // DsListAddInt below returns nothing, so its error is the only sign.
    EXPECT_FALSE(DS_MapAddChecked(42, &key, &value));
    EXPECT_EQ(ExitCount(), 1);
    EXPECT_NE(TakeError().find("Data structure with index 42, does not exist"), std::string::npos);
    DsListAddInt(42, 1);
    EXPECT_TRUE(TookMissingError());
}

}  // namespace
