// Stand-in font table: no fonts yet.
#include "assets/font_table.h"

int32_t g_FontTexturePageSize = 1024;

int32_t Font_Find(const char* /*name*/) { return -1; }
