// Stand-ins for room drawing and the text state.
#include "graphics/room_draw.h"

void Room_Draw(CRoom* /*room*/) {}
void Text_ResetState() {}
