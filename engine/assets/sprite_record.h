// The sprite record: frames on texture pages (or runtime frames), size and
// origin, the collision box and pixel masks, and the draw and precise
// collision members.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/sprite_frames.h"

struct ZoTPageEntry;
class IBitmap;
struct CSkeletonSprite;
namespace vector_sprite {
struct VectorSprite;
}

enum SpriteBoundingBoxMode : int32_t {
    SPRITE_BBOX_AUTOMATIC = 0,
    SPRITE_BBOX_FULL_IMAGE = 1,
    SPRITE_BBOX_MANUAL = 2,
};

enum SpriteMaskShape : int32_t {
    SPRITE_MASK_PRECISE = 0,
    SPRITE_MASK_RECTANGLE = 1,
    SPRITE_MASK_ELLIPSE = 2,
    SPRITE_MASK_DIAMOND = 3,
};

// The pixels of a runtime frame: width x height words 0xAARRGGBB, rows from
// the top.
struct SpriteBitmap {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

struct CSprite : SpriteFrames {
    // Collision box in frame pixels (inclusive) and how it is kept.
    int32_t m_bboxMode = SPRITE_BBOX_AUTOMATIC;
    int32_t m_bboxLeft = 0, m_bboxTop = 0, m_bboxRight = 0, m_bboxBottom = 0;
    uint8_t m_precise = 0;   // collision kind 1: pixel masks
    uint8_t m_rotated = 0;   // collision kind 2: rotated rectangle
    uint8_t m_transparent = 1;
    uint8_t m_smooth = 0;
    uint8_t m_preload = 1;
    uint8_t m_ownedEntries = 0;   // page entries made at run time
    // Unpacked masks (m_width * m_height bytes each, row by row, non-zero =
    // solid); frame f uses mask f modulo their count. Empty: masks not built.
    // The game data's packed masks are unpacked on first use, hence mutable.
    mutable std::vector<std::vector<uint8_t>> m_masks;
    mutable uint8_t m_separateMasks = 1;
    int32_t m_packedMaskCount = 0;
    const uint8_t* m_pPackedMasks = nullptr;   // inside the game data image
    std::vector<SpriteBitmap> m_bitmaps;       // runtime frames
    int32_t m_index = 0;
    float m_playbackSpeed = 30.0f;
    int32_t m_playbackSpeedType = 0;
    // Data of vector and skeleton sprites, kept for their renderers (inside
    // the game data image).
    uint8_t m_vectorLoaded = 0;
    const uint8_t* m_pVectorData = nullptr;
    const uint8_t* m_pSkeletonData = nullptr;
    int32_t m_skeletonParams[5] = {};   // skeleton text, atlas text and image lengths, page width, height
    // The skeleton made from that data on first use (copies of the record share it).
    mutable std::shared_ptr<CSkeletonSprite> m_pSkeleton;
    // Loaded vector data (vector/vector_sprite.h); null when there is none.
    std::shared_ptr<vector_sprite::VectorSprite> m_pVector;

    // Empties the record (the packed-mask fields stay).
    void Clear();
    // Fills the record from its SPRT entry at `entry` (a file offset);
    // false, with the game data error set, for an entry that does not fit
    // the file.
    bool LoadFromChunk(uint32_t entry, const uint8_t* base, uint32_t fileSize, bool layerEra);
    void ComputeCullRadius() { m_cullRadius = Sprite_CullRadius(m_width, m_height, m_xOrigin, m_yOrigin); }

    // A page-entry address for game data frames, else a texture id; -1 for a
    // vector sprite or one without frames.
    int64_t GetTexture(int32_t frame) const;
    // left, top, right, bottom of a frame's image inside the frame; zeros
    // for a frame out of range.
    void GetFrameBounds(int32_t frame, int32_t out[4]) const;

