// Text files in numbered slots (1 to 31) behind file_text_*, and the older
// single-file interface (one file at a time) behind file_open_* / file_read_*
// / file_write_*. Names resolve through the save area and the game folder;
// written files reach the disk whole when they are closed.
//
// Failures are reported as the built-ins report them (runtime errors and
// console lines) and leave the slot as it was.
#pragma once
#include <cstdint>
#include <string>

constexpr int32_t TEXT_FILE_SLOTS = 32;

// Opens return the slot, or -1.
int32_t TextFile_OpenRead(const char* name);
int32_t TextFile_OpenWrite(const char* name);
int32_t TextFile_OpenAppend(const char* name);
// A read-only slot over the bytes of the text; -1 (with a console line) for null.
int32_t TextFile_OpenFromString(const char* text);
void TextFile_Close(int32_t slot);

// Readers: false (with the "not opened for reading" error) for a slot that is
// not open for reading. The text read keeps every byte; a script's string
// of it ends at its first zero byte, so the first read of an opened file
// that meets one says so on the console (the single-file readers too).
bool TextFile_ReadString(int32_t slot, std::string* out);
bool TextFile_ReadLine(int32_t slot, std::string* out);
bool TextFile_ReadReal(int32_t slot, double* out);
bool TextFile_Eof(int32_t slot, bool* out);
bool TextFile_Eoln(int32_t slot, bool* out);

// Writers: false (with the "not opened for writing" error) for a slot that is
// not open for writing.
bool TextFile_WriteString(int32_t slot, const char* text);
bool TextFile_WriteReal(int32_t slot, double value);
bool TextFile_WriteLine(int32_t slot);

// 0 closed, 1 reading, 2 writing; 0 outside 1..31.
int32_t TextFile_State(int32_t slot);
// Closes every slot (writing back those open for writing).
void TextFile_CloseAll();

// ---- The older single-file interface ----
// Read opens look in the save area, then the game folder; write opens write
// in the save area only, through a temporary file renamed over the target
// when the file is closed.
void SingleFile_OpenRead(const char* name);
void SingleFile_OpenWrite(const char* name);
void SingleFile_OpenAppend(const char* name);
void SingleFile_Close();
bool SingleFile_Eof(bool* out);
bool SingleFile_ReadString(std::string* out);
bool SingleFile_ReadLine(std::string* out);
bool SingleFile_ReadReal(double* out);
bool SingleFile_WriteString(const char* text);
bool SingleFile_WriteReal(double value);
bool SingleFile_WriteLine();
int32_t SingleFile_State();
