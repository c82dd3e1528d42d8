// The loaded game data image: checked field access, the container test, texts
// by offset and the reason a load failed.
#include "gamedata/game_file.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

// Keeps the one shared image record that the text lookups and error functions work on, while the
// container check judges only the image passed to it. A lookup by index goes through the string
// table to an entry and then to GameData_TextAt, which requires a terminator inside the image.
// Returned texts point into the image, so they last no longer than it does.
GameDataFile g_GameData;

std::string ChunkTagText(uint32_t tag) {
    std::string s;
    for (int i = 0; i < 4; ++i) {
        // The lowest byte comes first, so 0x384E4547 gives GEN8.
        char c = static_cast<char>((tag >> (8 * i)) & 0xFF);
        s.push_back(c >= 32 && c < 127 ? c : '?');
    }
    return s;
}

bool ChunkView::ReadU32(uint32_t offset, uint32_t& out) const {
    if (!Has(offset, 4)) return false;
    out = U32(offset);
    return true;
}

bool ChunkView::ReadU64(uint32_t offset, uint64_t& out) const {
    if (!Has(offset, 8)) return false;
    out = U64(offset);
    return true;
}

bool GameData_CheckContainer(const uint8_t* image, uint32_t size, std::string& why) {
    if (image == nullptr) {
        why = "no game data image";
        return false;
    }
    if (size < 9) {
        why = "the file is too small to be a game data file (" + std::to_string(size) + " bytes)";
        return false;
    }
    uint32_t magic = ReadLE32(image);
    if (magic != ChunkTag("FORM") && magic != ChunkTag("MROF")) {
        why = "the file does not start with a FORM header";
        return false;
    }
    uint32_t declared = ReadLE32(image + 4);
    // The size test above keeps this subtraction from wrapping; a 100-byte file must declare 92.
    if (declared != size - 8) {
        why = "the size field says " + std::to_string(declared) + " bytes of chunks but the file holds " +
              std::to_string(size - 8);
        return false;
    }
    uint64_t pos = 8;
    while (pos < size) {
        if (size - pos < 8) {
            why = "a chunk header at offset " + std::to_string(pos) + " runs past the end of the file";
            return false;
        }
        uint32_t tag = ReadLE32(image + pos);
        uint32_t chunkSize = ReadLE32(image + pos + 4);
        // At least 8 bytes remain here, so the subtraction cannot wrap. With size 30 and pos 8, a
        // chunk may hold up to 14 bytes; exactly 14 moves pos to 30 and ends the walk.
        if (chunkSize > size - pos - 8) {
            why = "chunk " + ChunkTagText(tag) + " at offset " + std::to_string(pos) + " declares " +
                  std::to_string(chunkSize) + " bytes but only " + std::to_string(size - pos - 8) + " remain";
            return false;
        }
        pos += 8 + static_cast<uint64_t>(chunkSize);
    }
    return true;
}

bool GameData_InFile(uint64_t offset, uint64_t bytes) {
    // Comparing with the remaining bytes avoids a sum of offset and bytes that could wrap.
    return g_GameData.base != nullptr && offset <= g_GameData.size && bytes <= g_GameData.size - offset;
}

bool GameData_TextAt(uint32_t offset, const char*& out) {
    out = nullptr;
    if (offset == 0) return true;
    if (g_GameData.base == nullptr || offset >= g_GameData.size) return false;
    const void* end = std::memchr(g_GameData.base + offset, 0, g_GameData.size - offset);
    if (end == nullptr) return false;
    out = reinterpret_cast<const char*>(g_GameData.base + offset);
    return true;
}

const char* GameData_StringAt(const uint8_t* field, const uint8_t* base) {
    if (field == nullptr || base == nullptr || base != g_GameData.base) return nullptr;
    if (field < base || !GameData_InFile(static_cast<uint64_t>(field - base), 4)) return nullptr;
    const char* text = nullptr;
    // The result can be ignored because a failed lookup leaves text null.
    GameData_TextAt(ReadLE32(field), text);
    return text;
}

const char* GameData_StringByIndex(uint32_t index) {
    if (index >= g_GameData.stringCount) return nullptr;
    // The sum is made in 64 bits so that a large index cannot wrap back into the file.
    uint64_t field = static_cast<uint64_t>(g_GameData.stringTableOffset) + 4ull * index;
    if (!GameData_InFile(field, 4)) return nullptr;
    // Each entry points at a u32 length followed by the text.
    uint32_t entry = ReadLE32(g_GameData.base + field);
    if (entry == 0 || !GameData_InFile(entry, 4)) return nullptr;
    const char* text = nullptr;
    // The stored length is skipped, not read: the text ends at its first zero byte.
    GameData_TextAt(entry + 4, text);
    return text;
}

void GameData_Fail(const char* format, ...) {
    if (!g_GameData.error.empty()) return;
    char buffer[512];
    va_list ap;
    va_start(ap, format);
    // Longer reasons are cut to 511 characters and the terminator.
    std::vsnprintf(buffer, sizeof buffer, format, ap);
    va_end(ap);
    g_GameData.error = buffer;
}

const char* GameData_LastError() { return g_GameData.error.c_str(); }

// This also clears the error, without which GameData_Fail would keep the old reason.
void GameData_Forget() { g_GameData = GameDataFile{}; }
