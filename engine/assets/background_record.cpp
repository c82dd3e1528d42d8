// The background record: emptying, reading one BGND entry, its texture and
// page entry, and the draw family over the texture drawing layer.
#include "assets/background_table.h"

#include "assets/bitmap.h"
#include "assets/bitmap_transfer.h"
#include "gamedata/game_file.h"
#include "graphics/texture_draw.h"
#include "graphics/texture_page_entry.h"
#include "graphics/texture_table.h"

namespace background_record_detail {

// Fills a background from its BGND entry and draws it. LoadFromChunk checks each offset before use
// and then points into the file image instead of copying, so the page entry and tile data are
// valid only while that image stays in memory. Run-time images instead go through CreateTexture
// and then BuildPageEntry, in that order, because the entry stores the texture id. The draw
// methods use the page entry when there is one and fall back to the texture id.
constexpr float kDegreesToRadians = 0.017453292f;
// Entry words: name, transparent, smooth, preload, page entry, version.
constexpr uint32_t kPlainEntryBytes = 20;
// The tile cells start right behind these 64 bytes, so this is both the size to check and the
// offset of the data.
constexpr uint32_t kTileSetHeaderBytes = 64;

// Returns false in every case, so a caller can report and leave in one statement. The name is null
// until it has been read from the entry; an empty string then stands in, since %s must not get a
// null pointer.
bool Fail(const char* name, const char* what) {
    GameData_Fail("BGND: background \"%s\": %s", name != nullptr ? name : "", what);
    return false;
}

}  // namespace background_record_detail

void CBackground::ReleaseImage() {
    delete m_pBitmap;
    m_pBitmap = nullptr;
    // Only an entry made by BuildPageEntry is on the heap. One taken from the game data lies
    // inside the file image and must not be deleted. Nulling the pointers and the flag lets this
    // run again, as it does when the destructor follows a Clear.
    if (m_ownsTPE) delete m_pTPE;
    m_pTPE = nullptr;
    m_ownsTPE = 0;
    FreeTexture();
}

void CBackground::Clear() {
    ReleaseImage();
    m_width = m_height = 0;
    m_transparent = m_smooth = m_preload = 0;
    m_tileWidth = m_tileHeight = 0;
    m_tileBorderX = m_tileBorderY = 0;
    m_tileColumns = 0;
    m_tileFrameCount = 0;
    m_tileCount = 0;
    m_tileFrameTime = 0;
    // Just forgotten, not freed: the cells belong to the file image.
    m_pTileData = nullptr;
}

bool CBackground::LoadFromChunk(uint32_t entry, const uint8_t* base, uint32_t fileSize, bool layerEra) {
    using namespace background_record_detail;
    // A failure further down can leave some fields filled, so a caller has to discard the record
    // on false, as Background_Load does.
    Clear();
    const ChunkView file{base, fileSize};
    // Covers the five words at offsets 0 to 16, which are then read without further checks.
    if (!file.Has(entry, kPlainEntryBytes)) return Fail(nullptr, "the entry lies outside the file");
    const char* name = nullptr;
    if (!GameData_TextAt(file.U32(entry), name)) return Fail(nullptr, "the name lies outside the file");
    m_transparent = file.U32(entry + 4) != 0;
    m_smooth = file.U32(entry + 8) != 0;
    m_preload = file.U32(entry + 12) != 0;
    const uint32_t page = file.U32(entry + 16);
    // Offset 0 means no image: the size stays 0 x 0 and no page entry is set.
    if (page != 0) {
        if (!file.Has(page, sizeof(ZoTPageEntry))) return Fail(name, "the page entry lies outside the file");
        if (!PageEntry_OffsetAligned(page)) return Fail(name, "the page entry lies at an odd offset");
        // m_ownsTPE is still 0 from Clear, which marks this pointer as borrowed from the file
        // image.
        m_pTPE = reinterpret_cast<ZoTPageEntry*>(const_cast<uint8_t*>(base) + page);
        m_width = m_pTPE->ow;
        m_height = m_pTPE->oh;
    }
    // Without layerEra the record is complete here, and the word at entry + 20 is not read as a
    // version.
    if (!layerEra) return true;
    uint32_t version = 0;
    if (!file.ReadU32(entry + 20, version)) return Fail(name, "the version lies outside the file");
    if (version < 2) return true;
    // The last field read below is the 8-byte frame time at offset 56, which ends exactly at 64.
    // That is why the result of ReadU64 needs no check.
    if (!file.Has(entry, kTileSetHeaderBytes)) return Fail(name, "the tile-set fields lie outside the file");
    m_tileWidth = file.I32(entry + 24);
    m_tileHeight = file.I32(entry + 28);
    m_tileBorderX = file.I32(entry + 32);
    m_tileBorderY = file.I32(entry + 36);
    m_tileColumns = file.I32(entry + 40);
    m_tileFrameCount = file.I32(entry + 44);
    m_tileCount = file.I32(entry + 48);
    uint64_t frameTime = 0;
    file.ReadU64(entry + 56, frameTime);
    m_tileFrameTime = static_cast<int64_t>(frameTime);
    // Must come before the multiplication below: a negative count converted to uint64_t would
    // become a huge number.
    if (m_tileWidth < 0 || m_tileHeight < 0 || m_tileBorderX < 0 || m_tileBorderY < 0 || m_tileColumns < 0 ||
        m_tileFrameCount < 0 || m_tileCount < 0)
        return Fail(name, "negative tile-set field");
    // The tile data is read in place: every cell number must lie in the file.
    const uint64_t cells = static_cast<uint64_t>(m_tileCount) * static_cast<uint64_t>(m_tileFrameCount);
    // Each cell takes 4 bytes: 10 tiles with 4 frames give 40 cells, so 160 bytes from entry + 64.
    // Both counts are at most 2^31 - 1, so even the byte size fits in 64 bits, and widening entry
    // first keeps the start from wrapping.
    if (!file.Has(uint64_t{entry} + kTileSetHeaderBytes, cells * 4)) return Fail(name, "the tile data lies outside the file");
    const uint8_t* tiles = base + entry + kTileSetHeaderBytes;
    // Tests the address in memory, not the file offset, because the cells are read through a
    // uint32_t pointer.
    if (reinterpret_cast<uintptr_t>(tiles) % alignof(uint32_t) != 0) return Fail(name, "the tile data is not aligned");
    m_pTileData = reinterpret_cast<const uint32_t*>(tiles);
    return true;
}

