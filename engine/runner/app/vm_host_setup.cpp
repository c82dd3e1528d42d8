// Gives the bytecode interpreter what it needs from the layers above the
// script layer: the game data's string table, local-variable count and
// scripts, the world's instances, the debugger link and the "-trace" switch;
// then starts the interpreter.
#include "runner/app/vm_host_setup.h"

#include "gamedata/code_linking.h"
#include "gamedata/command_line.h"
#include "gamedata/game_file.h"
#include "gamedata/scripts.h"
#include "net/debug_commands.h"
#include "objectlib/js_call.h"
#include "script/extension_calls.h"
#include "script/vm/host.h"
#include "script/vm/vm_exec.h"
#include "script/vm/vm_host.h"
#include "world/vm_world_host.h"

namespace vm_host_setup_detail {

// Negative indices must be caught before the cast, which would turn -1 into 4294967295.
const char* StringAt(int32_t index) {
    return index < 0 ? nullptr : GameData_StringByIndex(static_cast<uint32_t>(index));
}
int32_t StringCount() { return static_cast<int32_t>(g_GameData.stringCount); }
int32_t LocalCount() { return static_cast<int32_t>(g_VariableCounts.locals); }

// Both outputs are written on every call, null when there is no such script. The result says
// whether the script exists, not whether it has code, so callers must look at the code pointer
// separately.
bool FindScript(int32_t index, CCode** code, const char** name) {
    CScript* script = Script_Get(index);
    *code = script != nullptr ? script->GetCode() : nullptr;
    *name = script != nullptr ? script->m_pName : nullptr;
    return script != nullptr;
}

// Same contract as FindScript, for a caller that already holds the script pointer, which may be
// null.
bool ScriptOfFunction(CScript* script, CCode** code, const char** name) {
    *code = script != nullptr ? script->GetCode() : nullptr;
    *name = script != nullptr ? script->m_pName : nullptr;
    return script != nullptr;
}

// The interpreter counts extension functions from 0, while the call by id expects them offset by
// 500000: index 3 is called as 500003.
bool CallExtension(int32_t index, int32_t argc, RValue* args, RValue* result) {
    return Extension_CallById(index + 500000, argc, args, result);
}

// The link is reached through g_ScriptHost at each call, not copied at install time, so its
// entries must be set before the interpreter first asks.
bool DebuggerConnected() { return g_ScriptHost.debugIsConnected(); }
void PollWhilePaused() { g_ScriptHost.debugPollWhilePaused(); }

// The script-object library builds a call's arguments object.
ZoObjectBase* ArgumentsObject(ZoObjectBase* function, int32_t argc, RValue* args) {
    // Starting from undefined means that a library call which stores no object gives null here,
    // not a stray pointer.
    RValue out = RValue_MakeUndefined();
    JS_CreateArgumentsObject(&out, function, argc, args, false);
    return out.Kind() == VALUE_OBJECT ? out.pObj : nullptr;
}

}  // namespace vm_host_setup_detail

void Runner_InstallVMHost() {
    using namespace vm_host_setup_detail;
    g_VMHost.stringAt = StringAt;
    g_VMHost.stringCount = StringCount;
    g_VMHost.localCount = LocalCount;
    g_VMHost.findScript = FindScript;
    g_VMHost.scriptOfFunction = ScriptOfFunction;
    // Both debugger questions get the same answer: active means no more than connected.
    g_VMHost.debuggerActive = DebuggerConnected;
    g_VMHost.debuggerConnected = DebuggerConnected;
    g_VMHost.pollWhilePaused = PollWhilePaused;
    g_VMHost.evaluateCondition = Debug_EvaluateExpressions;
    g_VMHost.callExtension = CallExtension;
    g_VMObjectHooks.createArgumentsObject = ArgumentsObject;
    World_InstallVMHost();
    g_VMTrace = g_RunnerSettings.traceCalls;
    // Comes last, so that the interpreter starts with its hooks, the world's part and the trace
    // switch already in place.
    VM_Init();
}
