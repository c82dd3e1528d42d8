// The sprite record: emptying, reading one SPRT entry, texture handles and
// frame bounds, and the draw members over the graphics draw family.
#include "assets/sprite_record.h"

#include <cstring>

#include "assets/skeleton/skeleton_instance.h"
#include "gamedata/game_file.h"
#include "graphics/sprite_draw.h"
#include "graphics/texture_page_entry.h"

namespace sprite_record_detail {

// Skeleton sprites have no frame list here; the largest int keeps tests such as m_frameCount < 1
// from treating them as empty.
constexpr int32_t kSkeletonFrameCount = 0x7FFFFFFF;

// Reads of the entry's fields as file offsets, every one checked.
struct EntryReader {
    ChunkView file;
    const char* name;

    // Returns false in every case, so a reader can report and leave in one statement. The name is
    // null until the entry's header has been read.
    bool Fail(const char* what) const {
        GameData_Fail("SPRT: sprite \"%s\": %s", name != nullptr ? name : "", what);
        return false;
    }
    // Offsets are summed in 64 bits and checked before narrowing; otherwise 0x100000000 would wrap
    // to 0 and read the start of the file.
    bool Word(uint64_t at, uint32_t& out) const { return at <= 0xFFFFFFFFull && file.ReadU32(static_cast<uint32_t>(at), out); }
    // Appends the page entry at file offset `at` (0: an empty frame), used in
    // place; false (with the reason) when it is outside the file or odd.
    bool Frame(uint32_t at, std::vector<ZoTPageEntry*>& frames) const {
        if (at != 0) {
            if (!file.Has(at, sizeof(ZoTPageEntry))) return Fail("a frame lies outside the file");
            if (!PageEntry_OffsetAligned(at)) return Fail("a frame's page entry lies at an odd offset");
        }
        // An empty frame still takes its place as a null, so later frames keep their numbers.
        // Other entries point into the file's memory, which must outlive the record and is not the
        // record's to free.
        frames.push_back(at != 0 ? reinterpret_cast<ZoTPageEntry*>(const_cast<uint8_t*>(file.data) + at) : nullptr);
        return true;
    }
};

// Opaque bounds of a bitmap (alpha not 0); false when it has none.
bool OpaqueBounds(const SpriteBitmap& b, int32_t out[4]) {
    // The first visible pixel sets all four values, so out needs no starting value; it is left
    // untouched when the bitmap has none.
    bool any = false;
    for (int32_t y = 0; y < b.height; ++y)
        for (int32_t x = 0; x < b.width; ++x) {
            if ((b.pixels[static_cast<size_t>(y) * b.width + x] & 0xFF000000u) == 0) continue;
            if (!any || x < out[0]) out[0] = x;
            if (!any || y < out[1]) out[1] = y;
            if (!any || x > out[2]) out[2] = x;
            if (!any || y > out[3]) out[3] = y;
            any = true;
        }
    return any;
}

}  // namespace sprite_record_detail

// Returns the record to an empty 1 by 1 bitmap sprite. Pointers into the game data are only
// dropped, while the built vector and skeleton objects are released by their reset. LoadFromChunk
// relies on this, as several of its paths leave fields unset.
void CSprite::Clear() {
    m_bitmaps.clear();
    m_textureIds.clear();
    m_ownedEntries = 0;
    m_frameCount = 0;
    m_bboxLeft = m_bboxTop = m_bboxRight = m_bboxBottom = 0;
    m_transparent = 1;
    m_smooth = 0;
    m_preload = 1;
    m_bboxMode = SPRITE_BBOX_AUTOMATIC;
    m_precise = 1;
    m_rotated = 0;
    m_width = m_height = 1;
    m_xOrigin = m_yOrigin = 0;
    m_frames.clear();
    m_masks.clear();
    m_pName = nullptr;
    m_index = 0;
    m_type = SPRITE_TYPE_BITMAP;
    m_vectorLoaded = 0;
    m_pVectorData = nullptr;
    m_pVector.reset();
    m_pSkeletonData = nullptr;
    m_pSkeleton.reset();
}

