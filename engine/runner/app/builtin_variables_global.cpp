// Global built-in variables: the arguments of the running script, the room
// change, score, lives and health, the game's identity and directories, and
// the room's instance list. Also the registration of all global rows.
#include "runner/app/builtin_variables_global.h"

#include <cstring>

#include "base/console.h"
#include "base/file_names.h"
#include "world/instance.h"
#include "base/memory_manager.h"
#include "script/value/rvalue.h"
#include "platform/shell.h"
#include "room/room.h"
#include "room/room_table.h"
#include "gamedata/general_info.h"
#include "world/game_state.h"
#include "runner/app/runner_startup.h"
#include "script/vm/builtin_variables.h"
#include "script/vm/builtin_variables_convert.h"
#include "script/vm/code.h"
#include "world/builtin_variables_instance.h"
#include "world/events.h"
#include "script/value/ref_array.h"
#include "script/vm/runtime_error.h"


namespace builtin_variables_global_detail {


// Connects script variable names to getters that fill an RValue and, for writable names, setters
// that take one. BuiltInVariable_Init rebuilds the table, instance rows first and global rows
// after them. The argument accessors share g_ArgumentList and g_ArgumentCount, while room, score,
// lives and health live in g_RunnerGlobals. The getters here return true even when they have
// nothing to give and put a substitute in the result; among the setters, only a refused argument
// write returns false.
constexpr const char* kArgumentMissing = "illegal access of argument, argument is not provided to script";

// The text as a string value, with a '/' appended unless it already ends in
// a separator. A missing text reads as the empty string.
void SetDirectoryString(RValue* out, const char* text) {
    // Besides handling a missing text, this guarantees n is at least 1 below, so text[n - 1] stays
    // inside the string. For example "/tmp/game" becomes "/tmp/game/", while "/tmp/" is passed on
    // as it is.
    if (text == nullptr || text[0] == '\0') {
        RValue_SetString(out, "");
        return;
    }
    const size_t n = std::strlen(text);
    if (text[n - 1] == '/' || text[n - 1] == '\\') {
        RValue_SetString(out, text);
        return;
    }
    char* withSlash = String_Concat(text, "/");
    RValue_SetString(out, withSlash);
    // The joined text belongs to this function and is freed only after the result has been set
    // from it.
    MemFree(withSlash);
}

// Writes argument k: an index at or past the argument count would write
// outside the caller's argument storage, so it is a runtime error.
bool WriteArgument(int32_t k, uint32_t index, const RValue* value) {
    if (k < 0 || k >= g_ArgumentCount || g_ArgumentList == nullptr) {
        VM_Error("%s", kArgumentMissing);
        return false;
    }
    // k chooses the argument; index is the element within it when the argument is used as an
    // array.
    RefArray_AssignValue(&g_ArgumentList[k], value, static_cast<int32_t>(index));
    return true;
}

// A missing argument reads as undefined without an error, unlike GV_Argument, which reports one.
// With two arguments, argument1 reads slot 1, but argument2 meets 2 <= 2 and gives undefined.
bool GV_ArgumentN(int32_t k, uint32_t index, RValue* out) {
    if (g_ArgumentCount <= k || g_ArgumentList == nullptr) {
        RValue_Release(out);
        return true;
    }
    RefArray_GetValue(out, &g_ArgumentList[k], static_cast<int32_t>(index));
    return true;
}

// A getter receives no argument number, so each number needs a function of its own; K builds it in
// and leaves index free for array access.
template <int32_t K>
bool GV_ArgumentK(CInstance*, uint32_t index, RValue* out) {
    return GV_ArgumentN(K, index, out);
}

template <int32_t K>
bool SV_ArgumentK(CInstance*, uint32_t index, RValue* value) {
    return WriteArgument(K, index, value);
}

// Signals a crossing from above 0 to 0 or below.
bool CrossesToNone(double before, double after) { return before > 0.0 && after <= 0.0; }

}  // namespace builtin_variables_global_detail

// ---- Arguments ----

bool GV_ArgumentRelative(CInstance*, uint32_t, RValue* out) {
    RValue_SetReal(out, Code_GetArgumentRelative() ? 1.0 : 0.0);
    return true;
}

bool GV_Argument(CInstance*, uint32_t index, RValue* out) {
    // An index such as 0xFFFFFFFF turns into -1 here and is caught by the test for negative
    // numbers.
    const int32_t i = static_cast<int32_t>(index);
    if (i < 0 || i >= g_ArgumentCount || g_ArgumentList == nullptr) {
        Error_ShowRuntime(builtin_variables_global_detail::kArgumentMissing, true);
        // The error call may return, so the result is still put into a defined state: undefined.
        RValue_Release(out);
        return true;
    }
    copy_value(out, &g_ArgumentList[i]);
    return true;
}

