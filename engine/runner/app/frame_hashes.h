// A test hook of the real program: the window's pixels of every frame shown,
// hashed and written to a file, so that two runs can be compared frame by
// frame. Off unless the environment names the file (read once, at the first
// frame's end; nothing is read back while it is off):
//   ZIVUZO_FRAME_HASHES=FILE   one line a frame shown, "N ROOM HASH": N the
//                              frames shown before it, ROOM the running
//                              room's index (-1 none), HASH the 64-bit FNV-1a
//                              of the window's RGBA bytes, top row first, in
//                              16 hex digits
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// FNV-1a over `n` bytes.
uint64_t FrameHashes_Hash(const uint8_t* bytes, size_t n);

// Called at the end of each frame that is to be shown, while the window is
// the target: writes its line when the hook is on.
void FrameHashes_FrameShown();

// For tests: the hook on with `file` ("": off), the frame count back to 0.
void FrameHashes_Start(const std::string& file);
