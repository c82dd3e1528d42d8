// Inspection over the link: data-structure windows and element edits,
// buffer pages, images, and arrays and objects by handle.
#include <gtest/gtest.h>

#include "data/buffer.h"
#include "data/buffer_table.h"
#include "data/ds_grid.h"
#include "data/ds_list.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "data/ds_priority.h"
#include "data/ds_stack.h"
#include "debugger/debug_test_support.h"
#include "net/debug_commands.h"
#include "net/debug_handles.h"
#include "net/debug_hooks.h"
#include "script/value/ref_array.h"
#include "script/value/script_object.h"

namespace {

using namespace debug_test;

// The payload of a reply (after its 12-byte header).
std::string Payload(const std::string& request) {
    const std::string r = Handle(request);
    // A refused request gives an empty reply, and substr(12) would throw on it. Shorter replies
    // are therefore passed through as they are.
    return r.size() >= 12 ? r.substr(12) : r;
}

// `to` is excluded, so Reals(100, 120) is 20 values.
std::string Reals(int from, int to) {
    std::string s;
    for (int i = from; i < to; ++i) s += Real(i);
    return s;
}

// The structure tables are global and ids depend on what they already hold. Emptying them before
// and after each test makes the ids predictable.
class DebugInspectionTest : public ::testing::Test {
protected:
    void SetUp() override { DS_ReleaseTables(); }
    void TearDown() override {
        DS_ReleaseTables();
        // Also runs when an assertion ends a test while paused, so neither the pause nor its
        // handles reach the next test.
        Debug_SetPaused(false);
    }
    static RValue R(double d) { return RValue_MakeReal(d); }
    static int32_t ListOf(int n) {
        const int32_t id = DS_NewList();
        // Element i holds the value i, so a window's contents reveal where it started.
        for (int i = 0; i < n; ++i) {
            RValue v = R(i);
            g_DsTables.lists.Get(id)->Add(&v);
        }
        return id;
    }
    static std::string Contents(uint32_t kind, uint32_t id, int32_t start) {
        // The start travels as an unsigned word: -1 is sent as 0xFFFFFFFF and must be read back as
        // signed.
        return Payload(Request(13, U32(1) + U32(kind) + U32(id) + U32(static_cast<uint32_t>(start))));
    }
};

TEST_F(DebugInspectionTest, DataStructureWindows) {
    const int32_t list120 = ListOf(120);
    const int32_t list51 = ListOf(51);
    const int32_t grid = DS_CreateGrid(30, 20);
    const int32_t small = DS_CreateGrid(2, 3);
    const int32_t stack = DS_CreateStack();
    const int32_t queue = DS_NewQueue();
    const int32_t priority = DS_NewPriority();
    const int32_t map = DS_NewMap(0);
    for (int i = 1; i <= 3; ++i) {
        RValue v = R(i);
        g_DsTables.stacks.Get(stack)->Push(&v);
        g_DsTables.queues.Get(queue)->Enqueue(&v);
    }
    // Leaves 2 and 3 in the queue, so the expected window shows that reading begins at the head
    // and not at the first slot ever used.
    g_DsTables.queues.Get(queue)->Dequeue();
    RValue a = R(10), pa = R(5), b = R(20), pb = R(1);
    g_DsTables.priorities.Get(priority)->Add(&a, &pa);
    g_DsTables.priorities.Get(priority)->Add(&b, &pb);
    RValue key;
    RValue_InitString(&key, "k");
    RValue four = R(4);
    g_DsTables.maps.Get(map)->Add(&key, &four);
    // The test's own reference to the key goes before the map is inspected; the reply must still
    // show "k".
    RValue_Release(&key);
    // Cell (3, 7) holds 307. Swapped axes or a wrong column would therefore change the values.
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 20; ++y) *g_DsTables.grids.Get(grid)->Cell(x, y) = R(x * 100 + y);
    std::string column3;
    for (int y = 0; y < 20; ++y) column3 += Real(300 + y);
    std::string smallAll;
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 3; ++y) smallAll += Real(0);

    struct Case {
        const char* what;
        uint32_t kind, id;
        int32_t start;
        std::string block;
    };
    // Each block begins with the full size, even when the window is empty: 120 elements from 130
    // give 120, then 0. Grids send width, height and the number of columns, then the cells column
    // by column. With a negative start the 600-cell grid sends no column, while the 6-cell grid
    // sends them all. A priority is a bare double, whereas the value before it carries a kind
    // word. A missing structure is the single word 0xFFFFFFFF.
    const Case cases[] = {
        {"list of 120 from 100: 20 values", 0, 0, 100, U32(120) + U32(20) + Reals(100, 120)},
        {"list of 120 from 130: none", 0, 0, 130, U32(120) + U32(0)},
        {"list of 51, negative start: none", 0, 1, -1, U32(51) + U32(0)},
        {"grid of 600 cells, negative start: no column", 5, 0, -1, U32(30) + U32(20) + U32(0)},
        {"grid from column 3: that column", 5, 0, 3, U32(30) + U32(20) + U32(1) + column3},
        {"grid from a column past the width: none", 5, 0, 30, U32(30) + U32(20) + U32(0)},
        {"small grid, negative start: every column", 5, 1, -1, U32(2) + U32(3) + U32(2) + smallAll},
        {"stack from the top", 2, 0, 0, U32(3) + U32(3) + Real(3) + Real(2) + Real(1)},
        {"stack skipping one from the top", 2, 0, 1, U32(3) + U32(2) + Real(2) + Real(1)},
        {"queue from its head", 3, 0, 0, U32(2) + U32(2) + Real(2) + Real(3)},
        {"priority queue: value then priority", 4, 0, 0, U32(2) + U32(2) + Real(10) + F64(5) + Real(20) + F64(1)},
        {"map: key then value", 1, 0, 0, U32(1) + U32(1) + U32(1) + Str("k") + Real(4)},
        {"missing list", 0, 77, 0, U32(0xFFFFFFFF)},
        {"missing map", 1, 5, 0, U32(0xFFFFFFFF)},
        {"unknown kind: an empty block", 9, 0, 0, ""},
    };
    // The table above uses literal ids. Each kind numbers its own structures, so the first list
    // and the first grid are both 0.
    ASSERT_EQ(list120, 0);
    ASSERT_EQ(list51, 1);
    ASSERT_EQ(grid, 0);
    ASSERT_EQ(small, 1);
    for (const Case& c : cases) {
        // The reply echoes the request, except that a negative start comes back as 0.
        const std::string head = U32(1) + U32(c.kind) + U32(c.id) + U32(static_cast<uint32_t>(c.start < 0 ? 0 : c.start));
        EXPECT_EQ(Hex(Contents(c.kind, c.id, c.start)), Hex(head + c.block)) << c.what;
    }
    // A list of 51 from element 1 sends 50 values.
    EXPECT_EQ(ReadU32(Contents(0, 1, 1), 20), 50u);
}

