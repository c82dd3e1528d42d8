// Fuzz target: arbitrary bytes as a game data file through the chunk loop
// with the audio readers (SOND, AGRP, AUDO) registered, then the name lookups
// and the legacy preparation that follow a load.
#include <cstdint>
#include <vector>

#include "audio/audio_chunks.h"
#include "audio/audio_engine.h"
#include "audio/legacy_sound.h"
#include "audio/sound_tables.h"
#include "base/console.h"
#include "gamedata/game_file.h"
#include "gamedata/general_info.h"
#include "gamedata/options_chunk.h"
#include "script/vm/builtin_families.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (Console_SetHeadless(true), Audio_RegisterChunkReaders(), true);
    (void)ready;
    if (size > 0x7FFFFFFF) return 0;
    std::vector<uint8_t> image(data, data + size);
    GameData_Forget();
    GeneralInfo_Reset();
    Option_SetDefaults();
    Runner_ResetBuiltinRegistration();
    uint8_t* p = image.empty() ? nullptr : image.data();
    if (Code_Load(p, static_cast<int32_t>(size)) && GameData_ProcessChunks(p, static_cast<int32_t>(size))) {
        for (int32_t i = 0; i < Audio_GetSoundCount(); ++i) {
            const char* name = Audio_GetSoundNameAt(i);
            if (name) Audio_Find(name);
        }
        Sound_PrepareAll();  // no audio layer is open: device entries without buffers
    }
    Audio_ResetTables();
    Sound_ResetDevice();
    GameData_Forget();
    return 0;
}
