// The value record: release, copy, assignment and ownership of strings and
// arrays, the double-to-integer rule and the text helpers.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "base/memory_manager.h"
#include "script/value/rvalue.h"
#include "script/value/ref_array.h"

namespace {

// Checks who owns what when bare value records are copied, assigned and released, mostly by
// reading the reference counts of the strings and arrays they point to. The records do not release
// themselves, so each test gives back by hand the references it holds, and a missed or doubled
// release would show as a wrong count. The remaining tests need no shared state: they compare
// number conversions with a table and try the text, argument list and grid helpers, including null
// input.
RValue Str(const char* s) {
    RValue v = RValue_MakeUndefined();
    RValue_InitString(&v, s);
    return v;
}

// An owned pointer target that counts its destructions.
int g_destroyed = 0;
struct Target : OwnedPtrTarget {
    // Counts only if the release deletes through a virtual destructor, since the value knows its
    // target by the base type.
    ~Target() override { ++g_destroyed; }
};

TEST(RValueOwnership, ReleaseLeavesUndefinedAndIsIdempotent) {
    RValue values[] = {Str("x"), RValue_MakeReal(2), RValue_MakeInt32(3), RValue_MakeUndefined(), RValue_MakeBool(true)};
    RValue arr = RValue_MakeUndefined();
    RefArray_NewRow(&arr, 2);
    for (RValue& v : values) {
        // A non-zero start value, so that the zero checked below proves the release clears the
        // flags.
        v.flags = 0x40;
        RValue_Release(&v);
        EXPECT_EQ(v.kind, VALUE_UNDEFINED);
        // The whole 64-bit payload must be zero, so no old pointer stays behind for the second
        // release to find.
        EXPECT_EQ(v.v64, 0);
        EXPECT_EQ(v.flags, 0u);
        RValue_Release(&v);  // nothing left to drop
        EXPECT_EQ(v.kind, VALUE_UNDEFINED);
    }
    RValue_Release(&arr);
    RValue_Release(&arr);
    EXPECT_EQ(arr.kind, VALUE_UNDEFINED);

    // An owned pointer is destroyed once; a copy only borrows it.
    g_destroyed = 0;
    RValue p = RValue_MakePtr(new Target);
    p.flags = VALUE_FLAG_OWNED;
    RValue borrowed;
    // The copy keeps the pointer but loses the owned flag. With the flag on both records, each
    // release would delete the same target.
    borrowed.CopyFrom(p);
    EXPECT_EQ(borrowed.flags & VALUE_FLAG_OWNED, 0u);
    RValue_Release(&borrowed);
    EXPECT_EQ(g_destroyed, 0);
    RValue_Release(&p);
    RValue_Release(&p);
    EXPECT_EQ(g_destroyed, 1);
}

TEST(RValueOwnership, CopyAndAssignCountReferences) {
    RValue a = Str("shared");
    RefString* rec = a.pRefString;
    RValue b;
    b.CopyFrom(a);
    EXPECT_EQ(rec->m_refCount, 2);
    EXPECT_EQ(b.pRefString, rec);

    copy_value(&a, &a);  // assigning to itself changes no count
    EXPECT_EQ(rec->m_refCount, 2);

    RValue c = Str("other");
    RefString* otherRec = c.pRefString;
    otherRec->IncRef();  // keep it observable after c lets go
    // The target gives up its old string and takes a reference to the new one: "other" falls from
    // 2 to 1 and "shared" rises from 2 to 3.
    copy_value(&c, &a);
    EXPECT_EQ(rec->m_refCount, 3);
    EXPECT_EQ(otherRec->m_refCount, 1);
    otherRec->DecRef();

    // The high byte of the kind word travels with copies.
    RValue tagged = RValue_MakeInt32(5);
    tagged.kind |= 0x01000000;
    RValue t2;
    t2.CopyFrom(tagged);
    // Compares the whole kind word, so a copy that kept only the low bits would fail.
    EXPECT_EQ(t2.kind, tagged.kind);
    EXPECT_EQ(t2.v32, 5);

    RValue_Release(&a);
    RValue_Release(&b);
    RValue_Release(&c);
}

TEST(RValueOwnership, AssigningAnElementToItsOnlyHolder) {
    RValue a = RValue_MakeUndefined();
    RValue s = Str("kept");
    RefArray_AssignValue(&a, &s, 0);
    // Leaves the array element as the only holder of the string.
    RValue_Release(&s);
    // This pointer leads into the array that the next assignment frees, so copy_value has to take
    // the element's reference before it drops the old value of a.
    RValue* element = RefArray_ElementForWrite(&a, 0);
    copy_value(&a, element);  // frees the array, keeps the element's string
    ASSERT_EQ(a.kind, VALUE_STRING);
    EXPECT_STREQ(a.pRefString->m_text, "kept");
    EXPECT_EQ(a.pRefString->m_refCount, 1);
    RValue_Release(&a);

    // An array element that is an array, assigned to the holder of the outer array.
    RValue outer = RValue_MakeUndefined();
    RValue inner = RValue_MakeUndefined();
    RefArray_NewRow(&inner, 3);
    RefArray_AssignValue(&outer, &inner, 0);
    RValue_Release(&inner);
    copy_value(&outer, RefArray_ElementForWrite(&outer, 0));
    ASSERT_EQ(outer.kind, VALUE_ARRAY);
    EXPECT_EQ(outer.pRefArray->m_refCount, 1);
    // Length 3 identifies the inner array; the outer one had a single element in row 0.
    EXPECT_EQ(outer.pRefArray->m_rows[0].m_length, 3);
    RValue_Release(&outer);
}

TEST(RValueOwnership, FreeingAnArrayReleasesOnlyUnsharedStrings) {
    RValue shared = Str("shared");
    RValue a = RValue_MakeUndefined();
    // The element takes its own reference, so the string now counts 2: one for the local and one
    // for the array.
    RefArray_AssignValue(&a, &shared, 0);
    RValue lonely = Str("lonely");
    RefArray_AssignValue(&a, &lonely, 1);
    RValue_Release(&lonely);
    EXPECT_EQ(shared.pRefString->m_refCount, 2);
    RValue_Release(&a);
    EXPECT_EQ(shared.pRefString->m_refCount, 1);
    EXPECT_STREQ(shared.pRefString->m_text, "shared");
    RValue_Release(&shared);
}

TEST(RValueStrings, SetInitAndRecords) {
    RValue v = RValue_MakeReal(1);
    // Null text still gives a string value with a record; only the text pointer in it is null.
    RValue_SetString(&v, nullptr);
    ASSERT_EQ(v.kind, VALUE_STRING);
    EXPECT_EQ(v.pRefString->m_text, nullptr);
    EXPECT_EQ(v.pRefString->m_size, 0);
    v.AssignCString("abc");
    EXPECT_EQ(v.pRefString->m_size, 3);
    // Setting a value to its own text copies before releasing.
    RValue_SetString(&v, v.pRefString->m_text);
    EXPECT_STREQ(RValue_GetString(&v), "abc");

    RValue w = RValue_MakeUndefined();
    // Shares the record and raises its count instead of copying the text.
    RValue_SetStringRecord(&w, v.pRefString);
    EXPECT_EQ(w.pRefString, v.pRefString);
    EXPECT_EQ(v.pRefString->m_refCount, 2);
    RValue_Release(&w);
    RValue_Release(&v);
}

TEST(RValueNumbers, DoubleToIntegerFollowsX86) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double d;
        int32_t i32;
        int64_t i64;
    };
    // The fraction is cut off before the range counts, so 2147483647.9 still fits in 32 bits and
    // -2147483648.9 becomes INT32_MIN as a true result. Values beyond the range, NaN and the
    // infinities give the minimum of the type; 9.3e18 is just past the 64-bit limit of about
    // 9.22e18.
    const Case cases[] = {
        {-1.7, -1, -1},
        {2147483647.9, INT32_MAX, 2147483647},
        {2147483648.0, INT32_MIN, 2147483648},
        {-2147483648.9, INT32_MIN, -2147483648},
        {-2147483649.0, INT32_MIN, -2147483649},
        {3e9, INT32_MIN, 3000000000},
        {9.3e18, INT32_MIN, INT64_MIN},
        {-9.3e18, INT32_MIN, INT64_MIN},
        {nan, INT32_MIN, INT64_MIN},
        {inf, INT32_MIN, INT64_MIN},
        {-inf, INT32_MIN, INT64_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Real_ToInt32(c.d), c.i32) << c.d;
        EXPECT_EQ(Real_ToInt64(c.d), c.i64) << c.d;
    }
    // The wrapping form keeps the low 32 bits of the integer: 3000000000 - 4294967296 =
    // -1294967296. Likewise 2 to the power 32 leaves 0.
    EXPECT_EQ(Real_ToInt32Wrap(3e9), -1294967296);
    EXPECT_EQ(Real_ToInt32Wrap(4294967296.5), 0);
}