bool SV_Argument(CInstance*, uint32_t index, RValue* value) {
    const int32_t i = static_cast<int32_t>(index);
    // The script's index has already chosen the argument, so ARRAY_INDEX_NONE is passed as the
    // element. The limit of 15 does not replace the count check: with three arguments, argument[5]
    // gets through here and ends as a runtime error in WriteArgument.
    return builtin_variables_global_detail::WriteArgument(i >= 0 && i <= 15 ? i : 0, ARRAY_INDEX_NONE, value);
}

bool GV_ArgumentCount(CInstance*, uint32_t, RValue* out) {
    RValue_SetReal(out, g_ArgumentCount);
    return true;
}

// ---- Constants ----

bool GV_DebugMode(CInstance*, uint32_t, RValue* out) {
    // The sense is inverted: a clear lowest bit reads as true. A byte of 2 gives 1.0 and a byte of
    // 3 gives 0.0.
    RValue_SetReal(out, (g_GeneralInfo.debugByte & 1) == 0 ? 1.0 : 0.0);
    return true;
}

bool GV_PointerInvalid(CInstance*, uint32_t, RValue* out) {
    // The assignment below overwrites the value outright, so whatever it held has to be let go
    // first.
    RValue_Release(out);
    *out = RValue_MakePtr(reinterpret_cast<void*>(static_cast<intptr_t>(-1)));
    return true;
}

bool GV_PointerNull(CInstance*, uint32_t, RValue* out) {
    RValue_Release(out);
    *out = RValue_MakePtr(nullptr);
    return true;
}

bool GV_Undefined(CInstance*, uint32_t, RValue* out) {
    // Releasing is all that is needed, since a released value reads as undefined; the argument
    // getters rely on the same thing.
    RValue_Release(out);
    return true;
}

// ---- Room change, score, lives, health ----

bool GV_Room(CInstance*, uint32_t, RValue* out) {
    RValue_SetReal(out, g_RunnerGlobals.m_currentRoom);
    return true;
}

bool SV_Room(CInstance*, uint32_t, RValue* value) {
    // The current room is not assigned here. The request goes to Command_RoomGoto with the stored
    // transition kind, so code after this must not assume that the change has already taken place.
    Command_RoomGoto(builtin_convert::Integer(value), g_RunnerGlobals.m_transitionKind);
    return true;
}

bool GV_RoomFirst(CInstance*, uint32_t, RValue* out) {
    RValue_SetReal(out, Room_First());
    return true;
}

bool GV_RoomLast(CInstance*, uint32_t, RValue* out) {
    RValue_SetReal(out, Room_Last());
    return true;
}

bool GV_TransitionKind(CInstance*, uint32_t, RValue* out) {
    RValue_SetReal(out, g_RunnerGlobals.m_transitionKind);
    return true;
}

// Room transitions always run with kind 0.
bool SV_TransitionKind(CInstance*, uint32_t, RValue* value) {
    g_RunnerGlobals.m_transitionKind = builtin_convert::Integer(value);
    g_pDebugConsole->Output(
        "BUG: Room transitions don't function well - setting to 0 - look at Variable_BuiltIn SV_TransitionKind() .\n");
    // Replaces the value stored above, so after a script assigns 3, GV_TransitionKind reads 0 and
    // SV_Room passes 0 on.
    g_RunnerGlobals.m_transitionKind = 0;
    return true;
}

bool GV_TransitionSteps(CInstance*, uint32_t, RValue* out) {
    RValue_SetReal(out, 0.0);
    return true;
}

// Accepts the assignment and drops it, so scripts that set the variable keep running while the
// getter stays at 0.
bool SV_TransitionSteps(CInstance*, uint32_t, RValue*) { return true; }

bool GV_Score(CInstance*, uint32_t, RValue* out) {
    RValue_SetReal(out, g_RunnerGlobals.m_score);
    return true;
}

bool SV_Score(CInstance*, uint32_t, RValue* value) {
    g_RunnerGlobals.m_score = builtin_convert::Integer(value);
    return true;
}

bool GV_Lives(CInstance*, uint32_t, RValue* out) {
    RValue_SetReal(out, g_RunnerGlobals.m_lives);
    return true;
}

