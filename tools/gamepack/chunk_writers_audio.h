// Writers of the audio chunks: SOND (sound records), AGRP (audio groups) and
// AUDO (the embedded sound data), in the layout the audio readers take.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gamepack/writer.h"

namespace gamepack {

// Kind codes of a sound record.
constexpr int32_t kSoundKindWav = 0;          // a RIFF/WAVE image played from a buffer
constexpr int32_t kSoundKindOggStream = 100;  // an Ogg file streamed from the game folder
constexpr int32_t kSoundKindOggMemory = 102;  // Ogg data held in memory, decoded while playing
constexpr int32_t kSoundKindOggDecoded = 103; // Ogg data decoded once at start

struct SoundSource {
    std::string name;
    int32_t kind = kSoundKindWav;
    std::string extension;              // ".wav", ".ogg"
    std::string fileName;               // empty: none
    int32_t effects = 0;
    float gain = 1.0f;                  // also the legacy volume
    float pan = 0.0f;
    int32_t group = 0;                  // also read as the legacy preload flag
    int32_t audioIndex = 0;             // entry of the AUDO table
};

// SOND: one nine-word record per sound; an empty slot gets offset 0.
void WriteSounds(GameFileWriter& w, const std::vector<std::optional<SoundSource>>& sounds);
// AGRP: one record per group holding its name.
void WriteAudioGroups(GameFileWriter& w, const std::vector<std::string>& groups);
// AUDO: one entry per data block (a u32 length, then the bytes); an empty
// optional gets offset 0.
void WriteAudioData(GameFileWriter& w, const std::vector<std::optional<Bytes>>& entries);
// The same layout as a whole audio group file ("audiogroup%d.dat"): the
// entries' offsets count from the start of the returned bytes.
Bytes AudioGroupFile(const std::vector<std::optional<Bytes>>& entries);

// The kind a file's bytes call for: a RIFF/WAVE image is kSoundKindWav, an
// Ogg stream ("OggS") kSoundKindOggMemory; false for anything else.
bool SoundKindOfData(const Bytes& data, int32_t& kind);

}  // namespace gamepack
