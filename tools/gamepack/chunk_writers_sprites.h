// Writer of the SPRT chunk: the inverse of the sprite reader.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "assets/vector/vector_data.h"
#include "gamepack/writer.h"

namespace gamepack {

struct SpriteSource {
    std::string name;
    int32_t width = 0, height = 0;
    int32_t bboxLeft = 0, bboxTop = 0, bboxRight = 0, bboxBottom = 0;
    bool transparent = true, smooth = false, preload = true;
    int32_t bboxMode = 0;        // 0 automatic, 1 full image, 2 manual
    int32_t collisionKind = 0;   // 1 precise, 2 rotated rectangle
    int32_t xOrigin = 0, yOrigin = 0;
    std::vector<int32_t> frames;   // texture-page entry index per frame, -1: empty frame
    // Unpacked masks (width * height bytes, non-zero = solid), written packed.
    std::vector<std::vector<uint8_t>> masks;
    // The extended form of a bitmap sprite, with the playback speed in
    // layer-era data.
    bool extended = false;
    float playbackSpeed = 30.0f;
    int32_t playbackSpeedType = 0;
    // Non-empty: a skeleton sprite (extended form), this block
    // (SkeletonBlock, chunk_writers_skeleton.h) in place of frames and masks.
    Bytes skeletonBlock;
    // A vector sprite: its data (written in its own format version; from
    // version 8 `frames` lists the page entries of its bitmaps and gradients).
    std::optional<vector_sprite::VectorData> vector;
};

// SPRT: count, entry offsets (0 for an empty slot), the entries. Frames
// point at entries of `pages` (a TPAG chunk of the same writer, holding
// `pageCount` entries).
void WriteSprites(GameFileWriter& w, const std::vector<std::optional<SpriteSource>>& sprites,
                  const ChunkBuilder& pages, uint32_t pageCount, bool layerEra);

// Mask bytes packed eight pixels a byte, the leftmost in the top bit.
Bytes PackMask(const std::vector<uint8_t>& mask, int32_t width, int32_t height);

}  // namespace gamepack
