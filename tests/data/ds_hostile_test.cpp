// Containers under hostile calls: very long chains of nested structures,
// sizes no machine can hold, copies of structures that own nested ones, and
// reals JSON has no form for.
#include <cmath>
#include <limits>
#include <string>

#include "data/ds_list.h"
#include "data/ds_map.h"
#include "data/ds_nested.h"
#include "data/ds_test_calls.h"

namespace ds_hostile_test {

namespace {

using DsHostile = DsCallTest;

Val Marked(double id, uint32_t mark) {
    RValue v = RValue_MakeReal(id);
    v.kind = mark;
    return Val(v);
}

// Destroying the head of a chain of a million structures, each owning the
// next through a mark, destroys all of them without deep recursion.
TEST_F(DsHostile, DestroyingAMillionLongChainOfNestedMapsAndLists) {
    constexpr int32_t kLength = 1000000;
    const struct {
        const char* what;
        bool maps, lists;
    } cases[] = {{"maps and lists by turns", true, true}, {"lists only", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DS_ReleaseTables();
        Val key("next");
        int32_t head = -1;
        bool headIsMap = false;
        // Built from the tail: each new structure owns the one made before it.
        for (int32_t i = 0; i < kLength; ++i) {
            const bool map = c.maps && (!c.lists || i % 2 == 0);
            if (map) {
                const int32_t id = DS_NewMap(1);
                ASSERT_GE(id, 0);
                if (head >= 0) {
                    Val next = Marked(head, headIsMap ? DS_MARK_MAP : DS_MARK_LIST);
                    g_DsTables.maps.Get(id)->Add(&key.raw(), &next.raw());
                }
                head = id;
            } else {
                const int32_t id = DS_NewList();
                ASSERT_GE(id, 0);
                if (head >= 0) {
                    Val next = Marked(head, headIsMap ? DS_MARK_MAP : DS_MARK_LIST);
                    g_DsTables.lists.Get(id)->Add(&next.raw());
                }
                head = id;
            }
            headIsMap = map;
        }
        EXPECT_TRUE(headIsMap ? DS_DestroyMapSlot(head) : DS_DestroyListSlot(head));
        int32_t count = 0;
        CDS_Map** maps = DS_GetMapPool(&count);
        int32_t live = 0;
        for (int32_t i = 0; i < count; ++i) live += maps[i] != nullptr;
        CDS_List** lists = DS_GetListPool(&count);
        for (int32_t i = 0; i < count; ++i) live += lists[i] != nullptr;
        EXPECT_EQ(live, 0);
    }
}

// A copy names the nested structures of its source without owning them:
// destroying the copy leaves them, destroying the source takes them, and an
// id reused afterwards belongs to its new owner alone.
TEST_F(DsHostile, ACopyDoesNotOwnTheNestedStructuresOfItsSource) {
    const struct {
        const char* what;
        bool map;
    } cases[] = {{"ds_map_copy", true}, {"ds_list_copy", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DS_ReleaseTables();
        const char* create = c.map ? "ds_map_create" : "ds_list_create";
        const char* destroy = c.map ? "ds_map_destroy" : "ds_list_destroy";
        double source = Num(create);
        double copy = Num(create);
        double nested = Num("ds_list_create");
        Call("ds_list_add", {Val(nested), Val("kept")});
        if (c.map) {
            Call("ds_map_add_list", {Val(source), Val("l"), Val(nested)});
        } else {
            Call("ds_list_add", {Val(source), Val(nested)});
            Call("ds_list_mark_as_list", {Val(source), Val(0.0)});
        }
        Call(c.what, {Val(copy), Val(source)});
        // The copy holds the same id, as a plain number.
        Val held = c.map ? Call("ds_map_find_value", {Val(copy), Val("l")})
                         : Call("ds_list_find_value", {Val(copy), Val(0.0)});
        EXPECT_EQ(held.kind(), VALUE_REAL);
        EXPECT_EQ(held.raw().val, nested);

        Call(destroy, {Val(copy)});
        EXPECT_EQ(Num("ds_exists", {Val(nested), Val(2.0)}), 1.0);
        EXPECT_EQ(Num("ds_list_size", {Val(nested)}), 1.0);

        Call(destroy, {Val(source)});
        EXPECT_EQ(Num("ds_exists", {Val(nested), Val(2.0)}), 0.0);
        // The freed ids go to new, unrelated lists; they stay.
        double reused = Num("ds_list_create");
        double other = Num("ds_list_create");
        EXPECT_EQ(Num("ds_exists", {Val(reused), Val(2.0)}), 1.0);
        EXPECT_EQ(Num("ds_exists", {Val(other), Val(2.0)}), 1.0);
        EXPECT_TRUE(TakeError().empty());
    }
}

// A list position past the largest list is a runtime error naming it; the
// list stays as it was.
TEST_F(DsHostile, ListPositionsPastTheLargestListAreRefused) {
    double l = Num("ds_list_create");
    Call("ds_list_add", {Val(l), Val(1.0), Val(2.0)});
    const double positions[] = {2147483630.0, static_cast<double>(DS_MAX_ENTRIES), 2147483647.0};
    for (const char* name : {"ds_list_set", "ds_list_set_post", "ds_list_set_pre"}) {
        for (double pos : positions) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(pos));
            Call(name, {Val(l), Val(pos), Val("x")});
            std::string error = TakeError();
            EXPECT_NE(error.find(name), std::string::npos) << error;
            EXPECT_NE(error.find(std::to_string(static_cast<int64_t>(pos))), std::string::npos) << error;
            EXPECT_EQ(Num("ds_list_size", {Val(l)}), 2.0);
            EXPECT_EQ(Num("ds_list_find_value", {Val(l), Val(1.0)}), 2.0);
        }
    }
    // Below the bound the list grows as ever.
    Call("ds_list_set", {Val(l), Val(9.0), Val(3.0)});
    EXPECT_EQ(Num("ds_list_size", {Val(l)}), 10.0);
    EXPECT_TRUE(TakeError().empty());
}

// A grid too large to make gets no id and a runtime error with its size; a
// resize to such a size leaves the grid as it was.
TEST_F(DsHostile, GridsPastTheLargestGridAreRefused) {
    const struct {
        double w, h;
    } sizes[] = {{65536, 65536}, {32000, 32000}, {2147483647, 2}, {8193, 8192}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h));
        EXPECT_EQ(Num("ds_grid_create", {Val(s.w), Val(s.h)}), -1.0);
        std::string error = TakeError();
        EXPECT_NE(error.find("ds_grid_create"), std::string::npos) << error;
        EXPECT_NE(error.find(std::to_string(static_cast<int64_t>(s.w)) + " x " +
                             std::to_string(static_cast<int64_t>(s.h))),
                  std::string::npos)
            << error;
    }
    // No id was handed out: the first grid made takes id 0.
    double g = Num("ds_grid_create", {Val(3.0), Val(2.0)});
    EXPECT_EQ(g, 0.0);
    Call("ds_grid_set", {Val(g), Val(2.0), Val(1.0), Val("corner")});
    for (const auto& s : sizes) {
        Call("ds_grid_resize", {Val(g), Val(s.w), Val(s.h)});
        EXPECT_NE(TakeError().find("ds_grid_resize"), std::string::npos);
        EXPECT_EQ(Num("ds_grid_width", {Val(g)}), 3.0);
        EXPECT_EQ(Num("ds_grid_height", {Val(g)}), 2.0);
        EXPECT_EQ(Call("ds_grid_get", {Val(g), Val(2.0), Val(1.0)}).text(), "corner");
    }
    // A resize within bounds keeps the overlap.
    Call("ds_grid_resize", {Val(g), Val(4.0), Val(4.0)});
    EXPECT_EQ(Num("ds_grid_width", {Val(g)}), 4.0);
    EXPECT_EQ(Call("ds_grid_get", {Val(g), Val(2.0), Val(1.0)}).text(), "corner");
    EXPECT_EQ(Num("ds_grid_get", {Val(g), Val(3.0), Val(3.0)}), 0.0);
    EXPECT_TRUE(TakeError().empty());
}

