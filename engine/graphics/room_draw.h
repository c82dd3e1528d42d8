// Calls of the game step into drawing that later parts of the subsystem
// serve (room drawing, the draw colour, the cursor, the text state). Room
// drawing and the cursor are stood in for by null/room_draw.cpp; the text
// state is text_state.cpp's.
#pragma once
#include <cstdint>

struct CRoom;

// Draws the current room (pre-draw, views, post-draw, GUI).
void Room_Draw(CRoom* room);
// Game start and end: drawing colour, cursor and text state.
void GR_SetDrawColour(uint32_t colour);
void GR_Window_SetCursor(int32_t cursor);
void Text_ResetState();
