// Stand-in for the Ogg streaming channels: no decoder, so streamed sounds do
// not start and whole Ogg sounds give no buffer.
#include "audio/ogg_audio.h"

COggAudio g_OggAudio;

void COggAudio::Init(int32_t, int32_t) {}
void COggAudio::Shutdown() {}
void COggAudio::Update(std::vector<CAudioVoice*>&) {}
int32_t COggAudio::PlaySound(int32_t, CAudioSound*, bool, uint32_t, int32_t, float) { return -1; }
void COggAudio::StopChannel(int32_t) {}
void COggAudio::PauseChannel(int32_t) {}
void COggAudio::ResumeChannel(int32_t) {}
void COggAudio::SeekChannel(int32_t, float) {}
COggChannel* COggAudio::GetChannel(int32_t, int32_t) { return nullptr; }
void COggAudio::Suspend() {}
void COggAudio::Resume() {}

bool Audio_ReadStreamInfo(CAudioSound*) { return false; }
int32_t DecompressOgg(CAudioSound*) { return 0; }
