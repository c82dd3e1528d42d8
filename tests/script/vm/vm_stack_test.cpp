// Pushes and pops on every scope, stack moves, comparisons, and the checks
// that keep bad code inside the interpreter stack.
#include <cmath>
#include <functional>
#include <tuple>

#include "script/value/ref_array.h"
#include "script/vm/vm_test_support.h"

using namespace vm_test;

namespace {
// These ids share one number range with instance and script ids: 100002 is a global here and also
// an instance id in the scope test. What a number means depends on the scope or operand it is used
// in.
constexpr int32_t kVarA = 100004;  // an instance variable
constexpr int32_t kLocal = 100001;  // a local slot
constexpr int32_t kGlobal = 100002;
}  // namespace

TEST_F(VMTest, ConstantsOfEveryTypeAreReadBackAfterPushes) {
    Asm a;
    a.PushF(1.5f).Conv(VM_T_FLOAT, VM_T_DOUBLE).PushD(2.0).Op(VM_OP_ADD, VM_T_DOUBLE, VM_T_DOUBLE);  // 3.5
    a.PushI(-1).Conv(VM_T_INT32, VM_T_DOUBLE).Op(VM_OP_ADD, VM_T_DOUBLE, VM_T_DOUBLE);               // 2.5 (0xFFFF is -1)
    a.PushL(10).Conv(VM_T_INT64, VM_T_DOUBLE).Op(VM_OP_MUL, VM_T_DOUBLE, VM_T_DOUBLE);              // 25
    a.Ret(VM_T_DOUBLE);
    Val v = Run(a);
    EXPECT_EQ(TakeError(), "");
    EXPECT_DOUBLE_EQ(v.raw().val, 25.0);
}

TEST_F(VMTest, ValuesMoveThroughEveryScope) {
    CInstance* self = Spawn(100001, 1);
    CInstance* other = Spawn(100002, 2);
    Asm a;
    a.PushD(4).PopVar(-1, kVarA, VM_T_DOUBLE);                  // self.a = 4
    a.PushD(5).PopVar(-2, kVarA, VM_T_DOUBLE);                  // other.a = 5
    a.PushD(6).PopVar(-5, kGlobal, VM_T_DOUBLE);                // global
    a.PushD(7).Conv(VM_T_DOUBLE, VM_T_VARIABLE).PopVar(-7, kLocal);  // local (the special pop form)
    // Replaces the 5 stored through -2. Reading 8 through -2 below proves that both targets reach
    // the same instance: 4 + 8 = 12.
    a.PushD(8).PopVarOnInstance(100002, kVarA, VM_T_DOUBLE);             // instance id target: other.a = 8
    a.PushVar(-1, kVarA).PushVar(-2, kVarA).Op(VM_OP_ADD, VM_T_VARIABLE, VM_T_VARIABLE);  // 12
    a.PushVar(-5, kGlobal).Op(VM_OP_ADD, VM_T_VARIABLE, VM_T_VARIABLE);                    // 18
    a.PushLocal(kLocal).Op(VM_OP_ADD, VM_T_VARIABLE, VM_T_VARIABLE);                       // 25
    a.PushVar(-7, kLocal).Op(VM_OP_ADD, VM_T_VARIABLE, VM_T_VARIABLE);                     // 32
    a.PushGlobal(kGlobal).Op(VM_OP_ADD, VM_T_VARIABLE, VM_T_VARIABLE);                     // 38
    // Scope -13 reads the arguments of the run, here the 100 passed to Run: 38 + 100 = 138. Scope
    // -6 finds the variable on self, which adds 4 and makes 142.
    a.PushVar(-13, 0).Op(VM_OP_ADD, VM_T_VARIABLE, VM_T_VARIABLE);                         // + argument 0 (100)
    a.PushVar(-6, kVarA).Op(VM_OP_ADD, VM_T_VARIABLE, VM_T_VARIABLE);                      // + self.a (4)
    a.Ret(VM_T_VARIABLE);
    CCode* code = Keep(a.Build());
    Val v = Run(code, self, other, {Val(100.0)});
    EXPECT_EQ(TakeError(), "");
    EXPECT_DOUBLE_EQ(v.raw().val, 142.0);
    Val stored;
    EXPECT_TRUE(Variable_GetValue(other, kVarA, 0x80000000u, &stored));
    EXPECT_DOUBLE_EQ(stored.raw().val, 8.0);
}

