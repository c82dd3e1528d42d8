// The room and game commands and their built-ins: room changes, game end and
// restart, the transition stand-ins and sleep.
#include <cstdio>

#include "base/timing.h"
#include "gamedata/general_info.h"
#include "graphics/screenshots.h"
#include "graphics/window_mapping.h"
#include "net/network_step.h"
#include "room/room_table.h"
#include "script/vm/arguments.h"
#include "script/vm/host.h"
#include "script/vm/runtime_error.h"
#include "world/builtins_game.h"
#include "world/game_commands.h"
#include "world/game_state.h"

namespace builtins_game_room_detail {

// The request becomes a quit when it names no room.
void CheckRequest() {
    // An existing room number stays in New_Room as it is. Otherwise the error is shown first,
    // while New_Room still holds the bad number that the message prints, and only then is it
    // replaced.
    if (Room_Exists(New_Room)) return;
    // The text takes 24 characters and an int32_t prints as at most 11, as in -2147483648, so with
    // the terminator no more than 36 of the 64 bytes are used.
    char message[64];
    std::snprintf(message, sizeof message, "Unexisting room number: %d", New_Room);
    Error_ShowRuntime(message, true);
    New_Room = -400;
}

// New_Room has to be written before CheckRequest, which takes no argument and tests that global.
// The transition kind goes back to 0 even when the request is then refused.
void Request(int32_t room) {
    New_Room = room;
    g_RunnerGlobals.m_transitionKind = 0;
    CheckRequest();
}

// Used when there is no neighbour to ask for. It bypasses Request, so m_transitionKind keeps its
// value, and it leaves the same -400 in New_Room as a failed CheckRequest.
void BeyondTheOrder(const char* message) {
    Error_ShowRuntime(message, true);
    New_Room = -400;
}

}  // namespace builtins_game_room_detail

using namespace builtins_game_room_detail;

// The parameter has no name because its value is not used. The first room is caught here, before
// Room_Previous is asked for a room that comes before it.
void Command_RoomGotoPrevious(int32_t) {
    const int32_t room = g_RunnerGlobals.m_currentRoom;
    if (room == Room_First()) return BeyondTheOrder("Moving to previous room before the first room.");
    Request(Room_Previous(room));
}

void Command_RoomGotoNext(int32_t) {
    const int32_t room = g_RunnerGlobals.m_currentRoom;
    if (room == Room_Last()) return BeyondTheOrder("Moving to next room after the last room.");
    Request(Room_Next(room));
}

void Command_RoomRestart(int32_t) { Request(g_RunnerGlobals.m_currentRoom); }

// Only a query: New_Room is not touched. The answer is -1 both for a number that names no room and
// for the first room, and neither case shows an error, unlike the goto command.
int32_t Command_RoomPrevious(int32_t room) {
    return Room_Exists(room) && room != Room_First() ? Room_Previous(room) : -1;
}

int32_t Command_RoomNext(int32_t room) { return Room_Exists(room) && room != Room_Last() ? Room_Next(room) : -1; }

void Command_GameEnd() { New_Room = -100; }

// As with the end command, a negative number goes straight into New_Room. It must not pass through
// Request, which checks its argument as a room number.
void Command_GameRestart() {
    New_Room = -200;
    if (g_GeneralInfo.newFormat && g_GeneralInfo.debugByte == 0) Debug_AddEventTag(2, "Game restarted");
}

void Command_ScreenSave(const char* name) {
    // Null is tested first because reading *name needs a valid pointer. Both cases leave before
    // any screenshot call is made.
    if (name == nullptr || *name == '\0') {
        Error_ShowRuntime("Trying to save screen to empty image file name.", false);
        return;
    }
    // The writer puts the file under the name in the save area, like every
    // other write a script asks for.
    GR_ScreenSavePart(name, 0, 0, GR_GetWindowWidth(), GR_GetWindowHeight());
}

// The cast comes before the multiplication so that the product is 64 bits wide: 3000000 * 1000 is
// 3000000000, more than an int32_t can hold.
void Command_Sleep(int32_t milliseconds) { Timing_Sleep(static_cast<int64_t>(milliseconds) * 1000); }

void Game_RoomGotoPrevious() { Command_RoomGotoPrevious(g_RunnerGlobals.m_transitionKind); }
void Game_RoomGotoNext() { Command_RoomGotoNext(g_RunnerGlobals.m_transitionKind); }
void Game_RoomRestart() { Command_RoomRestart(g_RunnerGlobals.m_transitionKind); }
void Game_Restart() { Command_GameRestart(); }

void F_RoomGoto(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    Command_RoomGoto(ZoGetInt32(args, 0), g_RunnerGlobals.m_transitionKind);
}

void F_RoomGotoPrevious(RValue*, CInstance*, CInstance*, int32_t, RValue*) { Game_RoomGotoPrevious(); }
void F_RoomGotoNext(RValue*, CInstance*, CInstance*, int32_t, RValue*) { Game_RoomGotoNext(); }
void F_RoomRestart(RValue*, CInstance*, CInstance*, int32_t, RValue*) { Game_RoomRestart(); }

void F_RoomPrevious(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetReal(result, Command_RoomPrevious(ZoGetInt32(args, 0)));
}

void F_RoomNext(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetReal(result, Command_RoomNext(ZoGetInt32(args, 0)));
}

void F_GameEnd(RValue*, CInstance*, CInstance*, int32_t, RValue*) { Command_GameEnd(); }
void F_GameRestart(RValue*, CInstance*, CInstance*, int32_t, RValue*) { Command_GameRestart(); }

// Room transitions are not supported: both answer -1.
void F_TransitionDefine(RValue* result, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(result, -1.0); }
void F_TransitionExists(RValue* result, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(result, -1.0); }

void F_Sleep(RValue*, CInstance*, CInstance*, int32_t, RValue* args) { Command_Sleep(ZoGetInt32(args, 0)); }
