// Least stand-ins for services that other subsystems will provide. Each is a
// weak definition: a real (strong) definition elsewhere in the engine takes
// its place at link time, with no change to the callers.
#include <cstdio>

#include "runner/runner_services.h"
#include "script/runtime_error.h"

#define ZIVUZO_STANDIN __attribute__((weak))

// ---- Runner core ----
// Scripts, extensions, timelines and object names are real (scripts.cpp,
// extension_packages.cpp, timelines.cpp, object_kinds.cpp).
ZIVUZO_STANDIN int32_t New_Room = -1;
ZIVUZO_STANDIN bool GameChangeFlag = false;

ZIVUZO_STANDIN void Game_End() { New_Room = -100; }
ZIVUZO_STANDIN void Runner_OnGameEnded() {}

// ---- Events ----
ZIVUZO_STANDIN const char* Event_GetLongName(int32_t, int32_t) { return "<Unknown Event>"; }

// ---- Graphics, platform shell, debugger link ----
ZIVUZO_STANDIN void GR_BeforeMessageBox() {}
ZIVUZO_STANDIN void IO_Clear() {}
// Without a window: the text goes to standard error, as the system log would get it.
ZIVUZO_STANDIN void Mac_ShowErrorWindow(const ErrorMessageRecord* message) {
    if (message != nullptr && message->m_text != nullptr) {
        std::fputs(message->m_text, stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
    }
}
ZIVUZO_STANDIN bool Debug_IsConnected() { return false; }
ZIVUZO_STANDIN bool Debug_PollWhilePaused() { return true; }
ZIVUZO_STANDIN void Debug_SetPendingMessage(const char*) {}

// ---- Script object library ----
ZIVUZO_STANDIN bool JS_IsFunctionObject(const ZoObjectBase*) { return false; }
ZIVUZO_STANDIN bool JS_IsCallable(const RValue*) { return false; }
ZIVUZO_STANDIN void JS_GetProperty(ZoObjectBase*, RValue* out, const char*) {
    out->v64 = 0;
    out->flags = 0;
    out->kind = VALUE_UNSET;
}
ZIVUZO_STANDIN int32_t JS_CallIfCallable(ZoObjectBase*, RValue*, const RValue*, int32_t, RValue*) { return 1; }
ZIVUZO_STANDIN int32_t F_JS_ToPrimitive(RValue*, const RValue*, int32_t) { return 1; }

#undef ZIVUZO_STANDIN
