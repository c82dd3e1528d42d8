// The font table as the asset-name lookup and the input variables see it.
// Until fonts are built, null/font_table.cpp stands in.
#pragma once
#include <cstdint>

int32_t Font_Find(const char* name);

extern int32_t g_FontTexturePageSize;
