// The audio engine over the audio layer: sounds, voices (one per layer
// source), play-instance ids, emitters and the listener, and the per-frame
// tick. Everything here runs on the main thread; calls into the layer take
// the layer's own context mutex.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CAudioVoice;

// One playable thing: a sound asset, buffer sound, play queue or stream.
struct CAudioSound {
    std::string fileName;             // the label of its layer buffer
    float gain = 1.0f;
    float pitch = 1.0f;
    const uint8_t* audioData = nullptr;  // AUDO entry: u32 length, then the bytes; not owned
    int32_t sourceBuffer = 0;
    int32_t audioIndex = 0;
    int32_t alBuffer = 0;             // 0: none; -1: deleted
    float fadeStep = 0.0f;
    int32_t fadeFrames = 0;
    uint8_t fileStream = 0;           // Ogg stream from a file in the bundle
    uint8_t compressed = 0;           // Ogg in memory, decoded while playing
    uint8_t decompressOnLoad = 0;     // Ogg decoded once into a layer buffer
    uint8_t destroyed = 0;
    const uint8_t* compressedData = nullptr;
    int32_t compressedLength = 0;
    std::string resolvedPath;         // file streams, found at the first play
    float length = -1.0f;
    int32_t sampleRate = 0;
    int32_t channels = 1;
    int64_t totalFrames = 0;
    float startOffset = 0.0f;
    int32_t audioGroup = 0;
    int32_t queueFormat = 0, queueChannels = 0;
    CAudioVoice* queueVoice = nullptr;
    uint8_t playQueue = 0;

    bool Streamed() const { return fileStream != 0 || compressed != 0; }
};

struct CAudioEmitter;

struct CAudioVoice {
    uint8_t loop = 0;
    uint8_t active = 0;
    int32_t stopCountdown = 0;       // 1 after a soft stop, advanced by the tick
    uint8_t streamed = 0;
    uint8_t stopRequested = 0;
    int32_t sourceIndex = -1;
    int32_t instanceId = 0;
    int32_t soundId = 0;
    float priority = 1.0f;
    float pitch = 1.0f;
    float gain = 1.0f;
    float fadeStep = 0.0f;
    int32_t fadeFrames = 0;
    int32_t syncGroup = -1;
    uint32_t listenerMask = 1;
    CAudioEmitter* emitter = nullptr;
};

struct CAudioEmitter {
    float x = 0, y = 0, z = 0;
    float vx = 0, vy = 0, vz = 0;
    bool active = false;
    float falloffRef = 100.0f;
    float falloffMax = 100000.0f;
    float falloffFactor = 1.0f;
    float gain = 1.0f;
    float pitch = 1.0f;
    uint32_t listenerMask = 1;
    std::vector<CAudioVoice*> voices;  // a slot may be null
};

struct CAudioListener {
    float x = 0, y = 0, z = 0;
    float vx = 0, vy = 0, vz = 0;
    float lookX = 0, lookY = 0, lookZ = -1;
    float upX = 0, upY = 0, upZ = 1;
    float gain = 1.0f;
};

struct Thread;

// Group states.
constexpr int32_t AUDIO_GROUP_UNLOADED = 0;
constexpr int32_t AUDIO_GROUP_LOADING = 1;
constexpr int32_t AUDIO_GROUP_LOADED = 2;
constexpr int32_t AUDIO_GROUP_UNLOADING = 3;

struct CAudioGroup {
    int32_t index = 0;
    std::optional<std::string> name;
    int32_t state = AUDIO_GROUP_UNLOADED;
    int32_t soundCount = 0;
    int32_t soundsPrepared = 0;  // written by the loader thread
    int32_t progress = 0;        // percent, under the loader's "TermMutex"
    std::vector<uint8_t> fileImage;  // the whole group file while loading or loaded
    Thread* loader = nullptr;        // made at the first load, reused
    std::vector<int32_t> sounds;     // asset indices of the group's sounds
};

