// Moving the game from room to room, and its start, restart and end.
// Room_Start makes a room current (a kept persistent room, or one built from
// its record with its placed instances), brings the carried persistent
// instances in and runs pre-create, create, creation code, game start, room
// creation code and room start in their fixed order. Room_End runs room end
// (and at game end clean up and game end), carries the persistent instances
// and keeps or destroys the room.
#pragma once
#include <cstdint>

struct CInstance;
struct CRoom;

void Room_Start(int32_t roomIndex, bool gameStart);
void Room_End(bool gameEnd);
void SwitchRoom(int32_t roomIndex);
void StartGame();
void EndGame();

// The running rooms: one slot per room index, null when that room has no
// running state (a persistent room keeps its slot between visits).
CRoom* RoomArray_Get(int32_t roomIndex);
int32_t RoomArray_Count();
// Destroys every running room (no events) and empties the array.
void RoomArray_Clear();
// Sizes the array to count slots (rooms beyond it are destroyed; new slots
// are empty), and puts a room into a slot (what the slot held is not freed).
void RoomArray_Resize(int32_t count);
void RoomArray_Set(int32_t roomIndex, CRoom* room);

// The carried persistent instances between Room_End and the next Room_Start.
int32_t PersistentCarry_Count();
CInstance* PersistentCarry_Get(int32_t i);
// Destroys the carried copies and frees the array.
void PersistentCarry_Free();

// -headless and a game with no room to start: the run ends once the game has
// started; status 0, or 1 when a runtime error was reported by then.
bool RoomSwitch_HeadlessExitRequested();
int RoomSwitch_HeadlessExitStatus();
void RoomSwitch_ResetHeadlessExit();