TEST_F(DebugInspectionTest, SetValueChangesOneElementAndAnswersWhetherItDid) {
    const int32_t list = ListOf(3);
    const int32_t queue = DS_NewQueue();
    const int32_t grid = DS_CreateGrid(4, 4);
    RValue v = R(1);
    g_DsTables.queues.Get(queue)->Enqueue(&v);
    // The target words are the kind, the id and two indices, with the same kind numbers as the
    // window requests. A list or queue uses only the first index; a grid takes x, then y.
    auto set = [](uint32_t target, uint32_t a, uint32_t b, uint32_t c, const std::string& value) {
        return Payload(Request(17, U32(target) + U32(a) + U32(b) + U32(c) + value));
    };
    const std::string text = U32(1) + Str("hi");
    const std::string real = U32(0) + F64(6.5);
    // The element held the real 2 and becomes a string, so an edit may change the type as well as
    // the value.
    EXPECT_EQ(set(0, list, 2, 0, text), U32(1));
    EXPECT_STREQ(RValue_GetString(g_DsTables.lists.Get(list)->Get(2)), "hi");
    EXPECT_EQ(set(5, grid, 2, 3, real), U32(1));
    EXPECT_DOUBLE_EQ(g_DsTables.grids.Get(grid)->Cell(2, 3)->val, 6.5);
    // The indices sit exactly one past the end: 1 in a queue of one, 3 in a list of three, column
    // 4 in a grid four wide. A refusal is the word 0, not a missing reply.
    const std::pair<const char*, std::string> refused[] = {
        {"queue element at its size", set(3, queue, 1, 0, real)},
        {"list element past the end", set(0, list, 3, 0, real)},
        {"missing list", set(0, 40, 0, 0, real)},
        {"grid cell outside", set(5, grid, 4, 0, real)},
        {"unknown target kind", set(8, 0, 0, 0, real)},
    };
    for (const auto& c : refused) EXPECT_EQ(c.second, U32(0)) << c.first;
    // A string whose length runs past the packet: no reply at all.
    EXPECT_EQ(Handle(Request(17, U32(0) + U32(list) + U32(0) + U32(0) + U32(1) + U32(50) + "ab")), "");
}

TEST_F(DebugInspectionTest, BufferPagesAndImages) {
    const int32_t id = Buffer_Create(3000, 1, 1);
    IBuffer* b = Buffer_Get(id);
    for (int i = 0; i < 3000; ++i) b->m_pData[i] = static_cast<uint8_t>(i);
    b->m_position = 7;
    // Two buffers are asked for at once. Page 5 lies beyond the 3000 bytes, so the last page is
    // sent, from 2048 with 3000 - 2048 = 952 bytes. Buffer 999 does not exist and gets 0xFFFFFFFF
    // without spoiling the first answer.
    const std::string page = Payload(Request(16, U32(2) + U32(id) + U32(5) + U32(999) + U32(0)));
    std::string bytes;
    for (int i = 2048; i < 3000; ++i) bytes += static_cast<char>(static_cast<uint8_t>(i));
    EXPECT_EQ(Hex(page), Hex(U32(2) + U32(id) + U32(3000) + U32(static_cast<uint32_t>(b->m_kind)) + U32(1) + U32(7) +
                             U32(2048) + U32(952) + bytes + U32(999) + U32(0xFFFFFFFF)));
    Buffer_Free(id);
    // Without graphics, or for a surface that does not exist: -1.
    EXPECT_EQ(Payload(Request(18, U32(2) + U32(12345) + U32(0) + U32(3) + U32(1))),
              U32(2) + U32(0xFFFFFFFF) + U32(0xFFFFFFFF));
}