// Reads fifteen fixed words, then branches on the last: -1 means a longer entry with a type,
// anything else a plain list of frames. Masks, frames, skeleton and vector data are kept as
// pointers into base, so that buffer must stay in place. After a false return the record may be
// half filled.
bool CSprite::LoadFromChunk(uint32_t entry, const uint8_t* base, uint32_t fileSize, bool layerEra) {
    using namespace sprite_record_detail;
    Clear();
    EntryReader r{ChunkView{base, fileSize}, nullptr};
    uint32_t w[15];
    for (int k = 0; k < 15; ++k)
        if (!r.Word(uint64_t{entry} + 4u * k, w[k])) return r.Fail("the entry lies outside the file");
    if (w[0] != 0 && !GameData_TextAt(w[0], r.name)) return r.Fail("the name lies outside the file");
    m_width = static_cast<int32_t>(w[1]);
    m_height = static_cast<int32_t>(w[2]);
    // Must come before any size is computed: the mask sizes convert both sides to unsigned, where
    // a negative one becomes enormous.
    if (m_width < 0 || m_height < 0) return r.Fail("negative frame size");
    // The file order is left, right, bottom, top, unlike the left, top, right, bottom used for
    // boxes elsewhere.
    m_bboxLeft = static_cast<int32_t>(w[3]);
    m_bboxRight = static_cast<int32_t>(w[4]);
    m_bboxBottom = static_cast<int32_t>(w[5]);
    m_bboxTop = static_cast<int32_t>(w[6]);
    m_transparent = w[7] != 0;
    m_smooth = w[8] != 0;
    m_preload = w[9] != 0;
    m_bboxMode = static_cast<int32_t>(w[10]);
    // One word holds both flags: 1 is precise, 2 is rotated, and any other value sets neither.
    m_precise = w[11] == 1;
    m_rotated = w[11] == 2;
    m_xOrigin = static_cast<int32_t>(w[12]);
    m_yOrigin = static_cast<int32_t>(w[13]);
    int32_t count = static_cast<int32_t>(w[14]);
    // Just past the fifteen words, 15 * 4 = 60. The position is 64 bits wide so that later
    // additions do not wrap around.
    uint64_t p = uint64_t{entry} + 60;
    // In the longer entry the type sits at +64 and its data starts at +68; the word at +60 is
    // passed over.
    if (count == -1) {
        uint32_t type = 0;
        if (!r.Word(uint64_t{entry} + 64, type)) return r.Fail("the entry lies outside the file");
        m_type = static_cast<int32_t>(type);
        p = uint64_t{entry} + 68;
        if (layerEra) {
            uint32_t speed = 0, speedType = 0;
            if (!r.Word(p, speed) || !r.Word(p + 4, speedType)) return r.Fail("the entry lies outside the file");
            // The word holds the bits of a float, so they are copied; a cast would convert the
            // number instead. 0x41F00000 becomes 30.0.
            std::memcpy(&m_playbackSpeed, &speed, sizeof(float));
            m_playbackSpeedType = static_cast<int32_t>(speedType);
            p += 8;
        }
        // Replaces the -1 marker, so that a bitmap sprite falling through to the frame list below
        // does not fail the check for negative counts.
        count = 0;
        if (m_type == SPRITE_TYPE_SKELETON) {
            for (int k = 0; k < 5; ++k) {
                uint32_t v = 0;
                if (!r.Word(p + 4 + 4u * k, v)) return r.Fail("the skeleton parameters lie outside the file");
                m_skeletonParams[k] = static_cast<int32_t>(v);
            }
            // The first three parameters are byte sizes. Each is checked for a sign before the
            // cast, and the sum is made in 64 bits, as three large ints would overflow 32.
            const int32_t* k = m_skeletonParams;
            if (k[0] < 0 || k[1] < 0 || k[2] < 0 ||
                !r.file.Has(p + 24, uint64_t(uint32_t(k[0])) + uint32_t(k[1]) + uint32_t(k[2])))
                return r.Fail("the skeleton data lies outside the file");
            m_pSkeletonData = base + p + 24;
            m_frameCount = kSkeletonFrameCount;
            return true;
        }
        if (m_type == SPRITE_TYPE_VECTOR) {
            uint32_t version = 0;
            if (!r.Word(p, version)) return r.Fail("the vector data lies outside the file");
            uint64_t data = p + 4;
            // From version 8 a frame list stands between the version and the vector data: with n =
            // 2 the list starts at p + 8 and the data at p + 16.
            if (version >= 8) {
                uint32_t n = 0;
                if (!r.Word(p + 4, n) || !r.file.Has(p + 8, 4ull * n)) return r.Fail("the frame list lies outside the file");
                for (uint32_t k = 0; k < n; ++k) {
                    if (!r.Frame(r.file.U32(static_cast<uint32_t>(p + 8 + 4ull * k)), m_frames)) return false;
                }
                data = p + 8 + 4ull * n;
            }
            m_pVectorData = base + data;
            // The bounds test must come first: with data past the end, fileSize - data would wrap
            // to a huge length.
            if (data > fileSize ||
                !LoadVectorData(m_pVectorData, fileSize - data, m_xOrigin, m_yOrigin, true))
                return r.Fail("the vector data is damaged");
            return true;
        }
        // A type not handled above is accepted with just its header fields, no frames and no
        // masks.
        if (m_type != SPRITE_TYPE_BITMAP) return true;
    }
    // Reached both by a longer bitmap entry and by a plain one whose fifteenth word is 0; in
    // either case the real count is the word at p.
    if (count == 0 && layerEra) {
        uint32_t n = 0;
        if (!r.Word(p, n)) return r.Fail("the frame count lies outside the file");
        count = static_cast<int32_t>(n);
        p += 4;
    }
    // Proves the whole list is in the file before the reserve, so a damaged count cannot ask for
    // memory far beyond the file's size. It also covers the unchecked U32 reads in the loop.
    if (count < 0 || !r.file.Has(p, 4ull * static_cast<uint32_t>(count))) return r.Fail("the frame list lies outside the file");
    m_frameCount = count;
    m_frames.reserve(static_cast<size_t>(count));
    for (int32_t k = 0; k < count; ++k) {
        if (!r.Frame(r.file.U32(static_cast<uint32_t>(p + 4ull * k)), m_frames)) return false;
    }
    p += 4ull * static_cast<uint32_t>(count);
    uint32_t masks = 0;
    // The count word is required even for a sprite without masks.
    if (!r.Word(p, masks)) return r.Fail("the mask count lies outside the file");
    m_packedMaskCount = static_cast<int32_t>(masks);
    m_pPackedMasks = nullptr;
    if (m_packedMaskCount >= 1) {
        // Each row is rounded up to whole bytes as UnpackMasks reads them: 3 masks of 10 by 4 take
        // 3 * 4 * 2 = 24 bytes.
        const uint64_t bytes = uint64_t{masks} * static_cast<uint64_t>(m_height) * ((static_cast<uint64_t>(m_width) + 7) / 8);
        if (!r.file.Has(p + 4, bytes)) return r.Fail("the collision masks lie outside the file");
        m_pPackedMasks = base + p + 4;
        m_separateMasks = m_packedMaskCount == m_frameCount;
    } else {
        // A negative count is treated as no masks rather than as damage.
        m_packedMaskCount = 0;
    }
    ComputeCullRadius();
    return true;
}

