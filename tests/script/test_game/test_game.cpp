// The test game's code, written as the compiled game writes it: variables by
// record id, built-ins by record index, one frame per running function.
#include "script/test_game/test_game.h"

#include "world/instance.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/compiled_game.h"
#include "script/value/ref_array.h"
#include "script/vm/runtime_error.h"
#include "world/variable_access.h"

CallFrame* g_TestGameFrameHead = nullptr;
const char* g_TestGameLastFrameName = nullptr;
int32_t g_TestGameStepRuns = 0;

LWL_FRAME_CHAIN_HEAD(g_TestGameFrameHead);
LWL_NAME_COUNTS(2, 3);

LWL_VARIABLE(hp);
LWL_VARIABLE(armour);
LWL_VARIABLE(x);
LWL_VARIABLE(zz_score);
LWL_VARIABLE(name_tag);

LWL_FUNCTION(test_sum);
LWL_FUNCTION(test_twice);

namespace {

void Builtin_TestSum(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    double sum = 0;
    for (int32_t i = 0; i < argc; ++i) sum += ZoGetReal(args, i);
    RValue_SetReal(result, sum);
}

void Builtin_TestTwice(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetReal(result, 2 * ZoGetReal(args, 0));
}

// Enters a frame the way compiled functions do and notes its name.
struct Frame {
    CallFrame frame;
    explicit Frame(const char* name) {
        frame.m_prev = g_TestGameFrameHead;
        frame.m_name = name;
        frame.m_line = 0;
        g_TestGameFrameHead = &frame;
        g_TestGameLastFrameName = g_ppCallFrameHead != nullptr && *g_ppCallFrameHead ? (*g_ppCallFrameHead)->m_name : nullptr;
    }
    ~Frame() { g_TestGameFrameHead = frame.m_prev; }
};

}  // namespace

void TestGame_RegisterBuiltins() {
    Function_Add("test_sum", Builtin_TestSum, -1, 0);
    Function_Add("test_twice", Builtin_TestTwice, 1, 0);
}

// scr_total(a, b): test_twice(test_sum(a, b))
LWL_SCRIPT(scr_total) {
    Frame f("lwl_Script_scr_total");
    RValue sum = RValue_MakeUndefined();
    Function_CallByIndex(self, other, &sum, argc, lwl_fn_test_sum.index, args);
    RValue* twiceArgs[1] = {&sum};
    Function_CallByIndex(self, other, result, 1, lwl_fn_test_twice.index, twiceArgs);
    RValue_Release(&sum);
    return result;
}

// scr_self_hp(): self.hp
LWL_SCRIPT(scr_self_hp) {
    Frame f("lwl_Script_scr_self_hp");
    (void)other;
    (void)argc;
    (void)args;
    RValue_Release(result);
    Variable_GetValue(self, lwl_var_hp.id, 0x80000000u, result);
    return result;
}

// Create: hp = 10; armour = hp * 2; x = 5
LWL_EVENT(lwl_Object_obj_hero_Create_0) {
    Frame f("lwl_Object_obj_hero_Create_0");
    (void)other;
    RValue v = RValue_MakeReal(10);
    Variable_SetValue(self, lwl_var_hp.id, 0x80000000u, &v);
    RValue hp = RValue_MakeUndefined();
    Variable_GetValue(self, lwl_var_hp.id, 0x80000000u, &hp);
    RValue armour = RValue_MakeReal(hp.val * 2);
    Variable_SetValue(self, lwl_var_armour.id, 0x80000000u, &armour);
    RValue x = RValue_MakeReal(5);
    Variable_SetValue(self, lwl_var_x.id, 0x80000000u, &x);
    RValue_Release(&hp);
}

// Step: ++g_TestGameStepRuns; other.zz_score = 1 (a write through a target)
LWL_EVENT(lwl_Object_obj_hero_Step_0) {
    Frame f("lwl_Object_obj_hero_Step_0");
    (void)self;
    ++g_TestGameStepRuns;
    if (other != nullptr) {
        RValue one = RValue_MakeReal(1);
        Variable_SetValueOnTarget(other->i_id, lwl_var_zz_score.id, 0x80000000u, &one);
    }
}

// Room creation code: name_tag = "room"
LWL_EVENT(lwl_RoomCC_rm_start_100001_Create) {
    Frame f("lwl_RoomCC_rm_start_100001_Create");
    (void)other;
    RValue s = RValue_MakeUndefined();
    RValue_SetString(&s, "room");
    Variable_SetValue(self, lwl_var_name_tag.id, 0x80000000u, &s);
    RValue_Release(&s);
}
