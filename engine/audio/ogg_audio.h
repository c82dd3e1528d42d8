// Ogg Vorbis playback: the streaming channels that feed the engine's sources
// from the decoder (four decoder threads, channel c served by thread c mod 4),
// the sync groups that mix several streams in step into one source of their
// own, the one-time decoding of whole sounds and the stream information.
// Decoding goes through Tremor's vorbisfile interface; streams of more than
// two channels are down-mixed to stereo as they are read.
#pragma once
#include <tremor/ivorbisfile.h>

#include <atomic>
#include <cstdint>
#include <vector>

struct CAudioSound;
struct CAudioVoice;
struct Thread;
struct AudioDebugDrawer;
class Mutex;

constexpr int32_t OGG_HALF_BYTES = 16384;
constexpr int32_t OGG_ERROR_TEXT = 2048;

// Command bits of a channel, written by the main thread.
constexpr uint8_t OGG_CMD_START = 1;
constexpr uint8_t OGG_CMD_LOOP = 2;
constexpr uint8_t OGG_CMD_PAUSED = 4;
constexpr uint8_t OGG_CMD_STOP = 8;
constexpr uint8_t OGG_CMD_POSITION = 16;

// Messages of a thread that never prints: kept under the thread's mutex and
// printed by the main thread.
class OggErrorLog {
public:
    void LogError(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Prints "(%d): " and the text when there is any, then empties it.
    void FlushErrors(int32_t id, bool prefix = true);
    Mutex* mutex = nullptr;

private:
    char m_text[OGG_ERROR_TEXT] = {};
    size_t m_length = 0;
    uint8_t m_pending = 0;
};

struct SOggChannel {
    OggVorbis_File decoder{};
    uint8_t decoderOpen = 0;
    int32_t infoChannels = 0;  // of the open stream (before any down-mix)
    int32_t infoRate = 0;
    uint8_t* block = nullptr;  // two halves of OGG_HALF_BYTES
    uint8_t* halves[2] = {nullptr, nullptr};
    uint32_t halfIndex = 0;
    uint32_t buffers[2] = {0, 0};
    uint32_t source = 0;
    int32_t index = -1;
    CAudioSound* sound = nullptr;
    uint32_t readPosition = 0;
    uint32_t state = 0;  // 0 idle, 1 once, 2 looped, 3 draining
    uint8_t buffersMade = 0;
    uint8_t inUse = 0;
    uint8_t command = 0;
    CAudioSound* pendingSound = nullptr;
    uint32_t listenerMask = 1;
    uint32_t buffersPlayed = 0;
    int32_t startMilliseconds = 0;
    float startSeconds = 0.0f;
    float gain = 1.0f;
    int64_t loopLength = INT64_MAX;
    int16_t* wide = nullptr;  // read space for down-mixing, made at the first wide stream

    void Reset();
    // Queues a start of the sound (looped or once, from startSeconds when
    // above 0) for the decoder; the caller holds the channel's mutex.
    void QueueStart(CAudioSound* sound, bool loop, uint32_t mask, float startSeconds);
    // Makes the two buffers and the block; false when the layer refuses.
    bool Init(uint32_t sourceName);
    void Free();
    // Opens the current sound from its start; false (with the message logged)
    // when it cannot be opened.
    bool Open(OggErrorLog* log);
    void Close();
    // Output channels: 1 for mono, 2 for anything else (down-mixed).
    int32_t OutChannels() const { return infoChannels == 1 ? 1 : 2; }
    // Decodes into the current half and gives it to the buffer; the bytes given.
    int32_t FillBuffer(OggErrorLog* log, uint32_t buffer, bool loop);
    // Decodes into the current half and adds it into `output` with a gain
    // ramp from the last gain to the sound's gain; the bytes decoded.
    int32_t DecodeAndMix(OggErrorLog* log, int16_t* output, bool loop);
    // One read of at most `length` bytes of 16-bit output samples.
    long Read(char* target, int32_t length);
};

// The memory data source of the decoder: the channel's sound's Ogg data.
size_t OggMem_Read(void* target, size_t size, size_t count, void* channel);
int OggMem_Seek(void* channel, ogg_int64_t offset, int whence);
int OggMem_Close(void* channel);
long OggMem_Tell(void* channel);
extern const ov_callbacks g_OggMemCallbacks;

// Down-mix of interleaved frames of `channels` (> 2) to stereo.
void Ogg_DownmixToStereo(const int16_t* in, int32_t frames, int32_t channels, int16_t* out);
// The sync groups' mix step: output[i] += input[i] × (g0 + (g1 − g0) × i ÷ n),
// truncated and held to −32767 .. 32767.
void Ogg_MixRamp(const int16_t* input, int16_t* output, int32_t samples, float g0, float g1);

class COggThread : public OggErrorLog {
public:
    bool Init(int32_t first, int32_t stride, int32_t count);
    void Play(int32_t slot, CAudioSound* sound, bool loop, uint32_t mask, float startSeconds);
    void Stop(int32_t slot);
    void Seek(int32_t slot, float seconds);
    void SetStartPaused(int32_t slot, bool on);
    void Shutdown();
    bool InUse(int32_t slot);
    int32_t UsersOf(const CAudioSound* sound);
    // One pass of the loop on the caller's thread (a decoder of stepped
    // output has no thread of its own).
    void RunPass();

