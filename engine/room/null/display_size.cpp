// Stand-in for the display size of a starting room: the display keeps its size.
#include "room/display_size.h"

void Room_UpdateDisplaySize(CRoom* /*room*/) {}