TEST_F(VMTest, ReadsAndStoresThatFindNothingAreReported) {
    CInstance* self = Spawn(100001, 1);
    struct Case {
        const char* what;
        std::function<void(Asm&)> emit;
        const char* error;
    };
    // The variable ids 100007 and 100003 are never set in this test, so reading them finds
    // nothing. The word 0xFFFFFFFF is an instruction of its own that checks the int32 on top as an
    // array index.
    const Case cases[] = {
        {"noone", [](Asm& a) { a.PushVar(-4, kVarA); }, "Unable to find any instance for object index '-4'"},
        {"unset self variable", [](Asm& a) { a.PushVar(-1, 100007); }, "not set before reading it."},
        {"unset local", [](Asm& a) { a.PushLocal(100003); }, "local variable"},
        {"unset local index text", [](Asm& a) { a.PushLocal(100003); }, "-2147483648"},
        {"builtin out of range", [](Asm& a) { a.PushBuiltin(99); }, "DoPushBuiltin :: variable index is out of range 99 max is 3"},
        {"store through all", [](Asm& a) { a.PushD(1).PopVar(-3, kVarA, VM_T_DOUBLE); }, "Variable references invalid object (-3)"},
        {"read-only store", [](Asm& a) { a.PushD(1).PopVar(-1, kId, VM_T_DOUBLE); }, "read only variable?"},
        {"malformed pop", [](Asm& a) { a.Raw(Word(VM_OP_POP, VM_T_DOUBLE, VM_T_DOUBLE)); }, "Pop :: Execution Error - Instruction malformed"},
        {"array index check", [](Asm& a) { a.PushInt(32000).Raw(0xFFFFFFFFu); }, "Array index must be < 32000"},
        {"negative array index", [](Asm& a) { a.PushInt(-1).Raw(0xFFFFFFFFu); }, "Array index must be positive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Asm a;
        c.emit(a);
        Run(Keep(a.Build()), self);
        EXPECT_TRUE(ErrorHas(c.error));
    }
    // The index check passes below 32000 and leaves the index in place.
    Asm ok;
    // The largest accepted index is 31999. Converting it from int32 afterwards works only if the
    // check neither dropped nor retyped the entry.
    ok.PushInt(31999).Raw(0xFFFFFFFFu).Conv(VM_T_INT32, VM_T_VARIABLE).Ret(VM_T_VARIABLE);
    EXPECT_DOUBLE_EQ(Run(ok).raw().val, 31999.0);
    EXPECT_EQ(TakeError(), "");
}

TEST_F(VMTest, DeletesOfLocalsAnswerWhetherTheyHeldUndefined) {
    Asm a;
    a.PushD(3).Conv(VM_T_DOUBLE, VM_T_VARIABLE).PopVar(-7, kLocal);
    // This form of the pop pushes its answer as a variable: false, because the local held 3 and
    // not undefined. The local still reads 3 afterwards, so 0 + 3 checks both the answer and the
    // value left in place.
    a.Raw(Word(VM_OP_POP, VM_T_VARIABLE, 8, static_cast<uint16_t>(-7)), kLocal | kNoIndex | kScopeInWord);  // delete: false
    a.PushLocal(kLocal).Op(VM_OP_ADD, VM_T_VARIABLE, VM_T_VARIABLE);  // 0 + 3
    a.Ret(VM_T_VARIABLE);
    Val v = Run(a);
    EXPECT_EQ(TakeError(), "");
    EXPECT_DOUBLE_EQ(v.raw().val, 3.0);
}

TEST_F(VMTest, DupCopiesBlocksAndSingleEntriesAndSwaps) {
    // Block duplicate of two doubles: 1 2 -> 1 2 1 2; then sum of all four is 6.
    Asm a;
    // The extra number counts the entries beyond the first, so 1 copies two of them. The sum 1 + 2
    // + 1 + 2 needs both copies.
    a.PushD(1).PushD(2).Dup(VM_T_DOUBLE, 1);
    a.Op(VM_OP_ADD, VM_T_DOUBLE, VM_T_DOUBLE).Op(VM_OP_ADD, VM_T_DOUBLE, VM_T_DOUBLE).Op(VM_OP_ADD, VM_T_DOUBLE, VM_T_DOUBLE);
    a.Ret(VM_T_DOUBLE);
    EXPECT_DOUBLE_EQ(Run(a).raw().val, 6.0);
    // Single entry k below the top: 5 6 7 -> 5 6 7 5; 7 - 5 = 2.
    Asm b;
    // The high bit selects a single entry instead of a block. Its position counts down from the
    // top: 7 is at 0, 6 at 1 and 5 at 2.
    b.PushD(5).PushD(6).PushD(7).Dup(VM_T_DOUBLE, 0x8000 | 2).Op(VM_OP_SUB, VM_T_DOUBLE, VM_T_DOUBLE).Ret(VM_T_DOUBLE);
    EXPECT_DOUBLE_EQ(Run(b).raw().val, 2.0);
    // Strings: each copy is its own string; variables share theirs.
    Asm c;
    c.PushS(kAb).Dup(VM_T_STRING, 0).Op(VM_OP_ADD, VM_T_STRING, VM_T_STRING).Ret(VM_T_STRING);
    EXPECT_EQ(Run(c).text(), "abab");
    // Swap mode on variables: a=1 value and b=1 value exchange: 10 3 -> 3 10; 3 - 10 would be -7, 10 - 3 is 7.
    Asm d;
    d.PushD(10).Conv(VM_T_DOUBLE, VM_T_VARIABLE).PushD(3).Conv(VM_T_DOUBLE, VM_T_VARIABLE);
    // The subtraction takes the lower entry as its left operand, so the sign shows the order:
    // after the swap 3 lies below 10.
    d.Dup(VM_T_VARIABLE, 0x0100 | 0x11).Op(VM_OP_SUB, VM_T_VARIABLE, VM_T_VARIABLE).Ret(VM_T_VARIABLE);
    EXPECT_DOUBLE_EQ(Run(d).raw().val, -7.0);
    // The pop swap form with d = 16 exchanges the two top variables.
    Asm e;
    e.PushD(10).Conv(VM_T_DOUBLE, VM_T_VARIABLE).PushD(3).Conv(VM_T_DOUBLE, VM_T_VARIABLE);
    // The 4 counts words of 4 bytes: 16 bytes are one variable entry, so the exchange falls on an
    // entry border.
    e.Raw(Word(VM_OP_POP, VM_T_NONE, VM_T_VARIABLE, 4)).Op(VM_OP_SUB, VM_T_VARIABLE, VM_T_VARIABLE).Ret(VM_T_VARIABLE);
    EXPECT_DOUBLE_EQ(Run(e).raw().val, -7.0);
    // Swap mode on another type is reported.
    Asm f;
    f.PushD(1).Dup(VM_T_DOUBLE, 0x0100 | 0x11);
    Run(f);
    EXPECT_TRUE(ErrorHas("Argument type 0 currently unhandled by DoDup swap mode"));
}

TEST_F(VMTest, PopNullDropsEachTypeAndReleasesStrings) {
    RValue text;
    RValue_InitString(&text, "held");
    text.flags = 0;
    Variable_SetGlobal(kGlobal, 0x80000000u, &text);
    RefString* record = text.pRefString;
    // Taken once the global is set. The push of the global and its PopNull must together leave
    // this count unchanged; a missed release would leave it higher.
    const int32_t before = record->m_refCount;
    Asm a;
    a.PushD(1).PushF(2).PushInt(3).PushL(4).PushB(1).PushS(kAb).PushGlobal(kGlobal);
    // Entries are dropped from the top down, so the types run in reverse order of the pushes.
    a.PopNull(VM_T_VARIABLE).PopNull(VM_T_STRING).PopNull(VM_T_BOOL).PopNull(VM_T_INT64).PopNull(VM_T_INT32);
    a.PopNull(VM_T_FLOAT).PopNull(9);  // type 9 leaves the double
    a.Ret(VM_T_DOUBLE);
    EXPECT_DOUBLE_EQ(Run(a).raw().val, 1.0);
    EXPECT_EQ(TakeError(), "");
    EXPECT_EQ(record->m_refCount, before);
    RValue_Release(&text);
}

TEST_F(VMTest, ComparisonsUseTheEpsilonAndTheirPairRules) {
    struct Case {
        const char* what;
        uint32_t kind;
        std::function<void(Asm&)> left, right;
        uint32_t typeL, typeR;
        int32_t expected;
    };
    // These factories return emitters that capture their number by copy, since an emitter runs
    // later, when the factory's parameter is gone.
    auto d = [](double x) { return [x](Asm& a) { a.PushD(x); }; };
    auto b = [](int32_t x) { return [x](Asm& a) { a.PushB(x); }; };
    auto s = [](int32_t i) { return [i](Asm& a) { a.PushS(i); }; };
    auto nullString = [](Asm& a) { a.Raw(Word(VM_OP_PUSH, 7), 0); };
    auto f = [](Asm& a) { a.PushF(1.0f); };
    auto l = [](int64_t x) { return [x](Asm& a) { a.PushL(x); }; };
    auto i = [](int32_t x) { return [x](Asm& a) { a.PushInt(x); }; };
    // Kind 1 is less, 3 equal, 4 unequal and 6 greater. The tolerance lies between 1e-11 and 1e-9.
    // A double beside a bool is truncated, so 0.5 becomes 0 and equals false. Two floats of 1.0 do
    // not compare equal, and NaN counts as less than 1 yet not equal to itself.
    const Case cases[] = {
        {"equal within epsilon", 3, d(1.0), d(1.0 + 1e-11), VM_T_DOUBLE, VM_T_DOUBLE, 1},
        {"not within epsilon", 3, d(1.0), d(1.0 + 1e-9), VM_T_DOUBLE, VM_T_DOUBLE, 0},
        {"double and bool truncated", 3, d(0.5), b(0), VM_T_DOUBLE, VM_T_BOOL, 1},
        {"null string equals empty", 3, nullString, s(kEmpty), VM_T_STRING, VM_T_STRING, 1},
        {"strings ordered", 1, s(kAb), s(kCd), VM_T_STRING, VM_T_STRING, 1},
        {"float is unequal", 4, f, d(1.0), VM_T_FLOAT, VM_T_DOUBLE, 1},
        {"float never equal", 3, f, f, VM_T_FLOAT, VM_T_FLOAT, 0},
        {"int64 order", 6, l(5), i(4), VM_T_INT64, VM_T_INT32, 1},
        {"NaN less", 1, d(NAN), d(1), VM_T_DOUBLE, VM_T_DOUBLE, 1},
        {"NaN not equal", 3, d(NAN), d(NAN), VM_T_DOUBLE, VM_T_DOUBLE, 0},
        {"string with number", 3, s(kTwoText), d(2), VM_T_STRING, VM_T_DOUBLE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Asm a;
        c.left(a);
        c.right(a);
        // The right operand is on top and its type is named first, so the types are passed in
        // reverse of the case's order.
        a.Cmp(c.kind, c.typeR, c.typeL).Ret(VM_T_BOOL);
        Val v = Run(a);
        EXPECT_EQ(TakeError(), "");
        EXPECT_EQ(v.raw().val != 0.0 ? 1 : 0, c.expected);
    }
}

TEST_F(VMTest, ArraysCompareByIdentity) {
    RValue one = RValue_MakeReal(1);
    RValue arrayA = RValue_MakeUndefined(), arrayB = RValue_MakeUndefined();
    // Both arrays hold the same single value, so a comparison by content would call them equal;
    // the expected 0 needs identity. The second pair compares one array with itself.
    RefArray_AssignValue(&arrayA, &one, 0);
    RefArray_AssignValue(&arrayB, &one, 0);
    Variable_SetGlobal(100000, 0x80000000u, &arrayA);
    Variable_SetGlobal(100001, 0x80000000u, &arrayB);
    for (auto [left, right, expected] : {std::tuple{100000, 100001, 0}, std::tuple{100000, 100000, 1}}) {
        Asm a;
        a.PushGlobal(left).PushGlobal(right).Cmp(3, VM_T_VARIABLE, VM_T_VARIABLE).Ret(VM_T_BOOL);
        EXPECT_EQ(Run(a).raw().val != 0.0 ? 1 : 0, expected);
    }
    RValue_Release(&arrayA);
    RValue_Release(&arrayB);
}

TEST_F(VMTest, CodeThatReadsPastTheStackBaseIsRefused) {
    // Each word meets a single int32 entry. The add wants two doubles, and the int64 negation
    // wants 8 bytes where 4 lie. The branch could take the entry, but its offset 0 leads back to
    // itself, where nothing is left to test.
    const uint32_t words[] = {
        Word(VM_OP_ADD, VM_T_DOUBLE, VM_T_DOUBLE),
        Word(VM_OP_POPNULL, VM_T_VARIABLE),
        Word(VM_OP_CMP, VM_T_VARIABLE, VM_T_VARIABLE, 3 << 8),
        Word(VM_OP_DUP, VM_T_VARIABLE, 0, 0x7FFF),
        Word(VM_OP_BT),
        Word(VM_OP_NEG, VM_T_INT64),
        Word(VM_OP_POP, VM_T_NONE, VM_T_VARIABLE, 0x7F),
    };
    for (uint32_t word : words) {
        SCOPED_TRACE(word);
        Asm a;
        a.PushI(1).Raw(word);
        Run(a);
        EXPECT_TRUE(ErrorHas("bytecode refused"));
    }
}

TEST_F(VMTest, CodeThatTakesOneEntryTypeForAnotherIsRefused) {
    const int32_t record = TestBuiltin("vm_test_record_self", RecordSelf, 0);
    struct Case {
        const char* what;
        std::function<void(Asm&)> emit;
        const char* reason;
    };
    // In the join case the taken branch arrives with an empty stack and the other path with a
    // double on it. The loop reaches its top with one int32 more on each pass. An instruction must
    // see the same entries on every path to it, so both are refused.
    const Case cases[] = {
        {"a number dropped as a variable", [](Asm& a) { a.PushD(1).PopNull(VM_T_VARIABLE); }, "another type"},
        {"a number dropped as a string", [](Asm& a) { a.PushL(1).PopNull(VM_T_STRING); }, "another type"},
        {"an int32 added as a variable", [](Asm& a) { a.PushI(1).PushI(2).Op(VM_OP_ADD, VM_T_VARIABLE, VM_T_INT32); }, "another type"},
        {"a double passed as an argument", [record](Asm& a) { a.PushD(1).Call(record, 0).PopNull(VM_T_VARIABLE).PushD(1).Call(100000, 1); }, "another type"},
        {"paths that disagree", [](Asm& a) { a.PushI(1).BT("join").PushD(1).Label("join").PushI(1).PopNull(VM_T_INT32); }, "different stack entries"},
        {"a loop that pushes", [](Asm& a) { a.Label("top").PushI(1).B("top"); }, "different stack entries"},
        {"a with state taken as a value", [](Asm& a) { a.PushI(-1).PushEnv("end").Label("body").PopNull(VM_T_DOUBLE).Label("end").PopEnv("body"); }, "another type"},
        {"a PopEnv without its block", [](Asm& a) { a.PushD(0).PopEnv("x").Label("x"); }, "another type"},
        {"a delete through a scope from the stack", [](Asm& a) { a.PushI(-7).Raw(Word(VM_OP_POP, VM_T_VARIABLE, 8), 100000u | kNoIndex); }, "scope taken from the stack"},
        {"a swap that splits an entry", [](Asm& a) { a.PushD(1).PushI(2).Raw(Word(VM_OP_POP, VM_T_NONE, VM_T_INT32, 1)); }, "part of an entry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Asm a;
        a.Call(record, 0).PopNull(VM_T_VARIABLE);  // would record a visit if anything ran
        c.emit(a);
        CCode* code = Keep(a.Build());
        Visits().clear();
        Run(code);
        EXPECT_TRUE(ErrorHas("bytecode refused"));
        EXPECT_TRUE(Visits().empty());
        // The reason is checked as well, because a case refused for some other mistake would not
        // test its own rule. On failure the full refusal text is printed.
        EXPECT_NE(code->m_pVM->m_refusal.find(c.reason), std::string::npos) << code->m_pVM->m_refusal;
    }
}

TEST_F(VMTest, ManyArgumentsGetAStackOfTheirOwn) {
    // 2000 arguments (32000 bytes) do not fit the first 16384 bytes.
    std::vector<Val> args;
    for (int32_t k = 0; k < 2000; ++k) args.emplace_back(static_cast<double>(k));
    Asm a;
    // Each argument holds its own index, so 200 + 7 = 207 shows that both reads found the right
    // place in the separate stack.
    a.PushVar(-13, 200).PushVar(-13, 7).Op(VM_OP_ADD, VM_T_VARIABLE, VM_T_VARIABLE).Ret(VM_T_VARIABLE);
    Val v = Run(Keep(a.Build()), nullptr, nullptr, args);
    EXPECT_EQ(TakeError(), "");
    EXPECT_DOUBLE_EQ(v.raw().val, 200.0 + 7.0);
}

TEST_F(VMTest, LongPushRunsGrowTheStack) {
    // 3000 doubles (24000 bytes) pushed before they are summed.
    Asm a;
    for (int32_t k = 0; k < 3000; ++k) a.PushD(1.0);
    // Since all values are pushed first, they lie on the stack together, above its first 16384
    // bytes. Each addition removes one entry, so 2999 of them leave a single value, and the full
    // 3000 shows that growing kept the earlier entries.
    for (int32_t k = 0; k < 2999; ++k) a.Op(VM_OP_ADD, VM_T_DOUBLE, VM_T_DOUBLE);
    a.Ret(VM_T_DOUBLE);
    EXPECT_DOUBLE_EQ(Run(a).raw().val, 3000.0);
    EXPECT_EQ(TakeError(), "");
}