// The handle has two meanings: for frames of the game data it is the address of the page entry,
// for runtime frames the texture id. -1 means no texture, but an empty frame of the game data
// gives 0, from its null entry.
int64_t CSprite::GetTexture(int32_t frame) const {
    if (m_type == SPRITE_TYPE_VECTOR || m_frameCount < 1) return -1;
    const int32_t i = Sprite_WrapFrame(frame, m_frameCount);
    if (HasPageEntries() && !m_ownedEntries)
        return i < static_cast<int32_t>(m_frames.size()) ? static_cast<int64_t>(reinterpret_cast<intptr_t>(m_frames[i])) : -1;
    return i < static_cast<int32_t>(m_textureIds.size()) ? static_cast<int64_t>(m_textureIds[i]) : -1;
}

// Unlike GetTexture, this does not wrap the frame number: one out of range gives four zeros, as
// does an empty frame. For a page entry with xOffset 5 and w 8 the left is 5 and the right 13.
void CSprite::GetFrameBounds(int32_t frame, int32_t out[4]) const {
    out[0] = out[1] = out[2] = out[3] = 0;
    if (frame < 0 || frame >= m_frameCount) return;
    if (HasPageEntries()) {
        const ZoTPageEntry* e = frame < static_cast<int32_t>(m_frames.size()) ? m_frames[frame] : nullptr;
        if (e == nullptr) return;
        out[0] = e->xOffset;
        out[1] = e->yOffset;
        out[2] = e->xOffset + e->w;
        out[3] = e->yOffset + e->h;
        return;
    }
    if (frame < static_cast<int32_t>(m_bitmaps.size()) && !sprite_record_detail::OpaqueBounds(m_bitmaps[frame], out))
        out[0] = out[1] = out[2] = out[3] = 0;
}

