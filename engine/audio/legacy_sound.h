// The older sound interface: its own table of sound records filled from the
// SOND and AUDO chunks, and the legacy sound device that gives each loaded
// effect sound one layer buffer and four sources. It serves the sound_*
// built-ins while the audio engine is not in use.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CSound {
public:
    CSound();
    ~CSound();
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    void Reset();
    // Reads a nine-word SOND record at `record` (texts through the game data
    // file); false when the record does not fit in the file.
    bool LoadFromChunk(const uint8_t* record);
    void Prepare();
    void PreparePreloaded();
    int32_t GetHardwareId();
    void Discard();

    int32_t kind = -1;
    std::string extension;
    std::string fileName;
    uint8_t preload = 1;
    int32_t effects = 0;
    double volume = 1.0;
    double pan = 0.0;
    int32_t deviceId = -1;
    const uint8_t* embedded = nullptr;  // AUDO entry: u32 length, then RIFF/WAVE
    int32_t audioIndex = 0;
    // A sound added from a file owns its bytes in the AUDO entry layout.
    std::vector<uint8_t> fileData;
};

// ---- the legacy sound table ----
bool Sound_Init(const uint8_t* data, uint32_t size);
bool Wave_Init(const uint8_t* data, uint32_t size);
bool Sound_PrepareAll();
void Sound_Clear();
void Sound_Free();
int32_t Sound_GetCount();
bool Sound_Exists(int32_t index);
CSound* Sound_Get(int32_t index);
const char* Sound_GetName(int32_t index);
bool Sound_Delete(int32_t index);
// A sound read from a file (save area first, then the game folder), named
// "__newsound<index>"; -1 when the file cannot be read.
int32_t Sound_Add(const char* fileName, int32_t kind, bool preload);
// Puts a file's sound in an existing slot; false for a missing sound or an
// unreadable file (the slot then keeps its old sound).
bool Sound_Replace(int32_t index, const char* fileName, int32_t kind, bool preload);

// ---- the legacy sound device ----
struct LegacySoundRecord {
    uint32_t buffer = 0;
    uint32_t sources[4] = {};
    int32_t next = 0;
    float volume = 1.0f;
    float fadeStep = 0.0f;
    int32_t fadeFrames = 0;
};

struct LegacySoundEntry {
    uint8_t used = 0;
    uint8_t paused = 0;
    int32_t kind = 0;  // 1: music
    LegacySoundRecord* record = nullptr;
};

struct LegacySoundState {
    bool initialised = false;
    bool openedLayer = false;      // Sound_Prepare opened the audio layer
    float masterVolume = 1.0f;
    std::vector<LegacySoundEntry> entries;
    std::string currentMusicName;  // empty: no music
    std::string currentMusic;
    float musicFade = 1.0f;
    float musicFadeStep = 0.0f;
    int32_t musicFadeFrames = 0;
    std::string currentFileName;   // labels the buffers of the sound being prepared
};
extern LegacySoundState g_LegacySound;

// Opens the audio layer (unless it is open already) and starts the audio engine.
int32_t Sound_Prepare();
bool Sound_Quit();
void Sound_Tick();
int32_t Sound_AddFromMemory(const uint8_t* data, int32_t kind);
void Sound_Play(const char* fileName, int32_t id, bool loop);
void Sound_Stop(const char* fileName, int32_t id);
bool Sound_IsPlaying(const char* fileName, int32_t id);
void Sound_StopAll();
void Sound_PauseAll();
void Sound_ResumeAll();
void Sound_SetVolume(int32_t id, int32_t timeMs, double volume);
void Sound_SetMasterVolume(float volume);
void Sound_FreeHardwareSound(int32_t id);
// Drops every device entry (tests, relaunch).
void Sound_ResetDevice();
