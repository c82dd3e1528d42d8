// The display size taken from a starting room's views. Until the display
// code is built, null/display_size.cpp stands in.
#pragma once

struct CRoom;

// Sizes the display from the room's views at room start.
void Room_UpdateDisplaySize(CRoom* room);
