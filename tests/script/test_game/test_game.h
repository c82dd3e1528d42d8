// A small compiled game linked into the script tests: two scripts, event and
// creation code, variable and function records, and its own frame chain.
#pragma once
#include <cstdint>

#include "script/vm/runtime_error.h"

// Built-ins the game calls; the tests register them before linking.
void TestGame_RegisterBuiltins();
// Frames the game's code saw on entry (innermost name), for the frame-chain test.
extern const char* g_TestGameLastFrameName;
// The frame-chain head the game keeps.
extern CallFrame* g_TestGameFrameHead;
// Counts of event runs.
extern int32_t g_TestGameStepRuns;
