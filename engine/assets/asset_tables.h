// The sprite and background tables read by the built-in variables and the
// asset-name lookup. Until the subsystem is
// built, null/asset_tables.cpp stands in.
#pragma once
#include <cstdint>
#include <vector>

#include "assets/font_table.h"

struct CSprite {
    int32_t m_frameCount = 1;
    int32_t m_width = 0, m_height = 0;
    int32_t m_xOrigin = 0, m_yOrigin = 0;
    int32_t m_kind = 0;  // 2: skeleton sprite
    // Collision shape: bounding box in sprite pixels (inclusive), the
    // collision kind flags and, for precise sprites, one mask per frame
    // (m_width * m_height bytes, row by row, non-zero = solid).
    int32_t m_bboxLeft = 0, m_bboxTop = 0, m_bboxRight = 0, m_bboxBottom = 0;
    uint8_t m_precise = 0;
    uint8_t m_rotated = 0;
    std::vector<std::vector<uint8_t>> m_masks;

    // Per-pixel tests of a frame placed with its origin at (x, y), scaled and
    // rotated (degrees), against a query shape; box is the instance's
    // bounding box in room pixels. A sprite without masks answers true, one
    // without frames false.
    bool PreciseCollisionPoint(int32_t frame, const int32_t* box, int32_t x, int32_t y, int32_t px, int32_t py,
                               float xscale, float yscale, float angle) const;
    // rect: left, top, right, bottom (inclusive).
    bool PreciseCollisionRectangle(int32_t frame, const int32_t* box, int32_t x, int32_t y, const int32_t* rect,
                                   float xscale, float yscale, float angle) const;
    bool PreciseCollisionEllipse(int32_t frame, const int32_t* box, int32_t x, int32_t y, const int32_t* rect,
                                 float xscale, float yscale, float angle) const;
    bool PreciseCollisionLine(int32_t frame, const int32_t* box, int32_t x, int32_t y, int32_t x1, int32_t y1,
                              int32_t x2, int32_t y2, float xscale, float yscale, float angle) const;
    // This sprite placed as the first instance against another placed sprite;
    // a sprite without masks counts as solid over its frame rectangle.
    bool PreciseCollisionSprite(int32_t frame, const int32_t* box, int32_t x, int32_t y, float xscale,
                                float yscale, float angle, const CSprite* other, int32_t otherFrame,
                                const int32_t* otherBox, int32_t otherX, int32_t otherY, float otherXscale,
                                float otherYscale, float otherAngle) const;
    // Solid mask byte at frame pixel (u, v) (frames wrap over the masks);
    // false outside the frame.
    bool MaskSolid(int32_t frame, int32_t u, int32_t v) const;
};

class CBackground {
public:
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    int32_t m_width = 0, m_height = 0;
};

bool Sprite_Exists(int32_t index);
CSprite* Sprite_Data(int32_t index);
int32_t Sprite_Find(const char* name);
bool Background_Exists(int32_t index);
CBackground* Background_Data(int32_t index);
int32_t Background_Find(const char* name);

// Stand-in table entries (names copied); each answers the new index.
int32_t Sprite_AddRecord(const char* name, const CSprite& sprite);
int32_t Background_AddRecord(const char* name, int32_t width, int32_t height);
void Assets_ClearTables();
