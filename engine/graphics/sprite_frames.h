// What the renderer reads of a sprite: its frames (texture-page entries of
// the game data, or texture ids of frames made at run time), size, origin and
// culling radius. The asset layer's sprite record (`CSprite`) is built on it,
// so drawing never needs the asset layer.
#pragma once
#include <cstdint>
#include <vector>

struct ZoTPageEntry;

enum SpriteType : int32_t {
    SPRITE_TYPE_BITMAP = 0,
    SPRITE_TYPE_VECTOR = 1,
    SPRITE_TYPE_SKELETON = 2,
};

struct SpriteFrames {
    int32_t m_frameCount = 1;
    int32_t m_width = 0, m_height = 0;
    int32_t m_xOrigin = 0, m_yOrigin = 0;
    // Greatest distance from the origin to a frame corner, rounded up.
    int32_t m_cullRadius = 0;
    int32_t m_type = SPRITE_TYPE_BITMAP;
    // One page entry per frame (null for an empty frame); empty when the
    // frames are runtime frames drawn through m_textureIds.
    std::vector<ZoTPageEntry*> m_frames;
    // Texture id of each runtime frame, -1 for none.
    std::vector<int32_t> m_textureIds;
    const char* m_pName = nullptr;

    bool HasPageEntries() const { return !m_frames.empty(); }
};

// Frame number reduced modulo the count, never negative (count above 0).
inline int32_t Sprite_WrapFrame(int32_t frame, int32_t count) {
    int32_t i = frame % count;
    return i < 0 ? i + count : i;
}

// The culling radius of a frame size and origin: the farthest corner's
// distance, each rounded up, computed in single precision.
int32_t Sprite_CullRadius(int32_t width, int32_t height, int32_t xOrigin, int32_t yOrigin);
