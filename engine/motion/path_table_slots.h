// Slot access of the path table for its chunk reader (not for other callers:
// they go through path_table.h).
#pragma once
#include <cstdint>

class CPath;

namespace path_table_detail {
// Grows the table to `count` slots; new slots are empty.
void Resize(int32_t count);
// Puts a path and its owned name into slot i, destroying what was there.
void Place(int32_t i, CPath* path, char* name);
}  // namespace path_table_detail
