// Calls of the game start and end into drawing: the draw colour, the cursor
// and the text state. Drawing a room is room/room_draw.h's.
#pragma once
#include <cstdint>

// Game start and end: drawing colour, cursor and text state.
void GR_SetDrawColour(uint32_t colour);
void GR_Window_SetCursor(int32_t cursor);
void Text_ResetState();
