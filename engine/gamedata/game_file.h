// The game data file in memory: the FORM container, its chunks, the two passes
// over them and the table that hands each chunk to its reader.
//
// Every offset and count read from the file is checked against the file and
// the chunk before use. A fault fails the load with a reason
// (`GameData_LastError`) instead of reading outside the image.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Four letters in file order as the u32 that the file holds ("GEN8" is G,E,N,8).
constexpr uint32_t ChunkTag(const char (&t)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(t[0])) |
           static_cast<uint32_t>(static_cast<uint8_t>(t[1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(t[2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(t[3])) << 24;
}
std::string ChunkTagText(uint32_t tag);

struct ChunkHeader {
    uint32_t tag;
    uint32_t size;
};

// A little-endian u32 at any alignment. Inline: the chunk readers take every
// field through it.
inline uint32_t ReadLE32(const uint8_t* p) {
    if constexpr (std::endian::native == std::endian::little) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    } else {
        return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
               static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    }
}

// Bounds-checked little-endian reads inside one chunk body. Readers test
// `Has(offset, bytes)` (or use the Read* forms) before taking a field.
struct ChunkView {
    const uint8_t* data = nullptr;
    uint32_t size = 0;

    bool Has(uint64_t offset, uint64_t bytes) const { return offset <= size && bytes <= size - offset; }
    uint8_t U8(uint32_t offset) const { return data[offset]; }
    uint16_t U16(uint32_t offset) const { return static_cast<uint16_t>(data[offset] | data[offset + 1] << 8); }
    uint32_t U32(uint32_t offset) const { return ReadLE32(data + offset); }
    int32_t I32(uint32_t offset) const { return static_cast<int32_t>(U32(offset)); }
    uint64_t U64(uint32_t offset) const {
        return static_cast<uint64_t>(U32(offset)) | static_cast<uint64_t>(U32(offset + 4)) << 32;
    }
    float F32(uint32_t offset) const { return std::bit_cast<float>(U32(offset)); }
    // Checked forms: false when the field lies outside the chunk.
    bool ReadU32(uint32_t offset, uint32_t& out) const;
    bool ReadU64(uint32_t offset, uint64_t& out) const;
};

// Loaded-file state: the image the chunk readers keep pointers into.
struct GameDataFile {
    uint8_t* base = nullptr;      // first byte: the base of every offset
    uint32_t size = 0;
    uint32_t formatGeneration = 800;   // 700 after a GEN7 or GENL chunk
    uint32_t tpagOffset = 0;      // data offset of TPAG, 0 while unknown
    uint32_t tpagSize = 0;
    std::vector<int32_t> textureIds;   // one per texture sheet of TXTR
    uint32_t globCount = 0;       // GLOB: global initialisation code indices
    uint32_t globOffset = 0;
    uint32_t stringCount = 0;     // STRG: string count and offset table
    uint32_t stringTableOffset = 0;
    uint32_t codeCount = 0;       // CODE: entry count and entry table
    uint32_t codeTableOffset = 0;
    bool hasCodeChunk = false;
    uint32_t variOffset = 0;      // VARI body and its size in 32-bit words
    uint32_t variWords = 0;
    std::string error;            // why the last pass failed
};

extern GameDataFile g_GameData;

// Reader of one chunk body: (data, size, file base). A reader that finds a
// fault records it with `GameData_Fail` and returns false: the pass stops.
// False without a recorded fault only declines the chunk; the pass goes on.
using ChunkReaderFn = bool (*)(const uint8_t* data, uint32_t size, const uint8_t* base);

// The second pass's reader of a tag. A tag registered without a function is a
// known chunk whose reader is not there yet: it is logged and skipped.
void GameData_RegisterChunkReader(uint32_t tag, ChunkReaderFn reader);
// A reader for the first pass (for example VARI); runs after the built-in
// bookkeeping of that tag.
void GameData_RegisterFirstPassReader(uint32_t tag, ChunkReaderFn reader);
// Run at the start of the second pass, in registration order: the resets of
// the tables that the chunks fill. And after the walk (linking by name).
void GameData_AddResetHook(void (*hook)());
void GameData_AddAfterWalkHook(void (*hook)());
// Checks of what the whole walk read (for example that the room order names
// rooms the file holds), run after the after-walk hooks. A check that fails
// records the reason with `GameData_Fail` and answers false: the load fails.
void GameData_AddCheckHook(bool (*check)());
// Run whenever the second pass ends, and when the first fails: work a reader
// left running must end before the image can go.
void GameData_AddPassEndHook(void (*hook)());
// Restores the built-in reader table and drops every registration.
void GameData_ResetRegistry();
// Counts GameData_ResetRegistry calls: a module that registered its readers
// under an older count has lost them and registers them again.
uint32_t GameData_RegistryGeneration();

// The container: "FORM" (either byte order), a size field equal to the file
// size minus 8, at least 9 bytes, and chunks that tile the rest exactly.
bool GameData_CheckContainer(const uint8_t* image, uint32_t size, std::string& why);

// First pass: header, strings, code table, variables. Returns false (with
// `g_GameData.error`) for a bad container or chunk.
bool Code_Load(uint8_t* image, int32_t size);
// Second pass: every chunk to its reader, in file order. False for a null
// image, a bad container, an unknown tag or a failing reader.
bool GameData_ProcessChunks(uint8_t* image, int32_t size);

// The text that a u32 offset field names: null for 0 or an offset whose text
// is not NUL-terminated inside the file.
const char* GameData_StringAt(const uint8_t* field, const uint8_t* base);
// Checked form for readers: true with null for 0, true with the text for a good
// offset, false for an offset outside the file or an unterminated text.
bool GameData_TextAt(uint32_t offset, const char*& out);
// A string of the STRG table by index (null when out of range or bad).
const char* GameData_StringByIndex(uint32_t index);
// Is [offset, offset + bytes) inside the loaded image?
bool GameData_InFile(uint64_t offset, uint64_t bytes);

// Records why the load failed; the first reason is kept.
void GameData_Fail(const char* format, ...) __attribute__((format(printf, 1, 2)));
const char* GameData_LastError();

// Forgets the loaded image (it is not freed here).
void GameData_Forget();
