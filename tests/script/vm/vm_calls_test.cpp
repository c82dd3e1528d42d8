// Calls of built-ins and scripts, nested calls that grow the stack, returns,
// branches and `with` blocks.
#include <algorithm>

#include "script/vm/script_arguments.h"
#include "world/object_kinds.h"
#include "world/with_iteration.h"
#include "script/vm/vm_test_support.h"

using namespace vm_test;

namespace {

// Script 0: f(n) = n <= 0 ? 0 : n + f(n - 1).
CCode* SumDown() {
    // Cmp names the type of its right operand first: the 0 on top is a double, n below it a
    // variable. BF jumps when n <= 0 is false, so f(0) falls through and answers 0.
    Asm a;
    a.PushVar(-13, 0).PushD(0).Cmp(2, VM_T_DOUBLE, VM_T_VARIABLE).BF("recurse");
    a.PushD(0).Conv(VM_T_DOUBLE, VM_T_VARIABLE).Ret(VM_T_VARIABLE);
    a.Label("recurse");
    a.PushVar(-13, 0).PushD(1).Op(VM_OP_SUB, VM_T_DOUBLE, VM_T_VARIABLE);
    // Id 100000 is the first entry of Scripts(), so this script must be pushed there first for the
    // recursion to reach itself. For n = 3 the returns build up 0, 1, 3 and then 6.
    a.Call(100000, 1);
    a.PushVar(-13, 0).Op(VM_OP_ADD, VM_T_VARIABLE, VM_T_VARIABLE).Ret(VM_T_VARIABLE);
    return a.Build("scr_sum_down");
}

}  // namespace

TEST_F(VMTest, BuiltinCallsReplaceTheirArgumentsWithTheResult) {
    const int32_t seven = TestBuiltin("vm_test_seven", Seven, 0);
    const int32_t minus = TestBuiltin("vm_test_minus", AddTwo, 2);
    // No arguments: the result is a new entry on top of the 1 below it.
    Asm a;
    a.PushD(1).Call(seven, 0).Op(VM_OP_ADD, VM_T_VARIABLE, VM_T_DOUBLE).Ret(VM_T_VARIABLE);
    EXPECT_DOUBLE_EQ(Run(a).raw().val, 8.0);
    // Two arguments: argument 0 is the one nearest the top.
    Asm b;
    // 3 is pushed first and becomes argument 1, while 10 is argument 0. The expected 7 is 10 - 3;
    // the reversed order would give -7.
    b.PushD(3).Conv(VM_T_DOUBLE, VM_T_VARIABLE).PushD(10).Conv(VM_T_DOUBLE, VM_T_VARIABLE).Call(minus, 2).Ret(VM_T_VARIABLE);
    EXPECT_DOUBLE_EQ(Run(b).raw().val, 7.0);
    EXPECT_EQ(TakeError(), "");
}

TEST_F(VMTest, NestedScriptCallsGrowTheStackPastItsFirstBlock) {
    Scripts().push_back(SumDown());
    // 1000 nested calls need far more than 16 KB of stack.
    Asm a;
    // The sum of 1 to 1000 is 1000 * 1001 / 2 = 500500. Each level adds its own n after the inner
    // call returns, so arguments lost while the stack grew would spoil the total.
    a.PushD(1000).Conv(VM_T_DOUBLE, VM_T_VARIABLE).Call(100000, 1).Ret(VM_T_VARIABLE);
    Val v = Run(a);
    EXPECT_EQ(TakeError(), "");
    EXPECT_DOUBLE_EQ(v.raw().val, 500500.0);
    // script_execute with argument 0 naming the script: the result replaces all entries.
    Asm b;
    // 99 is a marker below the call. 3 becomes argument 1 and 0 argument 0, so script 0 runs with
    // n = 3 and gives 6. The addition meets 99 only if both arguments were removed.
    b.PushD(99).PushD(3).Conv(VM_T_DOUBLE, VM_T_VARIABLE).PushD(0).Conv(VM_T_DOUBLE, VM_T_VARIABLE);
    b.Call(FUNCTION_ID_SCRIPT_EXECUTE, 2).Op(VM_OP_ADD, VM_T_VARIABLE, VM_T_DOUBLE).Ret(VM_T_VARIABLE);
    EXPECT_DOUBLE_EQ(Run(b).raw().val, 99.0 + 6.0);
    EXPECT_EQ(TakeError(), "");
}

