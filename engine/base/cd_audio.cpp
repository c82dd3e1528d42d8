// Audio-CD stubs: fixed answers, no effects.
#include "base/cd_audio.h"

// Answers queries with constants and ignores commands, so no call changes what a later one
// returns: after CD_Play, CD_Playing still gives false and CD_Position still gives 0.
void CD_Init() {}
bool CD_Present() { return true; }
int32_t CD_Number() { return 0; }
bool CD_Playing() { return false; }
bool CD_Paused() { return false; }
int32_t CD_Track() { return 0; }
int32_t CD_Length() { return 0; }
int32_t CD_TrackLength(int32_t) { return 0; }
int32_t CD_Position() { return 0; }
int32_t CD_TrackPosition() { return 0; }
void CD_Play(int32_t, int32_t) {}
void CD_Stop() {}
void CD_Pause() {}
void CD_Resume() {}
void CD_SetPosition(int32_t) {}
void CD_SetTrackPosition(int32_t) {}
void CD_OpenDoor() {}
void CD_CloseDoor() {}