// The two kinds of result share one integer, so a caller has to tell an address from an id. With
// neither, the answer is -1.
int64_t CBackground::GetTexture() const {
    if (m_pTPE != nullptr) return static_cast<int64_t>(reinterpret_cast<intptr_t>(m_pTPE));
    return m_textureId;
}

// An owned page entry still holds the old id afterwards, so BuildPageEntry has to run once a new
// texture exists.
void CBackground::FreeTexture() {
    if (m_textureId >= 0) GR_Texture_Free(m_textureId);
    m_textureId = -1;
}

void CBackground::CreateTexture() {
    FreeTexture();
    m_textureId = GR_Texture_CreateFromBitmap(m_pBitmap);
    if (m_textureId >= 0 && m_preload) GR_Texture_Preload(m_textureId);
}

// Leaves a game-data entry alone and replaces an owned one, since that holds a copy of the
// bitmap's size and the texture id. Without a bitmap the new entry has size 0 x 0.
void CBackground::BuildPageEntry() {
    if (m_pTPE != nullptr && !m_ownsTPE) return;
    if (m_ownsTPE) delete m_pTPE;
    m_pTPE = nullptr;
    m_ownsTPE = 0;
    const int16_t w = static_cast<int16_t>(m_pBitmap != nullptr ? m_pBitmap->GetWidth() : 0);
    const int16_t h = static_cast<int16_t>(m_pBitmap != nullptr ? m_pBitmap->GetHeight() : 0);
    m_pTPE = new ZoTPageEntry{0, 0, w, h, 0, 0, w, h, w, h, static_cast<int16_t>(m_textureId)};
    m_ownsTPE = 1;
}

bool CBackground::DrawSimple(float x, float y) const {
    return m_pTPE != nullptr ? GR_Texture_DrawSimpleTPE(m_pTPE, x, y) : GR_Texture_DrawSimple(m_textureId, x, y);
}

bool CBackground::Draw(uint32_t colour, float x, float y, float xs, float ys, float angle, float alpha) const {
    // The texture layer takes radians: 90 degrees becomes about 1.5708.
    const float radians = angle * background_record_detail::kDegreesToRadians;
    return m_pTPE != nullptr ? GR_Texture_DrawExtTPE(m_pTPE, colour, 0, 0, x, y, xs, ys, radians, alpha)
                             : GR_Texture_DrawExt(m_textureId, colour, 0, 0, x, y, xs, ys, radians, alpha);
}

bool CBackground::DrawStretched(uint32_t colour, float x, float y, float width, float height, float alpha) const {
    // Written as a negated test so that a NaN size is refused too. The checks on the record's own
    // size prevent a division by zero below.
    if (!(width > 0 && height > 0) || m_width <= 0 || m_height <= 0) return false;
    // Turns the wanted size into scales: an image 64 wide drawn 160 wide gets xs = 2.5.
    const float xs = width / static_cast<float>(m_width), ys = height / static_cast<float>(m_height);
    return m_pTPE != nullptr ? GR_Texture_DrawExtTPE(m_pTPE, colour, 0, 0, x, y, xs, ys, 0, alpha)
                             : GR_Texture_DrawExt(m_textureId, colour, 0, 0, x, y, xs, ys, 0, alpha);
}

bool CBackground::DrawPart(uint32_t colour, float left, float top, float width, float height, float x, float y,
                           float xs, float ys, float alpha) const {
    return m_pTPE != nullptr
               ? GR_Texture_DrawPartTPE(m_pTPE, colour, left, top, width, height, x, y, xs, ys, 0, alpha)
               : GR_Texture_DrawPart(m_textureId, colour, left, top, width, height, x, y, xs, ys, 0, alpha);
}

bool CBackground::DrawGeneral(const uint32_t colours[4], float left, float top, float width, float height, float x,
                              float y, float xs, float ys, float angle, float alpha) const {
    const float radians = angle * background_record_detail::kDegreesToRadians;
    return m_pTPE != nullptr ? GR_Texture_DrawGeneralTPE(m_pTPE, colours, left, top, width, height, x, y, xs, ys,
                                                         radians, alpha)
                             : GR_Texture_DrawGeneral(m_textureId, colours, left, top, width, height, x, y, xs, ys,
                                                      radians, alpha);
}

bool CBackground::DrawTiled(bool tileX, bool tileY, uint32_t colour, float x, float y, float xs, float ys,
                            float areaLeft, float areaTop, float areaWidth, float areaHeight, float alpha) const {
    // The page-entry call takes no area, so the four area values count only when drawing by
    // texture id.
    return m_pTPE != nullptr ? GR_Texture_DrawTiledTPE(m_pTPE, tileX, tileY, colour, 0, 0, x, y, xs, ys, alpha)
                             : GR_Texture_DrawTiled(m_textureId, tileX, tileY, colour, 0, 0, x, y, xs, ys, areaLeft,
                                                    areaTop, areaWidth, areaHeight, alpha);
}
