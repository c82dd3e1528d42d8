// The misc family's registration table and its small built-ins: window
// pointers, alarms, game speed, and the entries that do nothing here
// (program priority, application title, clipboard).
#include "world/builtins_misc.h"

#include "platform/shell.h"

#include "gamedata/command_line.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/builtins_external.h"
#include "script/builtins_math.h"
#include "world/misc_functions.h"

// The wrappers turn script arguments into plain C++ values, pass them to the Misc_ and Mac_
// functions and store the answer, if there is one, in result. InitMiscFunctions ties the script
// names to them and to wrappers defined elsewhere, and pulls in the date and external call
// families between its own tables. In the two window wrappers the old value of result is released
// first, because the assignment after it overwrites the whole RValue.
void F_WindowHandle(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    RValue_Release(result);
    *result = RValue_MakePtr(Mac_GetMainWindow());
}

void F_WindowDevice(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    RValue_Release(result);
    *result = RValue_MakePtr(Mac_GetGLContext());
}

// The result stays as the caller prepared it.
void F_MiscNothing(RValue*, CInstance*, CInstance*, int32_t, RValue*) {}

// Works on self, the calling instance, so the script passes no instance. Both arguments go on as
// integers, without a range test at this level.
void F_AlarmSet(RValue*, CInstance* self, CInstance*, int32_t, RValue* args) {
    Misc_AlarmSet(self, ZoGetInt32(args, 0), ZoGetInt32(args, 1));
}

void F_AlarmGet(RValue* result, CInstance* self, CInstance*, int32_t, RValue* args) {
    RValue_SetReal(result, Misc_AlarmGet(self, ZoGetInt32(args, 0)));
}

// Argument 0 is read as a real, so a speed such as 59.5 keeps its fraction. Argument 1 is an
// integer of the same sort that F_GameGetSpeed reads as its argument 0.
void F_GameSetSpeed(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    Misc_GameSetSpeed(ZoGetReal(args, 0), ZoGetInt32(args, 1));
}

void F_GameGetSpeed(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetReal(result, Misc_GameGetSpeed(ZoGetInt32(args, 0)));
}

// The tables are separate so that the other families can be registered between them: events,
// external calls, middle, dates, speed. Merging two of them would change the registration order.
void InitMiscFunctions() {
    static const BuiltinRegistration events[] = {
        {"event_inherited", F_EventInherited, 0, 0},
        {"event_perform", F_EventPerform, 2, 0},
        {"event_user", F_EventUser, 1, 0},
        {"event_perform_object", F_EventPerformObject, 3, 0},
    };
    // The number after each function is its argument count: F_AlarmSet reads arguments 0 and 1 and
    // is entered with 2. Five names share F_MiscNothing, so scripts that use them still find a
    // function.
    static const BuiltinRegistration middle[] = {
        {"window_handle", F_WindowHandle, 0, 0},
        {"window_device", F_WindowDevice, 0, 0},
        {"show_debug_message", F_ShowDebugMessage, 1, 0},
        {"show_debug_overlay", F_ShowDebugOverlay, 1, 0},
        {"debug_event", F_DebugEvent, 1, 0},
        {"debug_get_callstack", F_DebugGetCallstack, 0, 0},
        {"set_program_priority", F_MiscNothing, 1, 0},
        {"set_application_title", F_MiscNothing, 1, 0},
        {"alarm_set", F_AlarmSet, 2, 0},
        {"alarm_get", F_AlarmGet, 1, 0},
        {"variable_global_exists", F_VariableGlobalExists, 1, 0},
        {"variable_global_get", F_VariableGlobalGet, 1, 0},
        {"variable_global_set", F_VariableGlobalSet, 2, 0},
        {"variable_instance_exists", F_VariableInstanceExists, 2, 0},
        {"variable_instance_get", F_VariableInstanceGet, 2, 0},
        {"variable_instance_set", F_VariableInstanceSet, 3, 0},
        {"variable_instance_get_names", F_VariableInstanceGetNames, 1, 0},
        {"clipboard_has_text", F_MiscNothing, 0, 0},
        {"clipboard_set_text", F_MiscNothing, 1, 0},
        {"clipboard_get_text", F_MiscNothing, 0, 0},
    };
    static const BuiltinRegistration speed[] = {
        {"game_set_speed", F_GameSetSpeed, 2, 1},
        {"game_get_speed", F_GameGetSpeed, 1, 1},
    };
    Function_AddTable(events, static_cast<int32_t>(sizeof events / sizeof events[0]));
    // The setting is read once, here, so it must have its final value before registration runs.
    if (!g_RunnerSettings.noExternalCalls) ExternalCall_RegisterBuiltins();
    Function_AddTable(middle, static_cast<int32_t>(sizeof middle / sizeof middle[0]));
    InitDateFunctions();
    Function_AddTable(speed, static_cast<int32_t>(sizeof speed / sizeof speed[0]));
}
