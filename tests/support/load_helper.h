// Loads a written game data image through both chunk passes, from a clean
// runner state, for the round-trip and fault tests.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "gamepack/writer.h"
#include "script/vm/builtin_families.h"
#include "gamedata/command_line.h"
#include "gamedata/game_file.h"
#include "gamedata/general_info.h"
#include "gamedata/language.h"
#include "gamedata/options_chunk.h"

namespace gamepack_test {

struct LoadResult {
    bool ok = false;
    std::string error;
};

// The image must outlive what the test reads from the tables (they point
// into it).
inline LoadResult LoadImage(std::vector<uint8_t>& image) {
    GameData_Forget();
    GeneralInfo_Reset();
    Language_Free();
    Option_SetDefaults();
    Runner_ResetBuiltinRegistration();
    int32_t size = static_cast<int32_t>(image.size());
    uint8_t* data = image.empty() ? nullptr : image.data();
    LoadResult r;
    r.ok = Code_Load(data, size) && GameData_ProcessChunks(data, size);
    r.error = GameData_LastError();
    return r;
}

// Body offset of the n-th chunk with this tag, or 0.
inline size_t FindChunk(const std::vector<uint8_t>& image, const char* tag, int nth = 0) {
    size_t pos = 8;
    while (pos + 8 <= image.size()) {
        uint32_t size = ReadLE32(image.data() + pos + 4);
        if (std::memcmp(image.data() + pos, tag, 4) == 0 && nth-- == 0) return pos + 8;
        pos += 8 + size;
    }
    return 0;
}

inline void Poke32(std::vector<uint8_t>& image, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) image[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace gamepack_test
