// Binary files in numbered slots (1 to 31) behind file_bin_*. The whole
// content is held in memory (data/file_handle.h) and written back, whole and
// atomically, when a writable slot is closed or rewritten.
#pragma once
#include <cstdint>

constexpr int32_t BIN_FILE_SLOTS = 32;

// Mode 0 read, 1 write (empty content), anything else read and write
// (existing content, position 0). The slot, or -1.
int32_t BinFile_Open(const char* name, int32_t mode);
// Writes back, then starts the slot again empty and write-only.
void BinFile_Rewrite(int32_t slot);
void BinFile_Close(int32_t slot);
void BinFile_Seek(int32_t slot, int64_t position);
// -1 (after the "File is not opened." error) for a slot that is not open.
int64_t BinFile_Size(int32_t slot);
int64_t BinFile_Position(int32_t slot);
// The byte 0 to 255; 0 with "Error reading byte." on a write-only slot or at the end.
int32_t BinFile_ReadByte(int32_t slot);
void BinFile_WriteByte(int32_t slot, int32_t value);
bool BinFile_IsOpen(int32_t slot);
// Closes every open slot (the runner's shutdown).
void BinFile_CloseAll();
