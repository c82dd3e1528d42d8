// The array built-ins, called by name through the function table.
#include <algorithm>
#include <string>
#include <vector>

#include "script/vm/builtin_functions.h"
#include "script/builtins_math.h"
#include "script/value/ref_array.h"
#include "script/script_test_support.h"

namespace {

// Drives the array built-ins by name, the way a script names them, and checks what they return,
// what they write and which errors they raise. SetUp empties the function table and has
// InitMathFunctions fill it, and every test goes through Call from there; Num reads the result as
// a number and Numbers builds the usual input out of array_create and array_set, so a fault in
// those two shows up in most tests. Errors gather in the ScriptErrorTest base, where a test reads
// them with ExitCount and TakeError; an empty TakeError at the end shows that the calls before it
// were quiet.
class ArrayBuiltins : public ScriptErrorTest {
protected:
    void SetUp() override {
        ScriptErrorTest::SetUp();
        // Entries left by an earlier test would be found ahead of the new ones, since a lookup
        // returns the first entry of a name.
        Function_Free();
        InitMathFunctions();
    }
    void TearDown() override {
        Function_Free();
        ScriptErrorTest::TearDown();
    }
    static Val Call(const char* name, std::vector<Val> args) { return CallBuiltin(name, std::move(args)); }
    // The kind is not checked here; a test that cares about it asks Call(...).kind() itself, as
    // EqualsWithEpsilon does for the boolean result.
    static double Num(const char* name, std::vector<Val> args) { return Call(name, std::move(args)).raw().val; }
    // [0, 1, 2, ... n-1]
    static Val Numbers(int n) {
        Val a = Call("array_create", {Val(static_cast<double>(n))});
        // Each call gets a copy of the handle a, but the copies share one array, so the writes
        // show in a.
        for (int i = 0; i < n; ++i) Call("array_set", {a, Val(static_cast<double>(i)), Val(static_cast<double>(i))});
        return a;
    }
};

TEST_F(ArrayBuiltins, CreateAndMeasure) {
    struct Case {
        double n;
        double length, height;
    };
    // 40000 elements stay in row 0 (one row holds 32000 columns of 2-D indexing).
    const Case cases[] = {{3, 3, 1}, {0, 0, 0}, {-2, 0, 0}, {40000, 40000, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        Val a = Call("array_create", {Val(c.n)});
        ASSERT_EQ(a.kind(), VALUE_ARRAY);
        EXPECT_EQ(Num("array_length_1d", {a}), c.length);
        EXPECT_EQ(Num("array_height_2d", {a}), c.height);
        EXPECT_EQ(Num("array_length_2d", {a, Val(0.0)}), c.length);
        // An empty array has no last cell to read. For 40000 elements the index becomes 31999,
        // because 32000 would already mean row 1, column 0.
        if (c.length > 0) {
            // One row addresses 32000 columns; the last reachable cell of row 0.
            Val last = Call("array_get", {a, Val(std::min(c.length, 32000.0) - 1)});
            EXPECT_EQ(last.kind(), VALUE_REAL);
            // Without a fill value the cells start as real zeros.
            EXPECT_EQ(last.raw().val, 0.0);
        }
    }
    Val s("shared");
    Val filled = Call("array_create", {Val(2.0), s});
    // One reference is held by s and one by each of the two cells; the argument list's copies are
    // gone by now.
    EXPECT_EQ(s.raw().pRefString->m_refCount, 3);
    EXPECT_EQ(Call("array_get", {filled, Val(1.0)}).text(), "shared");
    // Not arrays: lengths are 0.
    const char* lengths[] = {"array_length_1d", "array_height_2d"};
    for (const char* name : lengths) EXPECT_EQ(Num(name, {Val("x")}), 0.0) << name;
    EXPECT_EQ(Num("array_length_2d", {Val(1.0), Val(0.0)}), 0.0);
    Val a = Numbers(3);
    // A three-element array has row 0 only, so rows -1 and 1 both measure 0.
    EXPECT_EQ(Num("array_length_2d", {a, Val(-1.0)}), 0.0);
    EXPECT_EQ(Num("array_length_2d", {a, Val(1.0)}), 0.0);
    EXPECT_EQ(TakeError(), "");
    // Absurd sizes are refused instead of exhausting memory.
    Val huge = Call("array_create", {Val(2e9)});
    EXPECT_EQ(ExitCount(), 1);
    EXPECT_NE(TakeError().find("array_create"), std::string::npos);
    // The refused call still returns a value that can be measured without a second error.
    EXPECT_EQ(Num("array_length_1d", {huge}), 0.0);
    EXPECT_EQ(TakeError(), "");
}

TEST_F(ArrayBuiltins, SetGetAndSharing) {
    Val a = Numbers(3);
    Val b = a;  // shares the array: writes through either are seen by both
    Call("array_set", {a, Val(5.0), Val("x")});
    // Writing index 5 of a three-element array grows it to six; the skipped cells 3 and 4 are
    // filled with real zeros.
    EXPECT_EQ(Num("array_length_1d", {b}), 6.0);
    for (double i : {3.0, 4.0}) {
        Val cell = Call("array_get", {b, Val(i)});
        EXPECT_EQ(cell.kind(), VALUE_REAL);
        EXPECT_EQ(cell.raw().val, 0.0);
    }
    EXPECT_EQ(Call("array_get", {b, Val(5.0)}).text(), "x");

    Call("array_set", {a, Val(0.0), Val(4.0)});
    // The post form returns the value that was there before the write (4), the pre form the value
    // just written (8).
    EXPECT_EQ(Num("array_set_post", {a, Val(0.0), Val(7.0)}), 4.0);
    EXPECT_EQ(Num("array_get", {a, Val(0.0)}), 7.0);
    EXPECT_EQ(Num("array_set_pre", {a, Val(0.0), Val(8.0)}), 8.0);
    EXPECT_EQ(Num("array_get", {b, Val(0.0)}), 8.0);

    // Two-dimensional forms address row i, column j.
    Call("array_set_2D", {a, Val(1.0), Val(2.0), Val(9.0)});
    // The write to row 1 creates that row, just long enough for column 2, hence a length of 3.
    EXPECT_EQ(Num("array_height_2d", {a}), 2.0);
    EXPECT_EQ(Num("array_length_2d", {a, Val(1.0)}), 3.0);
    EXPECT_EQ(Num("array_get_2D", {a, Val(1.0), Val(2.0)}), 9.0);
    // The flat index is row * 32000 + column: 1 * 32000 + 2 = 32002 is the cell written above.
    EXPECT_EQ(Num("array_get", {a, Val(32002.0)}), 9.0);
    EXPECT_EQ(Num("array_set_2D_post", {a, Val(1.0), Val(2.0), Val(10.0)}), 9.0);
    // Row 5 does not exist yet, so the old value is given as 0.
    EXPECT_EQ(Num("array_set_2D_post", {a, Val(5.0), Val(0.0), Val(1.0)}), 0.0);
    EXPECT_EQ(Num("array_set_2D_pre", {a, Val(1.0), Val(0.0), Val(11.0)}), 11.0);
    // Reading outside the array is quiet in the 2-D form, which gives 0; array_get raises an error
    // for it, see ErrorMessages. Reading from something that is no array gives undefined in both.
    EXPECT_EQ(Num("array_get_2D", {a, Val(9.0), Val(9.0)}), 0.0);
    EXPECT_EQ(Call("array_get_2D", {Val(1.0), Val(0.0), Val(0.0)}).kind(), VALUE_UNDEFINED);
    EXPECT_EQ(Call("array_get", {Val(1.0), Val(0.0)}).kind(), VALUE_UNDEFINED);
    EXPECT_EQ(TakeError(), "");
}

TEST_F(ArrayBuiltins, ErrorMessages) {
    Val a = Numbers(3);
    struct Case {
        const char* name;
        std::vector<Val> args;
        const char* message;
    };
    // Indices are reported as [row, column]: 64000 is 2 * 32000 + 0, so [2,0], and the range is
    // [height, length of that row], with -1 for a row that is missing. Some forms report under
    // another name than the one called: array_set_pre says array_set, and the 2-D forms are
    // spelled in lower case.
    const std::vector<Case> cases = {
        {"array_get", {a, Val(10.0)}, "array_get :: Index [0,10] out of range [1,3]"},
        {"array_get", {a, Val(64000.0)}, "array_get :: Index [2,0] out of range [1,-1]"},
        {"array_set", {Val(1.0), Val(0.0), Val(0.0)}, "array_set :: argument 0 is not an array"},
        {"array_set_pre", {Val(1.0), Val(0.0), Val(0.0)}, "array_set :: argument 0 is not an array"},
        {"array_set_post", {Val(1.0), Val(0.0), Val(0.0)}, "trying to index a variable which is not an array"},
        {"array_set_2D", {Val(1.0), Val(0.0), Val(0.0), Val(0.0)}, "array_set_2d :: argument 0 is not an array"},
        {"array_set_2D_post", {Val(1.0), Val(0.0), Val(0.0), Val(0.0)}, "array_set_2d :: argument 0 is not an array"},
        {"array_equals", {a}, "array_equals :: takes 2 arguments"},
        {"array_equals", {Val(1.0), a}, "array_equals :: argument 0 is not an array"},
        {"array_equals", {a, Val(1.0)}, "array_equals :: argument 1 is not an array"},
        {"array_copy", {a, Val(0.0), a, Val(0.0)}, "array_copy :: takes 5 arguments"},
        {"array_copy", {Val(1.0), Val(0.0), a, Val(0.0), Val(1.0)}, "array_copy :: argument 0 is not an array"},
        {"array_copy", {a, Val(0.0), Val(1.0), Val(0.0), Val(1.0)}, "array_copy :: argument 2 is not an array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Call(c.name, c.args);
        EXPECT_EQ(ExitCount(), 1);
        // The message is looked for inside the error text, so whatever surrounds it may change
        // freely.
        EXPECT_NE(TakeError().find(c.message), std::string::npos);
    }
    EXPECT_EQ(Num("array_length_1d", {a}), 3.0);  // nothing was written
}

TEST_F(ArrayBuiltins, EqualsWithEpsilon) {
    Val a = Numbers(3);
    Val b = Numbers(3);
    EXPECT_EQ(Call("array_equals", {a, b}).kind(), VALUE_BOOL);
    EXPECT_EQ(Num("array_equals", {a, b}), 1.0);
    Call("array_set", {b, Val(1.0), Val(1.0 + 1e-12)});
    // A difference of 1e-12 falls within the tolerance; the 0.1 below does not.
    EXPECT_EQ(Num("array_equals", {a, b}), 1.0);
    Call("array_set", {b, Val(1.0), Val(1.1)});
    EXPECT_EQ(Num("array_equals", {a, b}), 0.0);
    EXPECT_EQ(Num("array_equals", {a, Numbers(4)}), 0.0);
    // A negative size gives an empty array, and two empty arrays are equal.
    EXPECT_EQ(Num("array_equals", {Call("array_create", {Val(0.0)}), Call("array_create", {Val(-1.0)})}), 1.0);
    Val c = Numbers(3);
    Call("array_set_2D", {c, Val(1.0), Val(0.0), Val(0.0)});
    // Row 0 is the same in both; the extra row alone makes them differ.
    EXPECT_EQ(Num("array_equals", {a, c}), 0.0);
    EXPECT_EQ(TakeError(), "");
}

TEST_F(ArrayBuiltins, CopyRunsBackwardAndSkipsMissingElements) {
    struct Case {
        double d, s, length;
        std::vector<double> expected;  // dest afterwards, from [9, 9, 9, 9]
    };
    // With {1, -1, 3} the sources are -1, 0 and 1 for destinations 1, 2 and 3: cell 1 keeps its 9,
    // cells 2 and 3 get 0 and 1. In the last case only the four existing elements are copied, so
    // dest ends at 2 + 4 = 6 cells however large the length.
    const std::vector<Case> cases = {
        {0, 1, 2, {1, 2, 9, 9}},
        {0, 2, 5, {2, 3, 9, 9}},     // elements past the source's end are skipped
        {1, -1, 3, {9, 9, 0, 1}},    // negative source indices yield nothing
        {0, 0, 0, {9, 9, 9, 9}},
        {0, 0, -3, {9, 9, 9, 9}},
        {2, 0, 2147483647, {9, 9, 0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases.data());
        Val src = Numbers(4);
        // The fill of 9 is no value of src, so an untouched cell can be told from a copied one.
        Val dest = Call("array_create", {Val(4.0), Val(9.0)});
        Call("array_copy", {dest, Val(c.d), src, Val(c.s), Val(c.length)});
        // Skipped elements must not grow dest either: {0, 2, 5} would otherwise leave five cells.
        ASSERT_EQ(Num("array_length_1d", {dest}), static_cast<double>(c.expected.size()));
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(Num("array_get", {dest, Val(static_cast<double>(i))}), c.expected[i]) << i;
    }
    // Within one array toward higher indices the source stays intact.
    Val a = Numbers(4);
    // Going backward, cell 3 takes 2, cell 2 takes 1 and cell 1 takes 0. A forward copy would read
    // cells it had just written and leave 0, 0, 0, 0.
    Call("array_copy", {a, Val(1.0), a, Val(0.0), Val(3.0)});
    const double shifted[] = {0, 0, 1, 2};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Num("array_get", {a, Val(static_cast<double>(i))}), shifted[i]);
    EXPECT_EQ(TakeError(), "");
}

}  // namespace