    std::atomic<uint8_t> quit{0};
    std::atomic<uint8_t> initialised{0};
    std::atomic<uint8_t> suspended{0};
    SOggChannel* channels = nullptr;
    int32_t channelCount = 0;
    int32_t firstChannel = 0;
    uint8_t* snapshots = nullptr;
    Thread* thread = nullptr;

private:
    static intptr_t Loop(Thread* record);
    bool TakeCommandsAndPass();
    void Pass();
    // Frees the thread record, the channels, the snapshots and the mutex.
    void FreeParts();
    void EndChannel(SOggChannel& c, bool markUnused);
    void MarkUnused(SOggChannel& c);
};

class OggSyncThread : public OggErrorLog {
public:
    bool Init(int32_t index, int32_t stride, int32_t count, bool mixing);
    int32_t AddSound(CAudioSound* sound, bool loop, uint32_t mask, float startSeconds);
    void Play();
    void Stop();
    void Pause();
    void Resume();
    void Shutdown();
    bool IsPlaying();
    // Returns the quit flag after printing the messages.
    bool FlushAndQuit();
    int16_t* Half(int32_t h) { return reinterpret_cast<int16_t*>(halves[h]); }
    // Mixes every audible channel below `sounds` into the current half.
    void MixAll(int32_t sounds);

    std::atomic<uint8_t> quit{0};
    std::atomic<uint8_t> stop{0};
    uint8_t initialised = 0;
    SOggChannel* channels = nullptr;
    int32_t channelCount = 0;
    int32_t added = 0;
    int32_t index = -1;
    int64_t nextPosition = 0;
    int64_t mixedPosition = 0;
    uint32_t fails = 0;
    uint8_t* snapshots = nullptr;
    Thread* thread = nullptr;
    std::atomic<uint8_t> running{0};
    std::atomic<uint8_t> suspended{0};
    uint8_t mixing = 0;
    uint8_t playRequest = 0, stopRequest = 0, pauseRequest = 0, resumeRequest = 0;
    uint8_t loop = 0;
    uint8_t playing = 0;
    uint8_t* mixBlock = nullptr;
    uint8_t* halves[2] = {nullptr, nullptr};
    uint32_t buffers[2] = {0, 0};
    uint32_t source = 0;
    uint8_t halfIndex = 0;
    int32_t format = 0, rate = 44100, framesPerHalf = 4096;
    int32_t sounds = 0;

private:
    static intptr_t Loop(Thread* record);
    bool Pass();
    void CloseChannel(SOggChannel& c);
    void UnqueueAll();
};

class COggAudio {
public:
    void Init(int32_t threads, int32_t channels);
    void Shutdown();
    // With stepped output: one pass of every started decoder, on this thread.
    void StepThreads();
    // Ends voices whose channel has ended; frees destroyed streams; prints
    // the threads' messages; destroys groups whose thread gave up.
    void Update(std::vector<CAudioVoice*>& voices);
    // Plays the sound on channel c (or adds it to a sync group); -1 when it cannot.
    int32_t PlaySound(int32_t c, CAudioSound* sound, bool loop, uint32_t listenerMask, int32_t syncGroup,
                      float startSeconds);
    void StopSound(int32_t c);
    void SeekSound(int32_t c, float seconds);
    void PauseSound(int32_t c);
    void ResumeSound(int32_t c);
    SOggChannel* GetChannel(int32_t c, int32_t syncGroup);
    void Suspend();
    void Resume();
    // Reads a file stream's path when missing, then its stream information.
    void EnsureStreamInfo(CAudioSound* sound);

    int32_t CreateSyncGroup(bool loop);
    void DestroySyncGroup(int32_t g);
    void PlaySyncGroup(int32_t g);
    void StopSyncGroup(int32_t g);
    void PauseSyncGroup(int32_t g);
    void ResumeSyncGroup(int32_t g);
    bool IsSyncGroupPlaying(int32_t g);
    float GetSyncGroupTrackPos(int32_t g);
    void SetSyncGroupDebug(int32_t g) { debugGroup = g; }
    OggSyncThread* Group(int32_t g);
    // The sync-group overlay, drawn with the caller's text and box routines.
    void DebugDraw(const AudioDebugDrawer& drawer);

    std::vector<COggThread*> threads;
    std::vector<OggSyncThread*> groups;
    int32_t threadCount = 4;
    int32_t channelCount = 0;
    int32_t debugGroup = -1;

private:
    COggThread* ThreadFor(int32_t c, int32_t* slot);
};
extern COggAudio g_OggAudio;
// Read by every Ogg thread at the start of each pass.
extern std::atomic<uint8_t> g_OggSuspend;

// Reads length, rate, channels and total frames of a sound into its record.
void Ogg_GetStreamInfo(CAudioSound* sound);
// The engine's name for it: reads the information (resolving a file
// stream's path first); false when it could not be read.
bool Audio_ReadStreamInfo(CAudioSound* sound);
// Decodes the sound's Ogg data into a new layer buffer (over memory-manager
// memory the caller hands to the buffer); 0 when it cannot.
int32_t DecompressOgg(CAudioSound* sound);
