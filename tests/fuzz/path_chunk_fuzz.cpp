// Fuzz target: arbitrary bytes as a game data file through the chunk loop
// with the PATH reader registered, then the queries a game makes of the
// paths it loaded (names, positions, lengths).
#include <cstdint>
#include <vector>

#include "base/console.h"
#include "gamedata/game_file.h"
#include "gamedata/general_info.h"
#include "gamedata/options_chunk.h"
#include "motion/path.h"
#include "motion/path_table.h"
#include "script/vm/builtin_families.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (Console_SetHeadless(true), Path_RegisterChunkReader(), true);
    (void)ready;
    if (size > 0x7FFFFFFF) return 0;
    std::vector<uint8_t> image(data, data + size);
    GameData_Forget();
    GeneralInfo_Reset();
    Option_SetDefaults();
    Runner_ResetBuiltinRegistration();
    uint8_t* p = image.empty() ? nullptr : image.data();
    if (Code_Load(p, static_cast<int32_t>(size)) && GameData_ProcessChunks(p, static_cast<int32_t>(size))) {
        for (int32_t i = 0; i < Path_GetCount(); ++i) {
            const CPath* path = Path_Get(i);
            if (path == nullptr) continue;
            Path_Find(Path_GetName(i));
            float x, y, speed;
            for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) path->GetPosition(t, &x, &y, &speed);
            (void)path->GetLength();
        }
    }
    Path_FreeAll();
    GameData_Forget();
    return 0;
}
