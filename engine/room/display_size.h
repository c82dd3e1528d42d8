// The size of the game's drawing area, fixed when a room starts or a saved
// game is loaded.
#pragma once

struct CRoom;

// The room's size (views off) or the extent of its visible ports measured
// from the origin (each side at least 8), lowered to the display's size.
void Room_UpdateDisplaySize(CRoom* room);
