// Stand-in for room drawing.
#include "graphics/room_draw.h"

void Room_Draw(CRoom* /*room*/) {}
