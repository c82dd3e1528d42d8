// Value printing and the hashed variable list: lookups, pool reuse, save and
// load round trips, and corrupt save data refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/console.h"
#include "gamedata/options_chunk.h"
#include "script/value/ref_array.h"
#include "script/value/value_serialise.h"
#include "script/value/variable_list.h"
#include "script/vm/variable_names.h"
#include "script/script_test_support.h"

namespace {

// The text is copied into a std::string because the console that captured it is destroyed on
// return.
std::string Print(const RValue& v) {
    TErrStreamConsole console;
    Variable_PrintValue(&console, &v);
    return console.Text();
}

// Only the tag changes; the payload stays as RValue_MakeUndefined left it. That suits the kinds
// below, whose expected text is a fixed word. A kind that reads its payload as a pointer, such as
// a string, must not be made this way.
RValue Kind(uint32_t kind) {
    RValue v = RValue_MakeUndefined();
    v.kind = kind;
    return v;
}

// rows x columns array of real 1.
Val Grid(int32_t rows, int32_t columns) {
    Val v;
    Val one(1.0);
    // Creating row 0 first makes v an array even when both loops run zero times, so Grid(0, 0)
    // prints as "{  }".
    RefArray_NewRow(&v, 0);
    // Elements are addressed by one flat index, row times stride plus column: Grid(2, 2) writes 0,
    // 1, ARRAY_ROW_STRIDE and ARRAY_ROW_STRIDE + 1. The column count must stay within the stride
    // or a row would run into the next.
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < columns; ++c) RefArray_AssignValue(&v, &one, r * ARRAY_ROW_STRIDE + c);
    return v;
}

// The separator goes between copies and never at the ends: Repeat("1", 3, " ,") gives "1 ,1 ,1",
// and n = 0 gives an empty string.
std::string Repeat(const std::string& s, int n, const std::string& sep = "") {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? sep : "") + s;
    return out;
}

class VariableListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Names are reset before the three are added, so ids and names left by an earlier test
        // cannot affect this one.
        Variable_ResetNames();
        m_a = Variable_FindOrAddUser("alpha");
        m_b = Variable_FindOrAddUser("beta");
        m_c = Variable_FindOrAddUser("gamma");
    }
    void TearDown() override {
        // The flag is global, so it is cleared here even if a test ends while it is set; otherwise
        // later reads of missing variables would return the marker.
        g_VariableListMissingMarker = false;
        Variable_ResetNames();
    }
    int32_t m_a = 0, m_b = 0, m_c = 0;
};

}  // namespace

TEST(VariablePrintTest, PrintsEachKind) {
    int marker = 0;
    char ptrText[32];
    // The pointer text is built at run time because the address, and the way %p spells it, differ
    // between runs and platforms.
    std::snprintf(ptrText, sizeof ptrText, "%p", static_cast<void*>(&marker));
    struct Case {
        RValue v;
        std::string text;
    } cases[] = {
        {RValue_MakeReal(3.0), "3"},
        {RValue_MakeReal(2.5), "2.500000"},
        {RValue_MakeReal(-7.0), "-7"},
        {RValue_MakeInt32(-12), "-12"},
        {RValue_MakeInt64(1LL << 40), "1099511627776"},
        {RValue_MakeBool(true), "true"},
        {RValue_MakeBool(false), "false"},
        {RValue_MakeUndefined(), "undefined"},
        {RValue_MakePtr(&marker), ptrText},
        {Kind(VALUE_ITERATOR), "iterator"},
        {Kind(VALUE_UNSET), "unset"},
        {Kind(VALUE_NULL), "UNKNOWN TYPE!!!"},
        {Kind(VALUE_ACCESSOR), "UNKNOWN TYPE!!!"},
    };
    for (const Case& c : cases) EXPECT_EQ(Print(c.v), c.text) << c.v.kind;
    // The string has its own check because a Val holds it, while the table holds bare RValues. The
    // quotes in the expected text are added by the printer.
    Val s("hi");
    EXPECT_EQ(Print(s.raw()), "\"hi\"");
}