TEST(RValueText, BuilderAndHelpers) {
    StringBuilder sb;
    sb.Reserve(10);
    // The requested size is a minimum; asking for 10 gives room for 15.
    EXPECT_EQ(sb.m_capacity, 15);
    sb.AppendCString("ab");
    sb.AppendCString(nullptr);
    RValue n = RValue_MakeReal(2.5);
    // A real that is not whole is written with two decimals, so "ab" plus "2.50" makes the length
    // 6.
    sb.AppendValue(&n);
    EXPECT_STREQ(sb.Text(), "ab2.50");
    EXPECT_EQ(sb.m_length, 6);

    char* x = String_Concat(nullptr, "x");
    EXPECT_STREQ(x, "x");
    MemFree(x);
    // Two nulls give null and not an empty string, so there is nothing to free.
    EXPECT_EQ(String_Concat(nullptr, nullptr), nullptr);
    char* ab = String_Concat("a", "b");
    EXPECT_STREQ(ab, "ab");
    MemFree(ab);
    EXPECT_EQ(String_Duplicate(nullptr), nullptr);

    const uint8_t abc[8] = {'a', 'b', 'c', 0, 0, 0, 0, 0};
    const uint8_t full[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The result is the index of the first zero byte, or the given size when there is none.
    EXPECT_EQ(Memory_FindByte(abc, 8), 3);
    EXPECT_EQ(Memory_FindByte(full, 8), 8);

    // Argument lists copy their values and release them at the end.
    RValue s = Str("arg");
    RValue* sources[2] = {&s, &n};
    // The caller supplies the memory for the copies and the pointer table, so both must outlive
    // the argument list.
    RValue storage[2];
    RValue* table[2];
    {
        ScriptArgs args(2, sources, storage, table);
        EXPECT_EQ(s.pRefString->m_refCount, 2);
        EXPECT_EQ(args.m_args[1]->val, 2.5);
    }
    EXPECT_EQ(s.pRefString->m_refCount, 1);
    EXPECT_EQ(storage[0].kind, VALUE_UNDEFINED);
    RValue_Release(&s);

    // Grid cells are released before they take the new value.
    RValue cells[4];
    // The cells need a valid kind first, because setting a cell releases what it held.
    for (RValue& c : cells) c = RValue_MakeUndefined();
    RValue g = Str("cell");
    Grid_SetCell(cells, 2, 1, 1, &g);
    // Column 1 of row 1 at width 2 is cell 1 * 2 + 1 = 3. The second call drops the cell's first
    // reference before adding one, so the count stays 2 instead of reaching 3.
    Grid_SetCell(cells, 2, 1, 1, &g);
    EXPECT_EQ(g.pRefString->m_refCount, 2);
    EXPECT_EQ(cells[3].pRefString, g.pRefString);
    for (RValue& c : cells) RValue_Release(&c);
    RValue_Release(&g);
}

}  // namespace
