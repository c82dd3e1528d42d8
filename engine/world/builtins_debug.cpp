// Debug built-ins: messages to the debug console, the overlay switch, debug
// events and the call stack.
#include "script/vm/arguments.h"
#include "world/builtins_misc.h"
#include "world/misc_functions.h"

void F_ShowDebugMessage(RValue*, CInstance*, CInstance*, int32_t, RValue* args) { Misc_ShowDebugMessage(&args[0]); }

void F_ShowDebugOverlay(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    Misc_ShowDebugOverlay(ZoGetBool(args, 0));
}

void F_DebugEvent(RValue*, CInstance*, CInstance*, int32_t, RValue* args) { Misc_DebugEvent(ZoGetString(args, 0)); }

void F_DebugGetCallstack(RValue* result, CInstance*, CInstance*, int32_t, RValue*) { Misc_DebugGetCallstack(result); }
