// Room changes, the end and restart of the game, the screen capture and the
// sleep: the commands only set the pending room request (New_Room); the main
// loop carries it out after the frame. A request beyond the room order or for
// a missing room is a fatal runtime error and becomes a quit (-400).
// Command_RoomGoto is room/room_table.h's.
#pragma once
#include <cstdint>

// The transition kind argument is the caller's; it is not used, and every
// room command sets the transition kind to 0.
void Command_RoomGotoPrevious(int32_t transitionKind);
void Command_RoomGotoNext(int32_t transitionKind);
void Command_RoomRestart(int32_t transitionKind);
// room_previous / room_next: the neighbour in the room order, -1 at either
// end or for a missing room.
int32_t Command_RoomPrevious(int32_t room);
int32_t Command_RoomNext(int32_t room);
void Command_GameEnd();
void Command_GameRestart();
// The window's pixels as a PNG under the name in the save area; an empty
// name is a (non-fatal) runtime error.
void Command_ScreenSave(const char* name);
// Sleeps the milliseconds (the product in microseconds is 64-bit).
void Command_Sleep(int32_t milliseconds);

// Compiled-code forms (Game_End is script/vm/host.h's).
void Game_RoomGotoPrevious();
void Game_RoomGotoNext();
void Game_RoomRestart();
void Game_Restart();