void CSprite::Draw(int32_t frame, uint32_t colour, float x, float y, float xScale, float yScale, float angle,
                   float alpha) const {
    // Skeleton sprites pose and draw their skeleton (the drawing instance's
    // own state when there is one).
    if (m_type == SPRITE_TYPE_SKELETON) {
        // With no skeleton to be had, nothing is drawn.
        if (CSkeletonSprite* skeleton = Skeleton_SpriteSkeleton(this))
            skeleton->Draw(frame, colour, x, y, xScale, yScale, angle, alpha);
        return;
    }
    if (m_type == SPRITE_TYPE_VECTOR) return DrawVector(frame, colour, x, y, xScale, yScale, angle, alpha);
    GR_Sprite_Draw(*this, frame, colour, x, y, xScale, yScale, angle, alpha);
}

// A skeleton has to be posed first, so it goes through Draw with white, unit scale, no rotation
// and full alpha.
void CSprite::DrawSimple(int32_t frame, float x, float y) const {
    if (m_type == SPRITE_TYPE_SKELETON) {
        Draw(frame, 0xFFFFFF, x, y, 1, 1, 0, 1);
        return;
    }
    GR_Sprite_DrawSimple(*this, frame, x, y);
}

// Like the stretched, part, general and tiled members below, this has no branch for the sprite
// type: the record goes straight to the graphics function, and skeletons are not posed here.
void CSprite::DrawPos(int32_t frame, uint32_t colour, float x1, float y1, float x2, float y2, float x3, float y3,
                      float x4, float y4, float alpha) const {
    GR_Sprite_DrawPos(*this, frame, colour, x1, y1, x2, y2, x3, y3, x4, y4, alpha);
}

void CSprite::DrawStretched(int32_t frame, uint32_t colour, float x, float y, float width, float height,
                            float alpha) const {
    GR_Sprite_DrawStretched(*this, frame, colour, x, y, width, height, alpha);
}

void CSprite::DrawPart(int32_t frame, uint32_t colour, float left, float top, float width, float height, float x,
                       float y, float xScale, float yScale, float alpha) const {
    GR_Sprite_DrawPart(*this, frame, colour, left, top, width, height, x, y, xScale, yScale, alpha);
}

void CSprite::DrawGeneral(int32_t frame, const uint32_t colours[4], float left, float top, float width,
                          float height, float x, float y, float xScale, float yScale, float angle, float alpha) const {
    GR_Sprite_DrawGeneral(*this, frame, colours, left, top, width, height, x, y, xScale, yScale, angle, alpha);
}

void CSprite::DrawTiled(int32_t frame, bool tileX, bool tileY, uint32_t colour, float x, float y, float xScale,
                        float yScale, float areaLeft, float areaTop, float areaWidth, float areaHeight,
                        float alpha) const {
    GR_Sprite_DrawTiled(*this, frame, tileX, tileY, colour, x, y, xScale, yScale, areaLeft, areaTop, areaWidth,
                        areaHeight, alpha);
}
