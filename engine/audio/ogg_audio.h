// The front of the Ogg Vorbis streaming channels that play streamed sounds
// (file streams and Ogg data in memory) on the engine's sources, and the
// one-time decoding of whole Ogg sounds. Until the decoder threads exist the
// null/ stand-in plays nothing: a streamed play fails to start.
#pragma once
#include <cstdint>
#include <vector>

struct CAudioSound;
struct CAudioVoice;

// The part of a streaming channel that the engine reads.
struct COggChannel {
    int32_t buffersPlayed = 0;
    float startSeconds = 0.0f;
    uint32_t source = 0;
};

class COggAudio {
public:
    void Init(int32_t threads, int32_t channels);
    void Shutdown();
    // Ends voices whose channel has ended; frees destroyed streams.
    void Update(std::vector<CAudioVoice*>& voices);
    // Starts the sound on the channel of the source index; -1 when it cannot.
    int32_t PlaySound(int32_t sourceIndex, CAudioSound* sound, bool loop, uint32_t listenerMask, int32_t syncGroup,
                      float offset);
    void StopChannel(int32_t sourceIndex);
    void PauseChannel(int32_t sourceIndex);
    void ResumeChannel(int32_t sourceIndex);
    void SeekChannel(int32_t sourceIndex, float seconds);
    COggChannel* GetChannel(int32_t sourceIndex, int32_t syncGroup);
    void Suspend();
    void Resume();
};
extern COggAudio g_OggAudio;

// Reads length, rate, channels and total frames of a streamed sound into its
// record; false when they cannot be read.
bool Audio_ReadStreamInfo(CAudioSound* sound);
// Decodes the sound's Ogg data into a new layer buffer; 0 when it cannot.
int32_t DecompressOgg(CAudioSound* sound);