    // Vector sprites (vector/): bounded read of `size` bytes; a bad input is
    // refused with a console line and leaves no vector data. Chunk sprites
    // keep their entry's box and origin unless precise.
    bool LoadVectorData(const uint8_t* data, size_t size, int32_t xOrigin, int32_t yOrigin, bool fromChunk);
    bool LoadVectorFile(const char* path, int32_t xOrigin, int32_t yOrigin);
    void BuildVectorMasks();
    void DrawVector(int32_t frame, uint32_t colour, float x, float y, float xScale, float yScale, float angle,
                    float alpha) const;

    // Drawing (see graphics/sprite_draw.h).
    void Draw(int32_t frame, uint32_t colour, float x, float y, float xScale, float yScale, float angle,
              float alpha) const;
    void DrawSimple(int32_t frame, float x, float y) const;
    void DrawPos(int32_t frame, uint32_t colour, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                 float y4, float alpha) const;
    void DrawStretched(int32_t frame, uint32_t colour, float x, float y, float width, float height,
                       float alpha) const;
    void DrawPart(int32_t frame, uint32_t colour, float left, float top, float width, float height, float x, float y,
                  float xScale, float yScale, float alpha) const;
    void DrawGeneral(int32_t frame, const uint32_t colours[4], float left, float top, float width, float height,
                     float x, float y, float xScale, float yScale, float angle, float alpha) const;
    void DrawTiled(int32_t frame, bool tileX, bool tileY, uint32_t colour, float x, float y, float xScale,
                   float yScale, float areaLeft, float areaTop, float areaWidth, float areaHeight, float alpha) const;

    // Frames made at run time (runtime_sprite*.cpp): one bitmap and one
    // texture per frame, no page entries. keepAlpha takes the image's own
    // alpha; otherwise transparent removes the bottom-left pixel's colour.
    void LoadStrip(IBitmap* image, bool transparent, bool smooth, int32_t imageCount, bool keepAlpha);
    bool InitFromImage(IBitmap* image, int32_t imageCount, bool precise, bool transparent, bool smooth,
                       int32_t xOrigin, int32_t yOrigin, bool keepAlpha);
    // PNG, JPEG or GIF bytes or file (save area first, then the bundle);
    // false when missing or undecodable.
    bool LoadFromData(const uint8_t* data, size_t length, int32_t imageCount, bool precise, bool transparent,
                      bool smooth, int32_t xOrigin, int32_t yOrigin, bool keepAlpha);
    bool LoadFromFile(const char* path, int32_t imageCount, bool precise, bool transparent, bool smooth,
                      bool preload, int32_t xOrigin, int32_t yOrigin, bool keepAlpha);
    void CreateTextures();
    void FreeTextures();
    void CreateFromBitmap(IBitmap* image, bool precise, bool transparent, bool smooth, bool preload,
                          int32_t xOrigin, int32_t yOrigin, bool keepAlpha);
    // Appends the image, resized to the sprite's size, as a new frame.
    void AddFromBitmap(IBitmap* image, bool transparent, bool smooth, bool keepAlpha);
    void Merge(const CSprite& source);
    void SetAlphaFromSprite(const CSprite& source);
    void Assign(const CSprite& source);
    bool MakeFrameBitmapsFromPages();
    bool HasRuntimeFrames() const { return !m_bitmaps.empty() && !HasPageEntries(); }

    // Masks and the collision box.
    void UnpackMasks() const;
    void CreateMasks();
    void SetPrecise(bool precise);
    void SetBoundingBoxMode(int32_t mode);
    void SetBoundingBox(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void ComputeBoundingBox();
    // sprite_collision_mask's work: masks of a shape over the box the mode
    // gives; tolerance compares with the pixel word's alpha byte.
    void GenerateCollisionMask(bool separate, int32_t mode, const int32_t manualBox[4], int32_t shape,
                               uint32_t tolerance);

    // Per-pixel tests of a frame placed with its origin at (x, y), scaled and
    // rotated (degrees), against a query shape; box is the instance's
    // bounding box in room pixels. A sprite without masks answers true, one
    // without frames false, and a zero scale collides with nothing.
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
    // Solid mask byte at frame pixel (u, v) (frames wrap over the masks; no
    // masks: solid); false outside the frame.
    bool MaskSolid(int32_t frame, int32_t u, int32_t v) const;
};