TEST(VariablePrintTest, PrintsArraysCutAtThirty) {
    // The limit of thirty applies to rows and to columns separately: 31x1 stops after thirty whole
    // rows, while 1x31 stops inside its only row, which is still closed with a brace.
    struct Case {
        int32_t rows, columns;
        std::string text;
    } cases[] = {
        {0, 0, "{  }"},
        {1, 2, "{ { 1 ,1},   }"},
        {31, 1, "{ " + Repeat("{ 1},  ", 30) + " ...  }"},
        {1, 31, "{ { " + Repeat("1", 30, " ,") + " ... },   }"},
    };
    for (const Case& c : cases) {
        Val v = Grid(c.rows, c.columns);
        EXPECT_EQ(Print(v.raw()), c.text) << c.rows << "x" << c.columns;
    }
}

TEST_F(VariableListTest, GetSetAndFindOrAdd) {
    CVariableList list;
    Val out;
    // Reading a missing variable succeeds with real 0 and adds no node, hence the count of 0
    // afterwards.
    EXPECT_TRUE(list.GetValue(m_a, ARRAY_INDEX_NONE, &out));
    EXPECT_EQ(out.raw().Kind(), VALUE_REAL);
    EXPECT_EQ(out.raw().val, 0.0);
    EXPECT_EQ(list.Count(), 0);

    g_VariableListMissingMarker = true;
    EXPECT_FALSE(list.GetValue(m_a, ARRAY_INDEX_NONE, &out));
    EXPECT_DOUBLE_EQ(out.raw().val, 12345678.9);
    g_VariableListMissingMarker = false;

    Val five(5.0), word("w");
    list.SetValue(m_a, ARRAY_INDEX_NONE, &five);
    // Writing element 2 creates one node that holds an array, so the count rises by one and not by
    // the number of elements.
    list.SetValue(m_b, 2, &word);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_TRUE(list.GetValue(m_a, ARRAY_INDEX_NONE, &out));
    EXPECT_EQ(out.raw().val, 5.0);
    EXPECT_TRUE(list.GetValue(m_b, 2, &out));
    EXPECT_EQ(out.text(), "w");
    EXPECT_TRUE(list.Contains(m_b));
    EXPECT_FALSE(list.Contains(m_c));

    VariableNode* node = list.Find(m_a);
    EXPECT_EQ(list.FindOrAdd(m_a), node);
    EXPECT_EQ(list.Count(), 2);
    // beta was added last. The FindOrAdd of alpha above found an existing node and did not move it
    // to the newest place.
    EXPECT_EQ(list.Newest()->m_key.v32, m_b);
}

TEST_F(VariableListTest, FindsByNameAndValueAndRecyclesNodes) {
    CVariableList list;
    list.Add(VariableNode_TakeName("speed"));
    Val key(4.0);
    list.Add(VariableNode_TakeValue(&key.raw()));
    EXPECT_NE(list.FindName("speed"), nullptr);
    EXPECT_EQ(list.FindName("sped"), nullptr);
    // Value keys match within a tolerance: a difference of 1e-12 still finds the node for 4.0, a
    // difference of 0.5 does not.
    Val near(4.0 + 1e-12), far(4.5);
    EXPECT_NE(list.FindValue(&near.raw()), nullptr);
    EXPECT_EQ(list.FindValue(&far.raw()), nullptr);

    // The pool outlives this list, so the checks compare with its size at this point. Clear gives
    // back two nodes (+2) and the next FindOrAdd takes one of them (+1).
    const int32_t pooled = VariableNode_PoolSize();
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(VariableNode_PoolSize(), pooled + 2);
    list.FindOrAdd(m_a);
    EXPECT_EQ(VariableNode_PoolSize(), pooled + 1);
}

TEST_F(VariableListTest, AssignCopiesEveryNode) {
    CVariableList a, b;
    Val one(1.0), two("two");
    a.SetValue(m_a, ARRAY_INDEX_NONE, &one);
    a.SetValue(m_b, ARRAY_INDEX_NONE, &two);
    // b starts with a variable that a lacks, so an Assign that merged instead of replacing would
    // show a count of 3.
    b.SetValue(m_c, ARRAY_INDEX_NONE, &one);
    b.Assign(a);
    EXPECT_EQ(b.Count(), 2);
    EXPECT_FALSE(b.Contains(m_c));
    Val out;
    b.GetValue(m_b, ARRAY_INDEX_NONE, &out);
    EXPECT_EQ(out.text(), "two");
}