TEST_F(DebugInspectionTest, ArraysAndObjectsAreReachedOnlyThroughHandlesOfAStop) {
    RValue array = RValue_MakeReal(0.0);
    for (int row = 0; row < 11; ++row) {
        RValue v = R(row);
        // A flat index is row * ARRAY_ROW_STRIDE + column, so row r gets the value r in column 0.
        // The first assignment turns the real into an array.
        RefArray_AssignValue(&array, &v, row * ARRAY_ROW_STRIDE);
    }
    RValue two = R(2.5);
    // Gives row 10 a second element, so rows of different lengths are covered.
    RefArray_AssignValue(&array, &two, 10 * ARRAY_ROW_STRIDE + 1);

    // While the game runs no handle is handed out.
    DebugWriter running;
    // The kind is still written, but with handle 0, so the IDE sees an array it cannot open.
    Debug_WriteValue(running, array);
    EXPECT_EQ(Hex(Bytes(running)), Hex(U32(VALUE_ARRAY) + U64(0)));

    Debug_SetPaused(true);
    DebugWriter w;
    Debug_WriteValue(w, array);
    // A written array is its kind word followed by the handle, low word first, at offsets 4 and 8.
    const uint64_t handle = static_cast<uint64_t>(ReadU32(Bytes(w), 4)) | static_cast<uint64_t>(ReadU32(Bytes(w), 8)) << 32;
    ASSERT_NE(handle, 0u);
    auto rows = [](uint64_t h, int32_t first) {
        return Payload(Request(12, U32(1) + U64(h) + U32(static_cast<uint32_t>(first))));
    };
    // A first row of -1 asks for the row total alone: 11 rows, none sent.
    EXPECT_EQ(Hex(rows(handle, -1)), Hex(U32(1) + U64(handle) + U32(11) + U32(0) + U32(0)));
    // Rows 9 and 10 are what remains of 11. Each is sent as its length and then its values, so row
    // 10 is 2, 10, 2.5.
    EXPECT_EQ(Hex(rows(handle, 9)), Hex(U32(1) + U64(handle) + U32(11) + U32(9) + U32(2) + U32(1) + Real(9) + U32(2) +
                                        Real(10) + Real(2.5)));
    EXPECT_EQ(Hex(rows(handle, 11)), Hex(U32(1) + U64(handle) + U32(11) + U32(11) + U32(0)));
    // A number close to a valid handle is answered like an unknown one, with zero rows.
    EXPECT_EQ(Hex(rows(handle + 1, 0)), Hex(U32(1) + U64(handle + 1) + U32(0) + U32(0) + U32(0)));

    // An object: its enumerable properties by name.
    ZoObjectBase* object = AllocateObject(4, VALUE_UNSET, false);
    object->AddReal("speed", 3.0, 7);
    RValue ov{};
    ov.pObj = object;
    ov.kind = VALUE_OBJECT;
    DebugWriter ow;
    Debug_WriteValue(ow, ov);
    const uint64_t oh = static_cast<uint64_t>(ReadU32(Bytes(ow), 4)) | static_cast<uint64_t>(ReadU32(Bytes(ow), 8)) << 32;
    ASSERT_NE(oh, 0u);
    // The known object gives one property: the count 1, the name as a string value with kind word
    // 1, then the real. The unknown handle beside it gets a count of 0 in the same reply.
    EXPECT_EQ(Hex(Payload(Request(8, U32(2) + U64(oh) + U64(12345)))),
              Hex(U32(2) + U64(oh) + U32(1) + U32(1) + Str("speed") + Real(3.0) + U64(12345) + U32(0)));
    // A freed object's handle names nothing.
    FreeObject(object);
    EXPECT_EQ(Hex(Payload(Request(8, U32(1) + U64(oh)))), Hex(U32(1) + U64(oh) + U32(0)));

    // Resuming drops every handle; the array lives on with its owner.
    Debug_SetPaused(false);
    EXPECT_EQ(DebugHandle_Count(), 0u);
    EXPECT_EQ(Hex(rows(handle, 0)), Hex(U32(1) + U64(handle) + U32(0) + U32(0) + U32(0)));
    // A count of 1 leaves only the test's own reference, so the handle neither kept one nor
    // released one it did not own.
    EXPECT_EQ(array.pRefArray->m_refCount, 1);
    RValue_Release(&array);
}

}  // namespace
