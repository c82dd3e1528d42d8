// Input recording and playback: the latched input state of each game step
// written to a file as one fixed-size frame, and read back in a later run in
// place of the platform's input. No header, no timing: frame n is step n.
#pragma once
#include <cstdint>

// Size of one frame in bytes.
constexpr int32_t kInputFrameSize = 3034;

// Opens the file for the mode: recording (created or truncated) unless
// playback is also asked for, which wins and records nothing. Any file still
// open is closed first. Answers whether playback is now active.
bool IO_OpenRecording(bool record, bool playback, const char* path);
// Closes the file and forgets the mode.
void IO_CloseRecording();
bool IO_IsRecording();
bool IO_IsPlayingBack();
// Appends one frame of the latched state and flushes it.
void IO_WriteInputFrame();
// Reads the next frame into the latched state; a frame cut short fills the
// fields only as far as the file goes. Nothing once the file has ended.
void IO_ReadInputFrame();

// The frame of the current state as bytes (kInputFrameSize), and back.
void IO_EncodeInputFrame(uint8_t* out);
// Applies the first `size` bytes of a frame; answers the whole fields applied.
int32_t IO_DecodeInputFrame(const uint8_t* bytes, int32_t size);
