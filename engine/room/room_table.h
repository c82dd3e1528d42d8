// The room table: data rooms by index with their names, the room order in
// which the game goes from room to room, the rooms made at run time and the
// two counters that give instances and tiles their ids.
#pragma once
#include <cstdint>
#include <vector>

struct CRoom;

// Empties the three tables (start of the chunk walk).
void Room_Init();
// The ROOM reader: one data room per non-zero entry, named by its record.
bool Room_Load(const uint8_t* data, uint32_t size, const uint8_t* base);
// Reads the room order from the general information chunk's body.
bool Room_ReadOrder(const uint8_t* generalBody, uint32_t size);
// Replaces the room order by a copy of these indexes.
void Room_SetOrder(const std::vector<uint32_t>& order);
bool Room_Prepare();

int32_t Room_Count();
bool Room_Exists(int32_t index);
CRoom* Room_Data(int32_t index);
const char* Room_GetName(int32_t index);
int32_t Room_Find(const char* name);

// The room order: first and last entry (-1 when the order is empty), the
// entry before a room's first occurrence and after its last one (-1 when
// there is none).
int32_t Room_OrderCount();
int32_t Room_OrderAt(int32_t position);
int32_t Room_First();
int32_t Room_Last();
int32_t Room_Previous(int32_t room);
int32_t Room_Next(int32_t room);

// Rooms made at run time, named "__newroom%d" with their index; none joins
// the room order.
int32_t Room_Add();
int32_t Room_Duplicate(int32_t index);
bool Room_Assign(int32_t destination, int32_t source);

void Room_SetLastInstanceId(uint32_t id);
uint32_t Room_GetLastInstanceId();
void Room_SetLastTileId(uint32_t id);
uint32_t Room_GetLastTileId();
// Counter + 1, which becomes the new counter: the id of a new instance or tile.
uint32_t Room_NextInstanceId();
uint32_t Room_NextTileId();

void Room_FreeAll();
void Room_Free();

// Enters a data room at an index (name copied) and appends the index to the
// room order, for tests and tools.
void Room_Define(int32_t index, const char* name);
// Same as Room_FreeAll.
void Room_ClearAll();

// Asks for a room change at the end of the step (transition kind ignored);
// a room that does not exist is a fatal runtime error.
void Command_RoomGoto(int32_t room, int32_t transitionKind);

// Registers the ROOM reader, the table reset and the general chunk's room
// order and id counters.
void Room_RegisterChunkReaders();