// Sound id ranges.
constexpr int32_t AUDIO_BUFFER_SOUND_BASE = 100000;
constexpr int32_t AUDIO_PLAY_QUEUE_BASE = 200000;
constexpr int32_t AUDIO_STREAM_BASE = 300000;
constexpr float AUDIO_SOFT_STOP_PRIORITY = -1e9f;
// A looped sound rises from silence over this long when it starts or
// resumes: a loop runs its end into its start with no edge fade, so its
// first sample is seldom silent. (Its soft stop falls to silence over one
// mixing pass.)
constexpr float AUDIO_LOOP_FADE_IN_SECONDS = 0.005f;
// Every voice's pause falls to silence over the same few milliseconds (then
// holds where the fall ended) and its resume rises again over them: a sound
// cut or restarted mid-wave clicks.
constexpr float AUDIO_PAUSE_FADE_SECONDS = AUDIO_LOOP_FADE_IN_SECONDS;

struct AudioEngineState {
    bool enabled = false;
    bool noAudio = false;
    bool suspended = false;
    void* legacyDevice = nullptr;
    CAudioListener* listener = nullptr;
    std::vector<uint32_t> sources;
    int32_t sourceCount = 0;
    int32_t voiceLimit = 127;
    std::vector<CAudioVoice*> voices;
    std::vector<CAudioEmitter*> emitters;
    std::vector<CAudioSound*> sounds;                // by asset index; may hold null
    std::vector<std::optional<std::string>> names;   // parallel to sounds
    std::vector<CAudioSound*> bufferSounds;
    std::vector<CAudioSound*> playQueues;
    std::vector<CAudioSound*> streams;
    std::vector<CAudioGroup> groups;
    int32_t falloffModel = 0;
    uint32_t defaultListenerMask = 1;
    float plainMaxDistance = 100000.0f;
    int32_t instanceBase = 400000;
    int32_t nextInstanceId = 400001;
};
extern AudioEngineState g_Audio;

// What the engine needs from layers above it; filled at start-up.
struct AudioHooks {
    // Frames per second of the game (room speed, or the frame timer's rate).
    int32_t (*framesPerSecond)();
    // Queues an asynchronous event carrying a map (the map is destroyed after
    // the event); the second form also deletes the buffer afterwards. They
    // start as the platform's request queue; tests may catch the events.
    int32_t (*postMapEvent)(int32_t mapId, int32_t subKind);
    int32_t (*postMapEventWithBuffer)(int32_t mapId, int32_t subKind, int32_t bufferId);
};
extern AudioHooks g_AudioHooks;
int32_t Audio_FramesPerSecond();
// Through the hooks; without them the map is destroyed (and the buffer freed).
void Audio_PostMapEvent(int32_t mapId, int32_t subKind, int32_t bufferId = -1);
// Frames of a fade of `ms` milliseconds at the game's frame rate.
int32_t Audio_FramesFromMs(int32_t ms);

// The debug console line of an error check: printed when alGetError reports one.
void Audio_CheckError(const char* label);

// ---- start-up, tick, shutdown ----
// Takes the enabled flag from the options and the no-audio flag from the
// command line (called by Audio_Init; tests call it after changing them).
void Audio_ReadSettings();
void Audio_Init(void* legacyDevice);
void Audio_CreateSources(int32_t count);
// audio_channel_num: the count rounded up to whole groups of four; a request
// above AUDIO_MAX_CHANNELS is reported and changes nothing.
constexpr int32_t AUDIO_MAX_CHANNELS = 1024;
void Audio_SetChannelCount(int32_t requested);
void Audio_Tick();
void Audio_Suspend();
void Audio_Resume();
void Audio_Quit();
const char* Audio_GetDeviceName();

