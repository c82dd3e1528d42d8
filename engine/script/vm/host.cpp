// The host table's do-nothing defaults and the game-end state it carries.
#include "script/vm/host.h"

#include <cstdio>

#include "script/vm/runtime_error.h"

int32_t New_Room = -1;
bool GameChangeFlag = false;

// Only records the request; nothing is stopped or freed here.
void Game_End() { New_Room = -100; }

namespace host_detail {

int32_t FindNothing(const char*) { return -1; }
CScript* NoScript(int32_t) { return nullptr; }
int32_t NoCodeIndex(const CScript*) { return -1; }
TCompiledScriptFunction NoCompiledFunction(const CScript*) { return nullptr; }
int32_t UnknownArgCount(int32_t) { return -100; }
bool NoExtensionCall(int32_t, int32_t, RValue*, RValue*) { return false; }
const char* Undefined(int32_t) { return "<undefined>"; }
void Nothing() {}
bool No() { return false; }
bool Yes() { return true; }
void IgnoreText(const char*) {}
// Without a window the text goes to standard error, as the system log would get it.
void ErrorToStandardError(const ErrorMessageRecord* message) {
    // A missing record or text prints nothing.
    if (message != nullptr && message->m_text != nullptr) {
        std::fputs(message->m_text, stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
    }
}
bool NotAFunction(const ZoObjectBase*) { return false; }
bool NotCallable(const RValue*) { return false; }
// Overwrites out without releasing it, so a value that out still owned would not be freed.
void NoProperty(ZoObjectBase*, RValue* out, const char*) {
    out->v64 = 0;
    out->flags = 0;
    out->kind = VALUE_UNSET;
}
void NoTag(int32_t, const char*) {}
// Leaves the result untouched, so callers must set it beforehand, as CallAccessorGet does.
int32_t NoCall(ZoObjectBase*, RValue*, const RValue*, int32_t, RValue*) { return 1; }
int32_t NoPrimitive(RValue*, const RValue*, int32_t) { return 1; }

ScriptHost Defaults() {
    // Starts with every pointer null, so an entry added to ScriptHost also needs a default below.
    ScriptHost h{};
    h.scriptFind = FindNothing;
    h.scriptGet = NoScript;
    h.scriptCodeIndex = NoCodeIndex;
    h.scriptCompiledFunction = NoCompiledFunction;
    h.extensionFind = FindNothing;
    h.extensionArgCount = UnknownArgCount;
    h.extensionCall = NoExtensionCall;
    h.objectName = Undefined;
    h.timelineName = Undefined;
    // Covers every asset kind, including kinds added to the enum later.
    for (auto& find : h.assetFind) find = FindNothing;
    h.onGameEnded = Nothing;
    h.beforeMessageBox = Nothing;
    h.clearInput = Nothing;
    h.showErrorWindow = ErrorToStandardError;
    h.debugIsConnected = No;
    h.debugPollWhilePaused = Yes;
    h.debugSetPendingMessage = IgnoreText;
    h.debugModalBegin = Nothing;
    h.debugModalEnd = Nothing;
    h.debugEventTag = NoTag;
    h.isFunctionObject = NotAFunction;
    h.isCallable = NotCallable;
    h.getProperty = NoProperty;
    h.callIfCallable = NoCall;
    h.toPrimitive = NoPrimitive;
    return h;
}

}  // namespace host_detail

ScriptHost g_ScriptHost = host_detail::Defaults();

// Also removes entries installed by other layers, which must be installed again afterwards.
void ScriptHost_Reset() { g_ScriptHost = host_detail::Defaults(); }
