// The background table: room backgrounds of old game data, tile sets of
// layer-era game data and images made at run time. The room variables, the
// room reader, the tilemap drawing and the asset-name lookup read it.
// Records of the game data draw from a texture-page entry inside the file
// image; records made at run time keep a bitmap, a texture of their own and
// an owned page entry.
#pragma once
#include <cstdint>

struct ZoTPageEntry;
class CBitmap32;
class IBitmap;

class CBackground {
public:
    CBackground() = default;
    ~CBackground() { Clear(); }
    CBackground(const CBackground&) = delete;
    CBackground& operator=(const CBackground&) = delete;

    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    bool GetTransparent() const { return m_transparent != 0; }
    bool GetSmooth() const { return m_smooth != 0; }
    bool GetPreload() const { return m_preload != 0; }

    // Fills the record from its BGND entry at `entry` (a file offset); false,
    // with the game data error set, for an entry that does not fit the file.
    bool LoadFromChunk(uint32_t entry, const uint8_t* base, uint32_t fileSize, bool layerEra);
    // Deletes the bitmap and an owned page entry, releases the texture and
    // zeroes the size, flags and tile-set fields.
    void Clear();
    // The page-entry address when there is one, else the texture id.
    int64_t GetTexture() const;
    void CreateTexture();
    void FreeTexture();
    // A new owned entry covering the bitmap, unless the entry is game data's.
    void BuildPageEntry();

    // Drawing, the image's top-left on the drawing origin. Angles are
    // degrees, colours 0xBBGGRR, alpha 0..1. Each answers the texture layer's.
    bool DrawSimple(float x, float y) const;
    bool Draw(uint32_t colour, float x, float y, float xScale, float yScale, float angle, float alpha) const;
    bool DrawStretched(uint32_t colour, float x, float y, float width, float height, float alpha) const;
    bool DrawPart(uint32_t colour, float left, float top, float width, float height, float x, float y, float xScale,
                  float yScale, float alpha) const;
    bool DrawGeneral(const uint32_t colours[4], float left, float top, float width, float height, float x, float y,
                     float xScale, float yScale, float angle, float alpha) const;
    bool DrawTiled(bool tileX, bool tileY, uint32_t colour, float x, float y, float xScale, float yScale,
                   float areaLeft, float areaTop, float areaWidth, float areaHeight, float alpha) const;

    // Run-time images.
    // Reads the file (save area first, then the bundle) and decodes it;
    // false when it is missing or cannot be decoded.
    bool LoadFromFile(const char* path, bool transparent, bool smooth, bool preload, bool keepAlpha);
    // Decodes PNG, JPEG or GIF bytes told by their signature; false otherwise.
    bool LoadFromData(const char* path, const uint8_t* data, uint32_t length, bool transparent, bool smooth,
                      bool preload, bool keepAlpha);
    void InitFromImage(IBitmap* image, bool transparent, bool smooth, bool preload, bool keepAlpha);
    void CreateColour(int32_t width, int32_t height, uint32_t colour, bool preload);
    void CreateGradient(int32_t width, int32_t height, uint32_t colour1, uint32_t colour2, int32_t kind,
                        bool preload);
    void SetAlphaFromBackground(const CBackground& source);
    void Assign(const CBackground& source);
    // Gives a game-data background a bitmap read back from its page; false
    // when it has one already or nothing can be read.
    bool CopyFromPages();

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

private:
    void ReleaseImage();
};

// The table, filled from the BGND chunk and by run-time additions.
void Background_RegisterChunkReader();
// Reads the chunk body: false, with the game data error set, for a table or
// entry that does not fit the file.
bool Background_Load(const uint8_t* data, uint32_t size, const uint8_t* base);
// Empties the table (deleting every record).
void Background_Init();
void Background_Free();
// Makes the textures and page entries of run-time images (graphics start-up).
void Background_InitTextures();

int32_t Background_Count();
bool Background_Exists(int32_t index);
CBackground* Background_Data(int32_t index);
// "<undefined>" for an empty or out-of-range slot.
const char* Background_GetName(int32_t index);
// The lowest used index with exactly this name, -1 when none.
int32_t Background_Find(const char* name);

// Appends a record of the given size under a name (copied); answers its
// index. Tests and fixtures.
int32_t Background_AddRecord(const char* name, int32_t width, int32_t height);
void Background_ClearTable();

// Run-time slots, named "__newbackground<index>".
int32_t Background_AddEmpty();
int32_t Background_CreateEmpty();
// Files in the save area or the bundle, or http/https addresses (the image
// arrives later with the image-loaded asynchronous event). -1 / false on
// failure.
int32_t Background_Add(const char* name, bool transparent, bool smooth, bool preload);
bool Background_Replace(int32_t index, const char* name, bool transparent, bool smooth, bool preload);
int32_t Background_AddAlpha(const char* name, bool preload);
bool Background_ReplaceAlpha(int32_t index, const char* name, bool preload);
bool Background_Delete(int32_t index);
int32_t Background_Duplicate(int32_t index);
bool Background_Assign(int32_t destination, int32_t source);

// For the run-time operations: drops the last slot (an addition that
// failed); gives an in-range empty slot a record (null out of range).
void Background_DropLast();
CBackground* Background_EnsureRecord(int32_t index);
