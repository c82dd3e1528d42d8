// The background table as the room variables, the room reader and the
// asset-name lookup see it. Until backgrounds are built,
// null/background_table.cpp stands in.
#pragma once
#include <cstdint>

class CBackground {
public:
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    int32_t m_width = 0, m_height = 0;
};

bool Background_Exists(int32_t index);
CBackground* Background_Data(int32_t index);
int32_t Background_Find(const char* name);

// Stand-in table entries (names copied); answers the new index.
int32_t Background_AddRecord(const char* name, int32_t width, int32_t height);
void Background_ClearTable();
