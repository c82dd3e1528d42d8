/*
 * Lays out the sprite chunk as a count, an offset table and one entry per filled slot.
 * WriteSprites writes the fields common to all sprites, then picks one of the vector, skeleton,
 * extended bitmap or plain bitmap forms. Vector and skeleton entries end early, while the bitmap
 * forms go on to frames and masks, which PackMask reduces to bits. Frame references point into the
 * separate page chunk, so its entry count must be the one passed in.
 */
#include "gamepack/chunk_writers_sprites.h"
#include "gamepack/chunk_writers_vector.h"

namespace gamepack {

// Each row starts on a new byte, so a width of 10 takes 2 bytes a row and the pixel at x = 9 sets
// bit 0x40 of the second byte. The result has the full size even if the mask is shorter than width
// x height; the pixels it lacks count as empty.
Bytes PackMask(const std::vector<uint8_t>& mask, int32_t width, int32_t height) {
    const size_t rowBytes = (static_cast<size_t>(width) + 7) / 8;
    Bytes out(rowBytes * static_cast<size_t>(height), 0);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const size_t at = static_cast<size_t>(y) * width + x;
            if (at < mask.size() && mask[at] != 0)
                out[static_cast<size_t>(y) * rowBytes + x / 8] |= static_cast<uint8_t>(0x80u >> (x % 8));
        }
    return out;
}

namespace {

// The extended entry of a vector sprite: kind 1, the data's version word,
// from version 8 the page-entry list, then the vector data.
void WriteVectorEntry(ChunkBuilder& c, const SpriteSource& s, const ChunkBuilder& pages, uint32_t pageCount,
                      bool layerEra) {
    // The -1 stands where a plain entry has its frame count, which marks the extended form.
    c.I32(-1);
    c.U32(1);   // version word
    c.U32(1);   // vector
    if (layerEra) {
        c.F32(s.playbackSpeed);
        c.I32(s.playbackSpeedType);
    }
    c.I32(s.vector->version);
    if (s.vector->version >= 8) {
        c.U32(static_cast<uint32_t>(s.frames.size()));
        for (int32_t page : s.frames) {
            // An index outside the page chunk becomes 0. A valid one points past the count word
            // and the offset table to a 22-byte entry: page 2 of 3 lies at 4 + 12 + 44 = 60.
            if (page < 0 || static_cast<uint32_t>(page) >= pageCount)
                c.U32(0);
            else
                c.OffsetIn(pages, 4 + 4 * pageCount + 22 * static_cast<uint32_t>(page));
        }
    }
    const Bytes data = WriteVectorData(*s.vector);
    c.Raw(data.data(), data.size());
    c.Zeros((4 - c.Size() % 4) % 4);
}

}  // namespace

void WriteSprites(GameFileWriter& w, const std::vector<std::optional<SpriteSource>>& sprites,
                  const ChunkBuilder& pages, uint32_t pageCount, bool layerEra) {
    ChunkBuilder& c = w.AddChunk("SPRT");
    const uint32_t count = static_cast<uint32_t>(sprites.size());
    c.U32(count);
    const uint32_t table = c.Size();
    // The table is reserved as zeros and patched as entries are written, so an empty slot simply
    // keeps its 0.
    c.Zeros(4ull * count);
    for (uint32_t i = 0; i < count; ++i) {
        if (!sprites[i]) continue;
        const SpriteSource& s = *sprites[i];
        c.LocalOffsetAt(table + 4 * i, c.Size());
        c.Text(s.name);
        c.I32(s.width);
        c.I32(s.height);
        // The box is stored as left, right, bottom, top, which is not the order of the fields in
        // SpriteSource.
        c.I32(s.bboxLeft);
        c.I32(s.bboxRight);
        c.I32(s.bboxBottom);
        c.I32(s.bboxTop);
        c.U32(s.transparent ? 1 : 0);
        c.U32(s.smooth ? 1 : 0);
        c.U32(s.preload ? 1 : 0);
        c.I32(s.bboxMode);
        c.I32(s.collisionKind);
        c.I32(s.xOrigin);
        c.I32(s.yOrigin);
        const uint32_t frames = static_cast<uint32_t>(s.frames.size());
        bool writeFrames = true;
        // Vector data takes precedence over the extended flag and the skeleton block. The block
        // itself is looked at only when extended is set.
        if (s.vector) {
            WriteVectorEntry(c, s, pages, pageCount, layerEra);
            continue;
        }
        if (s.extended) {
            c.I32(-1);
            c.U32(1);   // version word
            c.U32(s.skeletonBlock.empty() ? 0 : 2);   // bitmap or skeleton
            if (!s.skeletonBlock.empty()) {
                if (layerEra) {
                    c.F32(s.playbackSpeed);
                    c.I32(s.playbackSpeedType);
                }
                c.Raw(s.skeletonBlock.data(), s.skeletonBlock.size());
                c.Zeros((4 - c.Size() % 4) % 4);
                continue;
            }
            if (layerEra) {
                c.F32(s.playbackSpeed);
                c.I32(s.playbackSpeedType);
                c.U32(frames);
            } else {
                writeFrames = false;   // the old extended form carries no frames
            }
        } else {
            c.U32(frames);
            if (layerEra && frames == 0) c.U32(0);
        }
        if (writeFrames) {
            for (int32_t page : s.frames) {
                if (page < 0 || static_cast<uint32_t>(page) >= pageCount)
                    c.U32(0);
                else
                    c.OffsetIn(pages, 4 + 4 * pageCount + 22 * static_cast<uint32_t>(page));
            }
        }
        // The mask count is independent of the frame count. Masks follow each other unpadded, each
        // sized by the sprite's full width and height, and only the end of the entry is aligned.
        c.U32(static_cast<uint32_t>(s.masks.size()));
        for (const std::vector<uint8_t>& mask : s.masks) {
            const Bytes packed = PackMask(mask, s.width, s.height);
            c.Raw(packed.data(), packed.size());
        }
        c.Zeros((4 - c.Size() % 4) % 4);   // the next entry starts aligned
    }
}

}  // namespace gamepack
