// The audio chunks of the game data file (SOND, AGRP, AUDO) and their
// registration with the chunk loop. The sound table of the audio engine and
// the legacy sound table are both filled from them.
#pragma once
#include <cstdint>

// Audio_WAVs with the size of the image that holds the offsets (the game data
// file or an audio group file): entries that do not fit in it give no data.
bool Audio_WAVs(const uint8_t* data, uint32_t size, const uint8_t* base, uint32_t imageSize, int32_t group);
void Audio_ClearGroups();

// The chunk readers as the chunk loop calls them.
bool Audio_ReadSoundChunk(const uint8_t* data, uint32_t size, const uint8_t* base);
bool Audio_ReadGroupChunk(const uint8_t* data, uint32_t size, const uint8_t* base);
bool Audio_ReadAudioChunk(const uint8_t* data, uint32_t size, const uint8_t* base);
// Empties both sound tables and the groups (before a file is read).
void Audio_ResetTables();
// Registers the three readers and the reset with the chunk loop.
void Audio_RegisterChunkReaders();
