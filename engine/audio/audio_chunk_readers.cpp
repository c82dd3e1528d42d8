// The chunk loop's entry points for SOND, AGRP and AUDO: each chunk fills the
// audio engine's table and the legacy sound table.
#include "audio/audio_chunks.h"
#include "audio/audio_engine.h"
#include "audio/legacy_sound.h"
#include "gamedata/game_file.h"

bool Audio_ReadSoundChunk(const uint8_t* data, uint32_t size, const uint8_t* base) {
    return Audio_Load(data, size, base) && Sound_Init(data, size);
}

bool Audio_ReadGroupChunk(const uint8_t* data, uint32_t size, const uint8_t* base) {
    return AudioGroup_Load(data, size, base);
}

bool Audio_ReadAudioChunk(const uint8_t* data, uint32_t size, const uint8_t* base) {
    return Audio_WAVs(data, size, base, g_GameData.size, 0) && Wave_Init(data, size);
}

void Audio_ResetTables() {
    Sound_Clear();
    Audio_ClearSounds();
    Audio_ClearGroups();
}

void Audio_RegisterChunkReaders() {
    GameData_RegisterChunkReader(ChunkTag("SOND"), Audio_ReadSoundChunk);
    GameData_RegisterChunkReader(ChunkTag("AGRP"), Audio_ReadGroupChunk);
    GameData_RegisterChunkReader(ChunkTag("AUDO"), Audio_ReadAudioChunk);
    GameData_AddResetHook(Audio_ResetTables);
}
