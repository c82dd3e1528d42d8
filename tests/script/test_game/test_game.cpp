// The test game's code, written against the value wrapper as the compiled
// game writes it: variables by record, built-ins by name record, one frame
// per running function on the game's own frame chain.
#include "script/test_game/test_game.h"

#include "script/vm/arguments.h"
#include "world/game_api.h"
#include "world/instance.h"

CallFrame* g_TestGameFrameHead = nullptr;
const char* g_TestGameLastFrameName = nullptr;
int32_t g_TestGameStepRuns = 0;

LWL_FRAME_CHAIN_HEAD(g_TestGameFrameHead);
LWL_NAME_COUNTS(2, 3);

LWL_VAR(hp);
LWL_VAR(armour);
LWL_VAR(x);
LWL_VAR(zz_score);
LWL_VAR(name_tag);

LWL_FUNC(test_sum);
LWL_FUNC(test_twice);

namespace {

void Builtin_TestSum(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    double sum = 0;
    for (int32_t i = 0; i < argc; ++i) sum += ZoGetReal(args, i);
    RValue_SetReal(result, sum);
}

void Builtin_TestTwice(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetReal(result, 2 * ZoGetReal(args, 0));
}

// Notes the innermost frame of the game's own chain (the frame-chain test).
void NoteFrame() { g_TestGameLastFrameName = g_TestGameFrameHead != nullptr ? g_TestGameFrameHead->m_name : nullptr; }

}  // namespace

void TestGame_RegisterBuiltins() {
    Function_Add("test_sum", Builtin_TestSum, -1, 0);
    Function_Add("test_twice", Builtin_TestTwice, 1, 0);
}

// scr_total(...): test_twice(test_sum(...))
LWL_SCRIPT(scr_total) {
    NoteFrame();
    return test_twice(test_sum.apply(args));
}

// scr_self_hp(): self.hp
LWL_SCRIPT(scr_self_hp) {
    NoteFrame();
    return self[hp];
}

LWL_OBJECT_EVENT(obj_hero, Create, 0) {
    NoteFrame();
    self[hp] = 10;
    self[armour] = self[hp] * 2;
    self[x] = 5;
}

// ++g_TestGameStepRuns; other.zz_score = 1 (a write through a target)
LWL_OBJECT_EVENT(obj_hero, Step, 0) {
    NoteFrame();
    ++g_TestGameStepRuns;
    if (other != nullptr) lwl::Target(other->i_id)[zz_score] = 1;
}

LWL_INSTANCE_CREATE(rm_start, 100001) {
    NoteFrame();
    self[name_tag] = "room";
}