// ---- sounds and voices ----
CAudioSound* Audio_GetSound(int32_t soundId);
CAudioVoice* Audio_FindVoice(int32_t instanceId);
CAudioVoice* Audio_AllocVoice(int32_t soundId, float priority);
bool Audio_StartVoice(CAudioSound* sound, CAudioVoice* voice);
int32_t Audio_PlaySoundSimple(int32_t soundId, int32_t loop, float priority);
int32_t Audio_PlaySoundAt(int32_t soundId, int32_t loop, float x, float y, float z, float falloffRef,
                          float falloffMax, float falloffFactor, float priority);
int32_t Audio_PlaySound(int32_t emitter, int32_t soundId, int32_t loop, float priority);
void Audio_StopVoice(CAudioVoice* voice, bool immediate);
void Audio_EndVoice(CAudioVoice* voice);
void Audio_StopSound(int32_t id);
void Audio_StopAll(bool immediate);
void Audio_PauseSound(int32_t id);
void Audio_ResumeSound(int32_t id);
void Audio_PauseAll();
void Audio_ResumeAll();
bool Audio_VoiceIsPlaying(const CAudioVoice* voice);
bool Audio_IsPlaying(int32_t id);
bool Audio_IsPaused(int32_t id);
bool Audio_Exists(int32_t id);
std::string Audio_GetName(int32_t id);
// The layer source of a voice (0 when it has none).
uint32_t Audio_VoiceSource(const CAudioVoice* voice);

// ---- sound assets and the chunks ----
bool Audio_Load(const uint8_t* data, uint32_t size, const uint8_t* base);
bool AudioGroup_Load(const uint8_t* data, uint32_t size, const uint8_t* base);
bool Audio_WAVs(const uint8_t* data, uint32_t size, const uint8_t* base, int32_t group);
void Audio_Prepare();
void Audio_PrepareSound(CAudioSound* sound, int32_t group);
int32_t Audio_GetSoundCount();
const char* Audio_GetSoundNameAt(int32_t index);
void Audio_FreeSoundRecord(CAudioSound* sound);
void Audio_DeleteSoundBuffer(CAudioSound* sound);
// Frees every sound, name and group (before a new game data file is read).
void Audio_ClearSounds();
// ---- audio groups ----
bool AudioGroup_IsLoaded(int32_t group);
void AudioGroup_ListSounds();
bool AudioGroup_LoadGroup(int32_t group);
bool AudioGroup_UnloadGroup(int32_t group);
int32_t AudioGroup_GetProgress(int32_t group);
std::string AudioGroup_GetName(int32_t group);
void AudioGroup_Tick();
// Joins any loader thread and frees every group.
void AudioGroup_FreeAll();
void Audio_StopGroup(int32_t group);
void Audio_SetGroupGain(int32_t group, float gain, int32_t timeMs);

// ---- gain, pitch, length, track position ----
void Audio_SetGain(int32_t id, float gain, int32_t timeMs);
float Audio_GetGain(int32_t id);
void Audio_SetPitch(int32_t id, float pitch);
float Audio_GetPitch(int32_t id);
float Audio_GetLength(int32_t id);
void Audio_SetTrackPos(int32_t id, float seconds);
float Audio_GetTrackPos(int32_t id);
void Audio_ApplyVoiceGain(CAudioVoice* voice);
void Audio_ApplySoundGain(int32_t soundId);

// ---- emitters, listener, falloff ----
int32_t Audio_CreateEmitter();
void Audio_FreeEmitter(int32_t index);
bool Audio_EmitterExists(int32_t index);
CAudioEmitter* Audio_GetEmitter(int32_t index);  // existing (active or not), else null
void Audio_SetEmitterPosition(int32_t index, float x, float y, float z);
void Audio_GetEmitterPosition(int32_t index, float* x, float* y, float* z);
void Audio_SetEmitterVelocity(int32_t index, float vx, float vy, float vz);
void Audio_GetEmitterVelocity(int32_t index, float* vx, float* vy, float* vz);
void Audio_SetEmitterGain(int32_t index, float gain);
float Audio_GetEmitterGain(int32_t index);
void Audio_SetEmitterPitch(int32_t index, float pitch);
float Audio_GetEmitterPitch(int32_t index);
void Audio_SetEmitterFalloff(int32_t index, float ref, float max, float factor);
void Audio_SetEmitterListenerMask(int32_t index, uint32_t mask);
uint32_t Audio_GetEmitterListenerMask(int32_t index);
void Audio_AddVoiceToEmitter(CAudioEmitter* emitter, CAudioVoice* voice);
void Audio_RemoveVoiceFromEmitter(CAudioEmitter* emitter, CAudioVoice* voice);

