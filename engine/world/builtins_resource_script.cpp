// The script resource built-ins (existence, names, running a script by index
// with arguments) and the timeline queries beside them.
#include <algorithm>

#include "gamedata/general_info.h"
#include "gamedata/scripts.h"
#include "gamedata/timelines.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/host.h"
#include "script/vm/runtime_error.h"
#include "world/builtins_resource.h"
#include "world/instance.h"

namespace builtins_resource_script_detail {

// A script receives at most this many values: the first argument names it.
constexpr int32_t kMaxArguments = 16;

void F_ScriptExists(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetReal(result, Script_Exists(ZoGetInt32(args, 0)) ? 1.0 : 0.0);
}

void F_ScriptGetName(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetString(result, Script_GetName(ZoGetInt32(args, 0)));
}

// Argument 0 is either a function object or a script index, and the rest are the values for the
// call. The early error returns leave result as the caller prepared it.
void F_ScriptExecute(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    // The function is registered with -1 arguments and checks the count itself; this must come
    // before args[0] is read.
    if (argc < 1) return Error_ShowRuntime("Trying to execute non-existing script.", false);
    // The kind is tested before pObj is read, and isFunctionObject is asked only about a pointer
    // that is not null.
    if (g_GeneralInfo.scriptObjects && args[0].Kind() == VALUE_OBJECT && args[0].pObj != nullptr &&
        g_ScriptHost.isFunctionObject(args[0].pObj)) {
        // On this path the values are passed in place, without copies and without the limit of
        // kMaxArguments.
        g_ScriptHost.callIfCallable(self, result, &args[0], argc - 1, args + 1);
        return;
    }
    const int32_t script = ZoGetInt32(args, 0);
    if (!Script_Exists(script)) return Error_ShowRuntime("Trying to execute non-existing script.", false);
    // The script consumes its argument values: it gets copies.
    RValue copies[kMaxArguments - 1];
    // One of the 16 is the script itself, which leaves 15 values, the size of copies. With argc 20
    // the count is 16 - 1 = 15 and the last four values are dropped; with argc 1 it is 0 and the
    // script gets a null pointer instead of the array.
    const int32_t count = std::max(0, std::min(argc, kMaxArguments) - 1);
    for (int32_t i = 0; i < count; ++i) copies[i].CopyFrom(args[i + 1]);
    // The script answers into a local value, so result keeps its old content until the call is
    // over.
    RValue answer = RValue_MakeUndefined();
    const bool ok = Script_Execute(script, self, other, count, &answer, count > 0 ? copies : nullptr);
    if (!ok) {
        // A failed script may have left its message in g_Error.last; the fixed text stands in when
        // there is no string. The function then carries on, so result receives answer after a
        // failure too.
        const char* text = RValue_GetString(&g_Error.last);
        Error_ShowRuntime(text != nullptr ? text : "Trying to execute non-existing script.", false);
    }
    RValue_Release(result);
    *result = answer;
}

void F_TimelineExists(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetReal(result, TimeLine_Exists(ZoGetInt32(args, 0)) ? 1.0 : 0.0);
}

void F_TimelineGetName(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetString(result, TimeLine_GetName(ZoGetInt32(args, 0)));
}

// script_execute has -1 as its count because it takes a varying number of arguments. timeline_name
// is a second name for timeline_get_name.
const BuiltinRegistration kTable[] = {
    {"script_exists", F_ScriptExists, 1, 0},
    {"script_get_name", F_ScriptGetName, 1, 0},
    {"script_execute", F_ScriptExecute, -1, 0},
    {"timeline_exists", F_TimelineExists, 1, 0},
    {"timeline_get_name", F_TimelineGetName, 1, 0},
    {"timeline_name", F_TimelineGetName, 1, 0},
};

}  // namespace builtins_resource_script_detail

void InitScriptResourceFunctions() {
    using namespace builtins_resource_script_detail;
    Function_AddTable(kTable, static_cast<int32_t>(sizeof(kTable) / sizeof(kTable[0])));
}