bool SV_Lives(CInstance*, uint32_t, RValue* value) {
    const int32_t before = g_RunnerGlobals.m_lives;
    g_RunnerGlobals.m_lives = builtin_convert::Integer(value);
    // Fires only on the step from at least 1 to 0 or below: 3 to -2 fires once, 0 to -1 does not.
    // The new value is stored first, so the event's code sees it, and setting lives to 0 again in
    // there does not fire the event a second time.
    if (before >= 1 && g_RunnerGlobals.m_lives <= 0) Perform_Event_All(EVENT_OTHER, EVENT_OTHER_NO_MORE_LIVES);
    return true;
}

bool GV_Health(CInstance*, uint32_t, RValue* out) {
    RValue_SetReal(out, g_RunnerGlobals.m_health);
    return true;
}

bool SV_Health(CInstance*, uint32_t, RValue* value) {
    // The old value must be read before it is overwritten, or no crossing could be seen. Fractions
    // count here, unlike with lives: going from 0.5 to 0 raises the event.
    const double before = g_RunnerGlobals.m_health;
    g_RunnerGlobals.m_health = builtin_convert::Number(value);
    if (builtin_variables_global_detail::CrossesToNone(before, g_RunnerGlobals.m_health)) {
        Perform_Event_All(EVENT_OTHER, EVENT_OTHER_NO_MORE_HEALTH);
    }
    return true;
}

// ---- The game and its directories ----

bool GV_GameId(CInstance*, uint32_t, RValue* out) {
    // The id is reported as a signed 32-bit number, so 0xFFFFFFFF reads as -1.
    RValue_SetReal(out, static_cast<int32_t>(g_GeneralInfo.gameId));
    return true;
}

bool GV_GameGuid(CInstance*, uint32_t, RValue* out) {
    RValue_SetString(out, nullptr);
    return true;
}

bool GV_GameDisplayName(CInstance*, uint32_t, RValue* out) {
    RValue_SetString(out, "Made with Loomwright: Atelier");
    return true;
}

bool GV_GameProjectName(CInstance*, uint32_t, RValue* out) {
    RValue_SetString(out, g_GeneralInfo.gameName.c_str());
    return true;
}

bool GV_GameSaveId(CInstance*, uint32_t, RValue* out) {
    builtin_variables_global_detail::SetDirectoryString(out, Runner_GetSaveDirectory());
    return true;
}

bool GV_WorkingDirectory(CInstance*, uint32_t, RValue* out) {
    builtin_variables_global_detail::SetDirectoryString(out, Variable_GetWorkingDirectory());
    return true;
}

bool GV_TempDirectory(CInstance*, uint32_t, RValue* out) {
    char* temp = File_GetTempDirectory();
    builtin_variables_global_detail::SetDirectoryString(out, temp);
    // The directory text is owned by this call and must outlive SetDirectoryString, hence the free
    // at the end.
    MemFree(temp);
    return true;
}

bool GV_ProgramDirectory(CInstance*, uint32_t, RValue* out) {
    // File_GetPath hands back a text that is freed below; the executable path passed into it is
    // not freed here.
    char* folder = File_GetPath(Mac_GetExecutablePath());
    builtin_variables_global_detail::SetDirectoryString(out, folder);
    MemFree(folder);
    return true;
}

bool GV_InstanceCount(CInstance*, uint32_t, RValue* out) {
    RValue_SetReal(out, g_RunRoom != nullptr ? g_RunRoom->m_instanceCount : 0);
    return true;
}

bool GV_InstanceId(CInstance*, uint32_t index, RValue* out) {
    const int32_t i = static_cast<int32_t>(index);
    // Stays the answer when no room is running, the index is out of range or the list ends early.
    int32_t id = -4;
    if (g_RunRoom != nullptr && i >= 0 && i < g_RunRoom->m_instanceCount) {
        CInstance* inst = g_RunRoom->m_pActiveFirst;
        // Walks the active list from its head, so index 2 follows two links. Reading every id by
        // index therefore costs time in the square of the instance count. The null test ends the
        // walk if the list is shorter than m_instanceCount.
        for (int32_t step = 0; step < i && inst != nullptr; ++step) inst = inst->m_pNext();
        if (inst != nullptr) id = inst->i_id;
    }
    RValue_SetReal(out, id);
    return true;
}

// ---- Registration ----

