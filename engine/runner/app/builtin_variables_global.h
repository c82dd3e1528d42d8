// The global built-in variables (arguments of the running script, the room,
// score, lives and health, backgrounds and views, input, clock, events and
// errors) and the argument list they read.
#pragma once
#include <cstdint>

struct CInstance;
struct RValue;

// The running script's argument list: the first argument and the count. The
// code that runs a script sets them for the call (ScriptArgumentScope).
extern RValue* g_ArgumentList;
extern int32_t g_ArgumentCount;

// Makes an argument list current for the lifetime of the scope.
struct ScriptArgumentScope {
    RValue* m_savedList;
    int32_t m_savedCount;
    ScriptArgumentScope(RValue* list, int32_t count) : m_savedList(g_ArgumentList), m_savedCount(g_ArgumentCount) {
        g_ArgumentList = list;
        g_ArgumentCount = count;
    }
    ~ScriptArgumentScope() {
        g_ArgumentList = m_savedList;
        g_ArgumentCount = m_savedCount;
    }
    ScriptArgumentScope(const ScriptArgumentScope&) = delete;
    ScriptArgumentScope& operator=(const ScriptArgumentScope&) = delete;
};

// The working directory: made once from the game data file's path.
void Variable_InitWorkingDirectory(const char* gameFilePath);
const char* Variable_GetWorkingDirectory();
void Variable_FreeWorkingDirectory();

// View rows that the view functions of the graphics code call directly.
bool GV_ViewVisible(CInstance* self, uint32_t index, RValue* out);
bool GV_ViewXPort(CInstance* self, uint32_t index, RValue* out);
bool GV_ViewYPort(CInstance* self, uint32_t index, RValue* out);
bool GV_ViewWPort(CInstance* self, uint32_t index, RValue* out);
bool GV_ViewHPort(CInstance* self, uint32_t index, RValue* out);
bool GV_ViewSurfaceId(CInstance* self, uint32_t index, RValue* out);
bool GV_ViewCamera(CInstance* self, uint32_t index, RValue* out);
bool SV_ViewVisible(CInstance* self, uint32_t index, RValue* value);
bool SV_ViewXPort(CInstance* self, uint32_t index, RValue* value);
bool SV_ViewYPort(CInstance* self, uint32_t index, RValue* value);
bool SV_ViewWPort(CInstance* self, uint32_t index, RValue* value);
bool SV_ViewHPort(CInstance* self, uint32_t index, RValue* value);
bool SV_ViewSurfaceId(CInstance* self, uint32_t index, RValue* value);
bool SV_ViewCamera(CInstance* self, uint32_t index, RValue* value);

// Registration of the rows, in table order: arguments to instance_id; the
// room, its backgrounds and views; input, display, clock, events and errors.
void GlobalBuiltins_RegisterGameRows();
void GlobalBuiltins_RegisterRoomRows();
void GlobalBuiltins_RegisterInputRows();
void GlobalBuiltins_RegisterPlatformRows();
