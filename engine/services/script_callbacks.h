// Script calls asked for by platform code on other threads, run on the main
// thread in the next asynchronous phase of the game step.
#pragma once
#include <cstdint>

#include "script/value/rvalue.h"

// Queues one call of script `script` with argc arguments; callable from any
// thread. A string argument with text travels as a copy of its text; any
// other argument as a real holding the 64 bits of its payload.
void Zoko_QueueScriptCallback(int32_t script, int32_t argc, const RValue* args);
// Runs every queued call (no self, no other). A failing script reports its
// error and the queue goes on; a queued first value that is negative or not
// a number is dropped alone.
void Zoko_ProcessScriptCallbacks();
// Values waiting in the queue.
int32_t Zoko_ScriptCallbackQueueSize();
// Drops everything queued (tests).
void Zoko_ClearScriptCallbacks();
