// Stand-ins for room drawing and the cursor.
#include "graphics/room_draw.h"

void Room_Draw(CRoom* /*room*/) {}
void GR_Window_SetCursor(int32_t /*cursor*/) {}