void Audio_SetListenerPosition(int32_t index, float x, float y, float z);
void Audio_SetListenerVelocity(int32_t index, float vx, float vy, float vz);
void Audio_SetListenerOrientation(int32_t index, float lx, float ly, float lz, float ux, float uy, float uz);
int32_t Audio_GetListenerData(int32_t index);
void Audio_SetMasterGain(int32_t index, float gain);
float Audio_GetMasterGain(int32_t index);
int32_t Audio_GetListenerInfo(int32_t index);
void Audio_SetFalloffModel(int32_t model);
// The layer's distance model of the stored falloff model (-1 when unknown).
int32_t Audio_FalloffLayerModel();
uint32_t Audio_GetSoundListenerMask(int32_t id);
void Audio_SetSoundListenerMask(int32_t id, uint32_t mask);

// ---- buffer sounds, play queues, recording ----
int32_t Audio_CreateBufferSound(int32_t bufferId, int32_t type, int32_t rate, int32_t offset, int32_t length,
                                int32_t channels);
int32_t Audio_FreeBufferSound(int32_t id);
int32_t Audio_CreatePlayQueue(int32_t type, int32_t rate, int32_t channels);
int32_t Audio_QueueSound(int32_t queueId, int32_t bufferId, int32_t offset, int32_t length);
int32_t Audio_FreePlayQueue(int32_t id);
// Frees the buffer sounds the voice's source has used up, with an event for
// each when the voice plays a queue.
void Audio_DrainQueue(CAudioVoice* voice, int32_t queueId, bool shutdown);
// The tick's drain of every queue that has a voice.
void Audio_DrainQueues();

struct ALCdevice_struct;
struct CAudioRecorder {
    uint32_t sampleRate = 16000;
    uint32_t format = 0;
    std::string deviceName;
    bool recording = false;
    ALCdevice_struct* device = nullptr;
};
struct AudioRecordingState {
    std::vector<CAudioRecorder*> recorders;  // a slot may be null
    std::vector<std::string> deviceNames;    // rebuilt by Audio_GetRecorderCount
};
extern AudioRecordingState g_AudioRecording;
int32_t Audio_GetRecorderCount();
int32_t Audio_GetRecorderInfo(int32_t index);
int32_t Audio_StartRecording(int32_t index);
int32_t Audio_StopRecording(int32_t slot);
// Stops every recorder and empties the table and the name list (shutdown).
void Audio_StopAllRecording();
void Audio_CaptureTick();

// ---- streams, sync groups, debug overlays ----
int32_t Audio_CreateStream(const char* name);
int32_t Audio_DestroyStream(int32_t id);
int32_t Audio_CreateSyncGroup(bool looping);
void Audio_DestroySyncGroup(int32_t group);
int32_t Audio_PlayInSyncGroup(int32_t group, int32_t soundId);
void Audio_StartSyncGroup(int32_t group);
void Audio_StopSyncGroup(int32_t group);
void Audio_PauseSyncGroup(int32_t group);
void Audio_ResumeSyncGroup(int32_t group);
float Audio_GetSyncGroupTrackPos(int32_t group);
bool Audio_IsSyncGroupPlaying(int32_t group);
void Audio_SetSyncGroupDebug(int32_t group);
void Audio_SetDebug(bool on);

// Frees the emitters, voices, listener and sources' bookkeeping (tests and
// a relaunch); the engine can be started again afterwards.
void Audio_ResetState();
