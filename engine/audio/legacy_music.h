// The legacy sound interface's music player: one piece of music at a time,
// decoded whole into memory and played through the engine's own audio layer
// (one AL buffer on one AL source), so it is mixed like every other sound.
// MP3 files are decoded with libmpg123; MIDI files are rendered with
// FluidSynth and a General MIDI sound font from the system.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// 16-bit interleaved samples of a whole piece.
struct MusicPcm {
    std::vector<int16_t> samples;
    int32_t rate = 0;
    int32_t channels = 0;
};

// Decodes a whole MP3 file; false (with a reason) when it cannot.
bool Music_DecodeMP3(const std::string& path, MusicPcm* out, std::string* error);
// Renders a whole Standard MIDI File at 44100 Hz stereo with the sound font;
// false when it cannot (no sound font, not a MIDI file). At most ten minutes.
bool Music_RenderMIDI(const std::string& path, const std::string& soundFont, MusicPcm* out, std::string* error);
// The General MIDI sound font: $ZIVUZO_SOUNDFONT when set, else the first of
// Debian's that exists; empty when there is none.
std::string Music_FindSoundFont();

// The player. Play answers false (nothing plays) when the file cannot be
// opened or decoded; the same path played again reuses its samples and
// starts from the beginning.
bool Music_Play(const std::string& path, bool loop);
void Music_Stop();
void Music_Pause();
void Music_Resume();
bool Music_IsPlaying();
// Gain of the music (its fade value times the master volume).
void Music_SetGain(float gain);
// Releases the source, the buffer and the samples (before the audio layer closes).
void Music_Free();
// Forgets them without touching the audio layer (a layer opened afresh).
void Music_Forget();
