// The path table: owns every path of the running game by integer id, with a
// name per id. Filled from the PATH chunk, grown by scripts, emptied at
// shutdown. Empty slots (from the file or from deletion) keep ids stable.
#pragma once
#include <cstdint>

class CPath;

void Path_Init();
// Destroys every path and name; the table is empty again.
void Path_FreeAll();
int32_t Path_GetCount();
bool Path_Exists(int32_t id);
// The path of an id; null when out of range or empty.
CPath* Path_Get(int32_t id);
// The name of an id; "<undefined>" when out of range, empty or unnamed.
const char* Path_GetName(int32_t id);
// The lowest id whose slot holds a path of exactly this name; -1 when none.
int32_t Path_Find(const char* name);
// A new default path (closed, precision 4, no points) named "__newpath<id>"
// in a new slot at the end; its id.
int32_t Path_Add();
// Destroys the path and name of an id; false for a bad or empty id.
bool Path_Delete(int32_t id);
// A new slot as Path_Add holding a copy of the path of `id`; -1 for a bad id.
int32_t Path_Duplicate(int32_t id);
// Copies path `source` into slot `destination` (recreating a deleted one);
// assigning a path to itself is a runtime error. True when copied.
bool Path_Assign(int32_t destination, int32_t source);

// Reads a PATH chunk body into the table. Every offset and count is checked
// against the chunk and the file; a bad chunk fails the load with a reason
// (GameData_Fail) and leaves the table empty.
bool Path_Load(const uint8_t* data, uint32_t size, const uint8_t* base);
// Registers the PATH reader and the table's reset with the chunk loop.
void Path_RegisterChunkReader();
