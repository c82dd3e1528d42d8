// The background table: room backgrounds of old game data, tile sets of
// layer-era game data and images made at run time. The room variables, the
// room reader, the tilemap drawing and the asset-name lookup read it.
// Until the BGND reader is built, null/background_table.cpp stands in.
#pragma once
#include <cstdint>

struct ZoTPageEntry;
class CBitmap32;

class CBackground {
public:
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }

    int32_t m_width = 0, m_height = 0;
    uint8_t m_transparent = 0;
    uint8_t m_smooth = 0;
    uint8_t m_preload = 0;
    int32_t m_textureId = -1;             // texture of a run-time image
    CBitmap32* m_pBitmap = nullptr;       // run-time image; none for game data
    ZoTPageEntry* m_pTPE = nullptr;       // where the image is drawn from
    uint8_t m_ownsTPE = 0;                // the page entry was made at run time

    // Tile-set fields (layer-era game data).
    int32_t m_tileWidth = 0, m_tileHeight = 0;
    int32_t m_tileBorderX = 0, m_tileBorderY = 0;
    int32_t m_tileColumns = 0;
    int32_t m_tileFrameCount = 0;
    int32_t m_tileCount = 0;
    int64_t m_tileFrameTime = 0;          // microseconds per animation frame
    const uint32_t* m_pTileData = nullptr;  // tile count x frame count image cells
};

bool Background_Exists(int32_t index);
CBackground* Background_Data(int32_t index);
int32_t Background_Find(const char* name);

// Stand-in table entries (names copied); answers the new index.
int32_t Background_AddRecord(const char* name, int32_t width, int32_t height);
void Background_ClearTable();