// JSON has no infinities and no NaN: such reals are written as null, in
// maps and in lists, and the text parses as JSON.
TEST_F(DsHostile, JsonEncodeWritesNonFiniteRealsAsNull) {
    const double inf = std::numeric_limits<double>::infinity();
    double m = Num("ds_map_create");
    double l = Num("ds_list_create");
    Call("ds_map_add", {Val(m), Val("inf"), Val(inf)});
    Call("ds_map_add", {Val(m), Val("ninf"), Val(-inf)});
    Call("ds_map_add", {Val(m), Val("nan"), Val(std::nan(""))});
    Call("ds_list_add", {Val(l), Val(inf), Val(1.5)});
    Call("ds_map_add_list", {Val(m), Val("list"), Val(l)});
    std::string text = Call("json_encode", {Val(m)}).text();
    EXPECT_EQ(text.find("Infinity"), std::string::npos) << text;
    EXPECT_EQ(text.find("NaN"), std::string::npos) << text;
    for (const char* member : {"\"inf\": null", "\"ninf\": null", "\"nan\": null", "[ null, 1.5 ]"}) {
        EXPECT_NE(text.find(member), std::string::npos) << member << " in " << text;
    }
    // Decoding it back gives the finite entries; null members are left out.
    double back = Num("json_decode", {Val(text.c_str())});
    ASSERT_GE(back, 0.0);
    EXPECT_EQ(Num("ds_map_exists", {Val(back), Val("inf")}), 0.0);
    EXPECT_EQ(Num("ds_map_size", {Val(back)}), 1.0);
}

}  // namespace

}  // namespace ds_hostile_test
