// Audio-CD player interface. There is no CD support on this platform: every
// operation is a stub, so scripts see an idle drive that is present.
#pragma once
#include <cstdint>

void CD_Init();
bool CD_Present();
int32_t CD_Number();
bool CD_Playing();
bool CD_Paused();
int32_t CD_Track();
int32_t CD_Length();
int32_t CD_TrackLength(int32_t track);
int32_t CD_Position();
int32_t CD_TrackPosition();
void CD_Play(int32_t firstTrack, int32_t lastTrack);
void CD_Stop();
void CD_Pause();
void CD_Resume();
void CD_SetPosition(int32_t position);
void CD_SetTrackPosition(int32_t position);
void CD_OpenDoor();
void CD_CloseDoor();