TEST_F(VariableListTest, SaveLoadRoundTripAndDump) {
    CVariableList list;
    Val one(1.0), text("x");
    Val arr = Grid(2, 2);
    list.SetValue(m_a, ARRAY_INDEX_NONE, &one);
    list.SetValue(m_b, ARRAY_INDEX_NONE, &text);
    list.SetValue(m_c, ARRAY_INDEX_NONE, &arr);
    MemoryValueBuffer buffer;
    list.Save(&buffer);

    CVariableList loaded;
    MemoryValueBuffer in(buffer.Data(), buffer.Size());
    ASSERT_TRUE(loaded.Load(&in));
    EXPECT_EQ(loaded.Count(), 3);
    // Comparing printed text covers the real, the string and the 2x2 array with one check, without
    // walking the elements.
    for (int32_t id : {m_a, m_b, m_c}) {
        Val a, b;
        list.GetValue(id, ARRAY_INDEX_NONE, &a);
        loaded.GetValue(id, ARRAY_INDEX_NONE, &b);
        EXPECT_EQ(Print(a.raw()), Print(b.raw())) << id;
    }

    TErrStreamConsole console;
    loaded.Dump(&console);
    const std::string dump = console.Text();
    EXPECT_NE(dump.find("alpha(" + std::to_string(m_a) + ") = 1\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("beta(" + std::to_string(m_b) + ") = \"x\"\n"), std::string::npos) << dump;
}

TEST_F(VariableListTest, LoadSkipsUnknownNamesAndRefusesBadStreams) {
    CVariableList list;
    Val one(1.0);
    list.SetValue(m_a, ARRAY_INDEX_NONE, &one);
    list.SetValue(m_b, ARRAY_INDEX_NONE, &one);
    MemoryValueBuffer buffer;
    list.Save(&buffer);
    std::vector<uint8_t> good(buffer.Data(), buffer.Data() + buffer.Size());

    // A renamed variable: its entry is skipped, the rest stays aligned.
    std::vector<uint8_t> renamed = good;
    // Changing one letter turns "beta" into "zeta" with the same length, so every later byte keeps
    // its offset. The bound keeps the four-byte compare inside the buffer.
    for (size_t i = 0; i + 4 < renamed.size(); ++i)
        if (std::memcmp(&renamed[i], "beta", 4) == 0) renamed[i] = 'z';
    TErrStreamConsole console;
    tagIConsole* saved = g_pDebugConsole;
    // The warning goes to the global console, so a local one takes its place during Load. It is
    // put back straight afterwards because the local console dies with this test.
    g_pDebugConsole = &console;
    CVariableList loaded;
    MemoryValueBuffer in(renamed.data(), renamed.size());
    EXPECT_TRUE(loaded.Load(&in));
    g_pDebugConsole = saved;
    EXPECT_EQ(loaded.Count(), 1);
    EXPECT_TRUE(loaded.Contains(m_a));
    EXPECT_STREQ(console.Text(), "WARNING: Load game failed to find variable \"zeta\"\n");

    std::vector<std::vector<uint8_t>> bad = {
        {},
        {0xFF, 0xFF, 0xFF, 0xFF},                 // negative count
        {0x00, 0x00, 0x00, 0x40},                 // count beyond the bytes
        std::vector<uint8_t>(good.begin(), good.end() - 3),  // cut inside a value
        {0x01, 0, 0, 0, 'a', 'l', 'p', 'h', 'a'},  // name without terminator
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        // loaded still holds alpha when the loop starts, so a count of 0 shows that a refused load
        // also drops the old contents. In the cut stream the damage lies in the last entry, so
        // entries read before the failure must be dropped as well.
        MemoryValueBuffer b(bad[i].data(), bad[i].size());
        EXPECT_FALSE(loaded.Load(&b)) << i;
        EXPECT_EQ(loaded.Count(), 0) << i;
    }
}
