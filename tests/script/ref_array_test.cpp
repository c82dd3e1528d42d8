// Arrays: sharing, copy-on-write, growth, reads out of range, ownership.
#include "script/value/ref_array.h"
#include "script/script_test_support.h"

namespace {

double At(Val& v, int32_t index) {
    Val out;
    EXPECT_TRUE(RefArray_GetValue(&out, &v, index));
    return out.raw().val;
}

void Set(Val& v, int32_t index, double d) { RefArray_AssignValue(&v, &Val(d).raw(), index); }

class Arrays : public ScriptErrorTest {};

TEST_F(Arrays, CopyOnWriteThroughNonOwner) {
    Val a;
    Set(a, 0, 1);
    Set(a, 1, 2);
    RefArray* original = a.raw().pRefArray;
    ASSERT_EQ(original->m_owner, &a.raw());
    Val b = a;  // shares
    EXPECT_EQ(original->m_refCount, 2);

    Set(b, 0, 9);  // b is not the owner: b gets its own copy
    EXPECT_NE(b.raw().pRefArray, original);
    EXPECT_EQ(original->m_refCount, 1);
    EXPECT_EQ(b.raw().pRefArray->m_owner, &b.raw());
    EXPECT_EQ(At(a, 0), 1);
    EXPECT_EQ(At(b, 0), 9);

    Set(a, 1, 5);  // the owner writes in place
    EXPECT_EQ(a.raw().pRefArray, original);
    EXPECT_EQ(At(a, 1), 5);
    EXPECT_EQ(At(b, 1), 2);
}

TEST_F(Arrays, OwnerReleasedThenSoleHolderWritesInPlace) {
    Val* a = new Val;
    Set(*a, 0, 1);
    Val b = *a;
    RefArray* arr = b.raw().pRefArray;
    delete a;
    EXPECT_EQ(arr->m_owner, nullptr);
    EXPECT_EQ(arr->m_refCount, 1);
    Set(b, 0, 3);
    EXPECT_EQ(b.raw().pRefArray, arr);
    EXPECT_EQ(arr->m_owner, &b.raw());
    EXPECT_EQ(At(b, 0), 3);
}

TEST_F(Arrays, GrowthAndReadsOutOfRange) {
    Val a;
    Set(a, 5, 7);
    EXPECT_EQ(RefArray_RowLength(&a.raw(), 0), 6);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(At(a, i), 0.0);

    Val grid;
    Set(grid, 2 * ARRAY_ROW_STRIDE + 3, 1);
    EXPECT_EQ(RefArray_RowCount(&grid.raw()), 3);
    EXPECT_EQ(RefArray_RowLength(&grid.raw(), 0), 0);
    EXPECT_EQ(RefArray_RowLength(&grid.raw(), 1), 0);
    EXPECT_EQ(RefArray_RowLength(&grid.raw(), 2), 4);

    struct Case {
        int32_t index;
        int32_t row, column, rowCount, rowLength;
    };
    const Case cases[] = {
        {ARRAY_ROW_STRIDE, 1, 0, 1, -1},
        {-5, 0, -5, 1, 6},
        {6, 0, 6, 1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Val out("released on failure");
        g_ArrayAccessFailure.m_failed = false;
        EXPECT_FALSE(RefArray_GetValue(&out, &a, c.index));
        EXPECT_EQ(out.kind(), VALUE_REAL);
        EXPECT_EQ(out.raw().val, 0.0);
        EXPECT_TRUE(g_ArrayAccessFailure.m_failed);
        EXPECT_EQ(g_ArrayAccessFailure.m_row, c.row);
        EXPECT_EQ(g_ArrayAccessFailure.m_column, c.column);
        EXPECT_EQ(g_ArrayAccessFailure.m_rowCount, c.rowCount);
        EXPECT_EQ(g_ArrayAccessFailure.m_rowLength, c.rowLength);
    }
    // A write at a negative column stores nothing and records the failure.
    g_ArrayAccessFailure.m_failed = false;
    Set(a, -1, 4);
    EXPECT_TRUE(g_ArrayAccessFailure.m_failed);
    EXPECT_EQ(RefArray_RowLength(&a.raw(), 0), 6);
}

TEST_F(Arrays, WholeValueReadsAndWrites) {
    Val a;
    Set(a, 0, 1);
    {
        Val whole;
        ASSERT_TRUE(RefArray_GetValue(&whole, &a, ARRAY_INDEX_NONE));
        EXPECT_EQ(whole.raw().pRefArray, a.raw().pRefArray);
        EXPECT_EQ(a.raw().pRefArray->m_refCount, 2);
    }
    EXPECT_EQ(a.raw().pRefArray->m_refCount, 1);

    // Writing with an index into a string value turns it into an array; the string is released.
    Val s("was a string");
    Set(s, 0, 4);
    EXPECT_EQ(s.kind(), VALUE_ARRAY);
    EXPECT_EQ(RefArray_RowLength(&s.raw(), 0), 1);
    EXPECT_EQ(At(s, 0), 4);

    // Reading with an index from a number reports and gives the number.
    Val n(3.0), out;
    EXPECT_TRUE(RefArray_GetValue(&out, &n, 2));
    EXPECT_NE(TakeError().find("trying to index a variable which is not an array"), std::string::npos);
    EXPECT_EQ(out.raw().val, 3.0);
}

TEST_F(Arrays, NestedArraysStaySharedByCopy) {
    Val inner;
    Set(inner, 0, 1);
    Val outer;
    RefArray_AssignValue(&outer, &inner.raw(), 0);
    RefArray* innerArr = inner.raw().pRefArray;
    EXPECT_EQ(innerArr->m_refCount, 2);
    Val other = outer;
    Set(other, 1, 2);  // copy of outer, one level deep
    EXPECT_NE(other.raw().pRefArray, outer.raw().pRefArray);
    EXPECT_EQ(innerArr->m_refCount, 3);

    Val own;
    RValue_CopyOwnArray(&own.raw(), &outer.raw());
    EXPECT_NE(own.raw().pRefArray, outer.raw().pRefArray);
    EXPECT_EQ(outer.raw().pRefArray->m_refCount, 1);  // outer still holds its array
    EXPECT_EQ(innerArr->m_refCount, 4);
}

TEST_F(Arrays, SourceInsideTheGrowingArraySurvives) {
    Val a;
    RefArray_AssignValue(&a, &Val("first").raw(), 0);
    // a[100] = a[0]: growing the row moves the elements the source points into.
    RValue* src = RefArray_ElementForWrite(&a, 0);
    RefArray_AssignValue(&a, src, 100);
    Val out;
    ASSERT_TRUE(RefArray_GetValue(&out, &a, 100));
    EXPECT_EQ(out.text(), "first");
    EXPECT_EQ(out.raw().pRefString->m_refCount, 3);
    // a = a[0]: the element outlives the array it came from.
    copy_value(&a.raw(), &a.raw().pRefArray->m_rows[0].m_elements[0]);
    EXPECT_EQ(a.text(), "first");
}

}  // namespace
