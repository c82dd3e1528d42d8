// Stand-ins for room drawing, the cursor and the text state.
#include "graphics/room_draw.h"

void Room_Draw(CRoom* /*room*/) {}
void GR_Window_SetCursor(int32_t /*cursor*/) {}
void Text_ResetState() {}