TEST_F(VMTest, EndlessRecursionStopsAtTheStackLimit) {
    Asm s;
    s.Call(100000, 0).Ret(VM_T_VARIABLE);
    Scripts().push_back(s.Build("scr_forever"));
    Asm a;
    a.Call(100000, 0).Ret(VM_T_VARIABLE);
    Run(a);
    EXPECT_TRUE(ErrorHas("Stack overflow"));
}

TEST_F(VMTest, CallsWithoutAValueReturnZero) {
    Asm exits;
    exits.PushD(5).PopNull(VM_T_DOUBLE).Exit();
    Asm ends;
    ends.PushD(5).PopNull(VM_T_DOUBLE);
    Scripts().push_back(exits.Build("scr_exit"));
    Scripts().push_back(ends.Build("scr_end"));
    Scripts().push_back(nullptr);  // exists only as compiled code
    for (int32_t script : {100000, 100001, 100002}) {
        SCOPED_TRACE(script);
        Asm a;
        // The 4 makes a missing result visible: the addition needs a variable on top of it and
        // gives 4 + 0 = 4 only if the call pushed a zero.
        a.PushD(4).Call(script, 0).Op(VM_OP_ADD, VM_T_VARIABLE, VM_T_DOUBLE).Ret(VM_T_VARIABLE);
        EXPECT_DOUBLE_EQ(Run(a).raw().val, 4.0);
        EXPECT_EQ(TakeError(), "");
    }
    Asm missing;
    missing.Call(100050, 0).Ret(VM_T_VARIABLE);
    Run(missing);
    EXPECT_TRUE(ErrorHas("call to non-existent script"));
    // Ret at depth 0 ends the invocation with its value on top.
    Asm early;
    early.PushD(1).Ret(VM_T_DOUBLE).PushD(2).Ret(VM_T_DOUBLE);
    EXPECT_DOUBLE_EQ(Run(early).raw().val, 1.0);
    // Code that leaves nothing leaves the result as it was.
    Asm nothing;
    nothing.PushD(1).PopNull(VM_T_DOUBLE);
    // The 42 is set beforehand so that an untouched result can be told from one overwritten with a
    // default. VM::Exec is called directly to pass this value in.
    Val result(42.0);
    VM::Exec(Keep(nothing.Build()), nullptr, nullptr, &result, nullptr, 0, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(result.raw().val, 42.0);
}

TEST_F(VMTest, BranchesRunALoop) {
    // sum = 0; i = 10; while (i > 0) { sum += i; i -= 1 } -> 55
    constexpr int32_t kSum = 100000, kI = 100001;
    Asm a;
    a.PushD(0).Conv(VM_T_DOUBLE, VM_T_VARIABLE).PopVar(-7, kSum);
    a.PushD(10).Conv(VM_T_DOUBLE, VM_T_VARIABLE).PopVar(-7, kI);
    a.Label("test");
    // Comparison kind 6 is greater-than, with i on the left and 0 on the right. BF leaves once i
    // reaches 0, so sum goes 10, 19, 27 and on to 55.
    a.PushLocal(kI).PushD(0).Cmp(6, VM_T_DOUBLE, VM_T_VARIABLE).BF("done");
    a.PushLocal(kSum).PushLocal(kI).Op(VM_OP_ADD, VM_T_VARIABLE, VM_T_VARIABLE).PopVar(-7, kSum);
    a.PushLocal(kI).PushD(1).Op(VM_OP_SUB, VM_T_DOUBLE, VM_T_VARIABLE).PopVar(-7, kI);
    a.B("test");
    a.Label("done");
    a.PushLocal(kSum).Ret(VM_T_VARIABLE);
    EXPECT_DOUBLE_EQ(Run(a).raw().val, 55.0);
    EXPECT_EQ(TakeError(), "");
}

class VMWithTest : public VMTest {
protected:
    // Runs `with (target) record_self()`; answers the ids visited.
    std::vector<int32_t> RunWith(int32_t target, CInstance* self, CInstance* other) {
        const int32_t record = TestBuiltin("vm_test_record_self", RecordSelf, 0);
        Visits().clear();
        Asm a;
        // PushEnv goes to the PopEnv at end when the target has no instances; otherwise PopEnv
        // returns to body for the next one. The body drops the call's result because each pass
        // must meet the same stack entries.
        a.PushInt(target).PushEnv("end");
        a.Label("body").Call(record, 0).PopNull(VM_T_VARIABLE);
        a.Label("end").PopEnv("body");
        // After the block self and other are back: answer self's id.
        a.PushBuiltin(kId).Ret(VM_T_VARIABLE);
        Val after = Run(Keep(a.Build()), self, other);
        // self must not be null. The id read after the block is compared with it, so each use of
        // this helper also checks that self was restored.
        EXPECT_DOUBLE_EQ(after.raw().val, self->i_id);
        return Visits();
    }
    // Gives the ids in the order the collection reports them, so tests need not assume that order.
    // The buffer takes at most 8 instances.
    std::vector<int32_t> Collected(int32_t kind) {
        CInstance* out[8];
        const int32_t n = Instance_CollectObjectKind(kind, out, 8);
        std::vector<int32_t> ids;
        for (int32_t k = 0; k < n; ++k) ids.push_back(out[k]->i_id);
        return ids;
    }
};

TEST_F(VMWithTest, OneAndTwoInstancesRunInCollectionOrderThreeFromTheLast) {
    Object_Define(1, "obj_one", -1);
    Object_Define(2, "obj_two", -1);
    Object_Define(3, "obj_three", -1);
    Object_Define(4, "obj_none", -1);
    CInstance* self = Spawn(100001, 1);
    CInstance* other = Spawn(100010, 4);
    other->i_deactivated() = 1;
    Spawn(100002, 2);
    Spawn(100003, 2);
    Spawn(100004, 3);
    Spawn(100005, 3);
    Spawn(100006, 3);
    EXPECT_EQ(RunWith(1, self, other), std::vector<int32_t>{100001});
    EXPECT_EQ(RunWith(2, self, other), Collected(2));
    std::vector<int32_t> three = Collected(3);
    // With three instances the block walks the collected list from its end: a, b, c is visited as
    // c, b, a. One and two instances keep the collected order.
    std::reverse(three.begin(), three.end());
    EXPECT_EQ(RunWith(3, self, other), three);
    EXPECT_EQ(RunWith(4, self, other), std::vector<int32_t>{});      // only a deactivated instance
    EXPECT_EQ(RunWith(-4, self, other), std::vector<int32_t>{});     // noone
    EXPECT_EQ(RunWith(100005, self, other), std::vector<int32_t>{100005});
    EXPECT_EQ(RunWith(-1, self, other), std::vector<int32_t>{100001});
    EXPECT_EQ(TakeError(), "");
}

TEST_F(VMWithTest, OtherSwapsSelfAndOtherInsideTheBody) {
    CInstance* self = Spawn(100001, -1);
    CInstance* other = Spawn(100002, -1);
    EXPECT_EQ(RunWith(-2, self, other), std::vector<int32_t>{100002});
    EXPECT_EQ(TakeError(), "");
}

TEST_F(VMWithTest, LocalAndGlobalTargetsAreRefused) {
    CInstance* self = Spawn(100001, -1);
    for (auto [target, message] : {std::pair{-7, "Cannot use local in with statement"}, std::pair{-5, "Cannot use global in with statement"}}) {
        Asm a;
        a.PushInt(target).PushEnv("end").Label("body").Label("end").PopEnv("body");
        Run(Keep(a.Build()), self);
        EXPECT_TRUE(ErrorHas(message));
    }
    // A PopEnv without its PushEnv is refused before the code runs.
    Asm lone;
    // Two doubles lie where PopEnv expects the state of an open block, and the entry types alone
    // reveal this, without running the code.
    lone.PushD(0).PushD(0).PopEnv("x").Label("x");
    Run(Keep(lone.Build()), self);
    EXPECT_TRUE(ErrorHas("bytecode refused"));
}

TEST_F(VMWithTest, BreakingOutOfAnArrayBlockRestoresSelf) {
    Object_Define(3, "obj_three", -1);
    CInstance* self = Spawn(100001, -1);
    Spawn(100004, 3);
    Spawn(100005, 3);
    Spawn(100006, 3);
    Asm a;
    a.PushInt(3).PushEnv("end");
    // The type byte 0xF0 marks a PopEnv that leaves the block early, passed here as its halves 0
    // and 15. It ends the iteration and restores self; B then skips the normal PopEnv, whose block
    // is already closed.
    a.Label("body").Raw(Word(VM_OP_POPENV, 0xF0 & 0xF, 0xF0 >> 4)).B("after");
    a.Label("end").PopEnv("body");
    a.Label("after").PushBuiltin(kId).Ret(VM_T_VARIABLE);
    EXPECT_DOUBLE_EQ(Run(Keep(a.Build()), self).raw().val, 100001.0);
    EXPECT_EQ(TakeError(), "");
}

TEST_F(VMTest, CodeWithoutACompiledFunctionRunsThroughCodeExecute) {
    CInstance* self = Spawn(100001, -1);
    Asm a;
    a.PushD(2.5).PopVar(-1, 100004, VM_T_DOUBLE).PushD(6).Ret(VM_T_DOUBLE);
    CCode* code = Keep(a.Build());
    Val result;
    EXPECT_TRUE(Code_Execute(self, self, code, &result));
    EXPECT_DOUBLE_EQ(result.raw().val, 6.0);
    Val stored;
    EXPECT_TRUE(Variable_GetValue(self, 100004, 0x80000000u, &stored));
    EXPECT_DOUBLE_EQ(stored.raw().val, 2.5);
    EXPECT_EQ(TakeError(), "");
}

TEST_F(VMWithTest, CallsInsideAWithBodyKeepTheBlock) {
    Object_Define(3, "obj_three", -1);
    CInstance* self = Spawn(100001, -1);
    Spawn(100004, 3);
    Spawn(100005, 3);
    Spawn(100006, 3);
    const int32_t record = TestBuiltin("vm_test_record_self", RecordSelf, 0);
    // Script 0 records its self: the body's instance.
    Asm s;
    s.Call(record, 0).Ret(VM_T_VARIABLE);
    Scripts().push_back(s.Build("scr_record"));
    Asm a;
    a.PushInt(3).PushEnv("end");
    a.Label("body").Call(100000, 0).PopNull(VM_T_VARIABLE);
    a.Label("end").PopEnv("body");
    a.PushBuiltin(kId).Ret(VM_T_VARIABLE);
    Visits().clear();
    // Getting 100001 after three iterations shows that the script calls left the block's state on
    // the stack intact, so self could be restored from it.
    EXPECT_DOUBLE_EQ(Run(Keep(a.Build()), self).raw().val, 100001.0);
    std::vector<int32_t> three = Collected(3);
    std::reverse(three.begin(), three.end());
    EXPECT_EQ(Visits(), three);
    EXPECT_EQ(TakeError(), "");
}

namespace {

RValue g_function;   // the function value the code calls
int32_t g_argumentsObjectCount = -1;

void FunctionValue(RValue* result, CInstance*, CInstance*, int32_t, RValue*) { *result = g_function; }
void Undefined(RValue* result, CInstance*, CInstance*, int32_t, RValue*) { *result = RValue_MakeUndefined(); }
void ArgumentCount(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    RValue_SetReal(result, g_ArgumentCount);
}
void ArgumentOne(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    // The count is tested before the list is read. A missing argument 1 gives -1, as does one that
    // is not a real.
    RValue_SetReal(result, g_ArgumentCount > 1 && g_ArgumentList[1].Kind() == VALUE_REAL ? g_ArgumentList[1].val : -1);
}
// 1 without a locals object, 2 with one the call owns, 3 with one it keeps.
void LocalsState(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    const VMExec* f = g_pCurrentExec;
    RValue_SetReal(result, f->m_pLocals == nullptr ? 1 : f->m_localsOwnedByCaller == 0 ? 2 : 3);
}

class VMCallByValue : public VMTest {
protected:
    void SetUp() override {
        VMTest::SetUp();
        g_argumentsObjectCount = -1;
        g_VMHost.scriptOfFunction = [](CScript*, CCode** code, const char** name) {
            *code = s_code;
            *name = "scr_function";
            return true;
        };
        g_VMObjectHooks.createArgumentsObject = [](ZoObjectBase*, int32_t argc, RValue*) -> ZoObjectBase* {
            g_argumentsObjectCount = argc;
            return nullptr;
        };
        RValue_NewScriptRef(&g_function);
        // The pointer holds the fixture's own address, which is no CScript, so nothing may read
        // through it; the hook above ignores that parameter.
        Function()->m_pScript = reinterpret_cast<CScript*>(this);
    }
    void TearDown() override {
        // Bind adds its objects to m_objects even when a later Bind replaces them, so this list
        // covers them all. The function object is not in it and is freed separately.
        for (ZoObjectBase* o : m_objects) FreeObject(o);
        FreeObject(g_function.pObj);
        ZoObjectBase_PurgeFreeList();
        VMObjectHooks_Reset();
        s_code = nullptr;
        VMTest::TearDown();
    }
    static CScriptRef* Function() { return static_cast<CScriptRef*>(g_function.pObj); }
    // The function's body: a call of one built-in, whose answer it returns.
    void Body(const char* builtin, TBuiltinFunction fn, int32_t flags) {
        Asm s;
        s.Call(TestBuiltin(builtin, fn, 0), 0).Ret(VM_T_VARIABLE);
        s_code = Keep(s.Build("scr_function"));
        s_code->m_argumentFlags = flags;
    }
    // Calls the function value with the explicit arguments (argument 0 first).
    double CallWith(std::vector<double> explicitArgs) {
        Asm a;
        // Pushed from last to first so that argument 0 ends nearest the top: {5, 6} pushes 6, then
        // 5. The this entry and the function follow.
        for (auto it = explicitArgs.rbegin(); it != explicitArgs.rend(); ++it) a.PushD(*it).Conv(VM_T_DOUBLE, VM_T_VARIABLE);
        a.Call(TestBuiltin("vm_test_undefined", Undefined, 0), 0);
        a.Call(TestBuiltin("vm_test_function", FunctionValue, 0), 0);
        // A call with the variable type has no operand: it takes the function from the top of the
        // stack. The low 16 bits count the explicit arguments, without this and the function.
        a.Raw(vm_test::Word(VM_OP_CALL, VM_T_VARIABLE, 0, static_cast<uint16_t>(explicitArgs.size())));
        a.Ret(VM_T_VARIABLE);
        return Run(a).raw().val;
    }
    // Binds this and the arguments, as a bound function holds them.
    void Bind(std::vector<double> values) {
        RValue self, holder;
        RValue_NewObject(&self);
        RValue_NewObject(&holder);
        auto* store = new ZoObjectBase(static_cast<uint32_t>(values.size()), VALUE_UNSET);
        for (size_t i = 0; i < values.size(); ++i) *store->SlotCell(static_cast<int32_t>(i)) = RValue_MakeReal(values[i]);
        // The bound values are reached in two steps: the function's [[BoundArgs]] slot names the
        // holder, whose slot 1 names the store with value i in cell i. The bound this is kept in
        // m_boundSelf and is not counted as an argument.
        RValue* slot = holder.pObj->FindOrAllocSlot(1);
        slot->kind = VALUE_OBJECT;
        slot->pObj = store;
        RValue* bound = Function()->FindOrAllocSlotByName("[[BoundArgs]]");
        bound->kind = VALUE_OBJECT;
        bound->pObj = holder.pObj;
        Function()->m_boundSelf = self;
        m_objects.insert(m_objects.end(), {self.pObj, holder.pObj, store});
    }
    // Static because the scriptOfFunction lambda captures nothing and could not reach a member of
    // one fixture object.
    static inline CCode* s_code = nullptr;
    std::vector<ZoObjectBase*> m_objects;
};

}  // namespace

TEST_F(VMCallByValue, BoundArgumentsComeFirstThenTheExplicitOnes) {
    Body("vm_test_argument_one", ArgumentOne, 0);
    Bind({7.0});
    EXPECT_DOUBLE_EQ(CallWith({5.0}), 5.0) << "argument 1 is the explicit one";
    Body("vm_test_argument_count", ArgumentCount, 0);
    EXPECT_DOUBLE_EQ(CallWith({5.0}), 2.0);
    Bind({1.0, 2.0, 3.0});   // more than the callee and this entries hold
    // 3 bound and 2 explicit arguments make 5. The function and this entries free room for two
    // bound values, so the third needs one entry more.
    EXPECT_DOUBLE_EQ(CallWith({5.0, 6.0}), 5.0);
    EXPECT_EQ(TakeError(), "");
}

TEST_F(VMCallByValue, ArgumentsArePaddedToTheDeclaredLength) {
    Body("vm_test_argument_count", ArgumentCount, CODE_ARGUMENT_FLAG_ARGUMENTS);
    // The length property is the declared parameter count: one argument is passed, so two more are
    // added.
    Function()->AddReal("length", 3, 0);
    EXPECT_DOUBLE_EQ(CallWith({5.0}), 3.0);
    EXPECT_EQ(g_argumentsObjectCount, 3) << "the arguments object sees the padded list";
    // A hostile length does not size the stack without bound.
    Function()->AddReal("length", 1e12, 0);
    // Only a lower bound is checked, so the exact limit on padding is not fixed here. The full
    // length would take 16 terabytes at 16 bytes an entry.
    EXPECT_GE(CallWith({}), 1.0);
    EXPECT_EQ(TakeError(), "");
}

TEST_F(VMCallByValue, LocalsFlagsChooseTheLocalsObject) {
    const struct {
        int32_t flags;
        double state;
    } cases[] = {{0, 2}, {CODE_ARGUMENT_FLAG_NO_LOCALS, 1}, {CODE_ARGUMENT_FLAG_KEEP_LOCALS, 3}};
    for (const auto& c : cases) {
        Body("vm_test_locals_state", LocalsState, c.flags);
        EXPECT_DOUBLE_EQ(CallWith({}), c.state) << c.flags;
    }
    EXPECT_EQ(TakeError(), "");
}
