// The misc family of built-ins: events, window, debug, alarms, variables by
// name, clipboard, dates and game speed (and the external calls when they are
// available). The wrappers live in builtins_event.cpp, builtins_variable.cpp,
// builtins_debug.cpp and builtins_misc.cpp; the logic in misc_functions.h.
#pragma once
#include <cstdint>

#include "script/value/rvalue.h"

struct CInstance;

// Registers the family in its fixed order: 96 names with external calls, 75
// without (the Steam platform or a launched game: g_RunnerSettings.noExternalCalls).
void InitMiscFunctions();

#define ZIVUZO_DECLARE_BUILTIN(name) \
    void name(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args)
// builtins_event.cpp
ZIVUZO_DECLARE_BUILTIN(F_EventInherited);
ZIVUZO_DECLARE_BUILTIN(F_EventPerform);
ZIVUZO_DECLARE_BUILTIN(F_EventUser);
ZIVUZO_DECLARE_BUILTIN(F_EventPerformObject);
// builtins_variable.cpp
ZIVUZO_DECLARE_BUILTIN(F_VariableGlobalExists);
ZIVUZO_DECLARE_BUILTIN(F_VariableGlobalGet);
ZIVUZO_DECLARE_BUILTIN(F_VariableGlobalSet);
ZIVUZO_DECLARE_BUILTIN(F_VariableInstanceExists);
ZIVUZO_DECLARE_BUILTIN(F_VariableInstanceGet);
ZIVUZO_DECLARE_BUILTIN(F_VariableInstanceSet);
ZIVUZO_DECLARE_BUILTIN(F_VariableInstanceGetNames);
// builtins_debug.cpp
ZIVUZO_DECLARE_BUILTIN(F_ShowDebugMessage);
ZIVUZO_DECLARE_BUILTIN(F_ShowDebugOverlay);
ZIVUZO_DECLARE_BUILTIN(F_DebugEvent);
ZIVUZO_DECLARE_BUILTIN(F_DebugGetCallstack);
// builtins_misc.cpp
ZIVUZO_DECLARE_BUILTIN(F_WindowHandle);
ZIVUZO_DECLARE_BUILTIN(F_WindowDevice);
ZIVUZO_DECLARE_BUILTIN(F_MiscNothing);
ZIVUZO_DECLARE_BUILTIN(F_AlarmSet);
ZIVUZO_DECLARE_BUILTIN(F_AlarmGet);
ZIVUZO_DECLARE_BUILTIN(F_GameSetSpeed);
ZIVUZO_DECLARE_BUILTIN(F_GameGetSpeed);
#undef ZIVUZO_DECLARE_BUILTIN