void GlobalBuiltins_RegisterGameRows() {
    using namespace builtin_variables_global_detail;
    // In these rows a null setter always goes with false and a real setter with true; keep the two
    // in step when adding a variable.
    BuiltInVariable_Add("argument_relative", GV_ArgumentRelative, nullptr, false);
    BuiltInVariable_Add("argument", GV_Argument, SV_Argument, true);
    static const struct {
        const char* name;
        PFN_GetVariable get;
        PFN_SetVariable set;
    } kNumbered[16] = {
        {"argument0", GV_ArgumentK<0>, SV_ArgumentK<0>},    {"argument1", GV_ArgumentK<1>, SV_ArgumentK<1>},
        {"argument2", GV_ArgumentK<2>, SV_ArgumentK<2>},    {"argument3", GV_ArgumentK<3>, SV_ArgumentK<3>},
        {"argument4", GV_ArgumentK<4>, SV_ArgumentK<4>},    {"argument5", GV_ArgumentK<5>, SV_ArgumentK<5>},
        {"argument6", GV_ArgumentK<6>, SV_ArgumentK<6>},    {"argument7", GV_ArgumentK<7>, SV_ArgumentK<7>},
        {"argument8", GV_ArgumentK<8>, SV_ArgumentK<8>},    {"argument9", GV_ArgumentK<9>, SV_ArgumentK<9>},
        {"argument10", GV_ArgumentK<10>, SV_ArgumentK<10>}, {"argument11", GV_ArgumentK<11>, SV_ArgumentK<11>},
        {"argument12", GV_ArgumentK<12>, SV_ArgumentK<12>}, {"argument13", GV_ArgumentK<13>, SV_ArgumentK<13>},
        {"argument14", GV_ArgumentK<14>, SV_ArgumentK<14>}, {"argument15", GV_ArgumentK<15>, SV_ArgumentK<15>},
    };
    // Adds the sixteen rows between argument and argument_count, which keeps the table order.
    for (const auto& row : kNumbered) BuiltInVariable_Add(row.name, row.get, row.set, true);
    BuiltInVariable_Add("argument_count", GV_ArgumentCount, nullptr, false);
    BuiltInVariable_Add("debug_mode", GV_DebugMode, nullptr, false);
    BuiltInVariable_Add("pointer_invalid", GV_PointerInvalid, nullptr, false);
    BuiltInVariable_Add("pointer_null", GV_PointerNull, nullptr, false);
    BuiltInVariable_Add("undefined", GV_Undefined, nullptr, false);
    BuiltInVariable_Add("room", GV_Room, SV_Room, true);
    BuiltInVariable_Add("room_first", GV_RoomFirst, nullptr, false);
    BuiltInVariable_Add("room_last", GV_RoomLast, nullptr, false);
    BuiltInVariable_Add("transition_kind", GV_TransitionKind, SV_TransitionKind, true);
    BuiltInVariable_Add("transition_steps", GV_TransitionSteps, SV_TransitionSteps, true);
    BuiltInVariable_Add("score", GV_Score, SV_Score, true);
    BuiltInVariable_Add("lives", GV_Lives, SV_Lives, true);
    BuiltInVariable_Add("health", GV_Health, SV_Health, true);
    BuiltInVariable_Add("game_id", GV_GameId, nullptr, false);
    BuiltInVariable_Add("game_guid", GV_GameGuid, nullptr, false);
    BuiltInVariable_Add("game_display_name", GV_GameDisplayName, nullptr, false);
    BuiltInVariable_Add("game_project_name", GV_GameProjectName, nullptr, false);
    BuiltInVariable_Add("game_save_id", GV_GameSaveId, nullptr, false);
    BuiltInVariable_Add("working_directory", GV_WorkingDirectory, nullptr, false);
    BuiltInVariable_Add("temp_directory", GV_TempDirectory, nullptr, false);
    BuiltInVariable_Add("program_directory", GV_ProgramDirectory, nullptr, false);
    BuiltInVariable_Add("instance_count", GV_InstanceCount, nullptr, false);
    BuiltInVariable_Add("instance_id", GV_InstanceId, nullptr, false);
}

void Variable_RegisterGlobalBuiltins() {
    // Must be taken before the first global row is added, because it marks where the instance rows
    // end.
    g_VariableTable.globalStart = g_VariableTable.count;
    GlobalBuiltins_RegisterGameRows();
    GlobalBuiltins_RegisterRoomRows();
    GlobalBuiltins_RegisterInputRows();
    GlobalBuiltins_RegisterPlatformRows();
}

void BuiltInVariable_Init() {
    NameMap_Delete(g_VariableTable.names);
    g_VariableTable.names = NameMap_Create(128);
    // Clearing has to come before any registration, otherwise it would wipe the new rows. The name
    // map is likewise replaced first, so that no names from an earlier fill remain.
    std::memset(g_VariableTable.rows, 0, sizeof(g_VariableTable.rows));
    Variable_RegisterInstanceBuiltins();
    g_VariableTable.globalStart = g_VariableTable.count;
    Variable_RegisterGlobalBuiltins();
}
