// Buffered file handles: a file opened for reading is read whole into
// memory; a file opened for writing is collected in memory and written in
// one piece, atomically, when it is closed. Names resolve through the save
// area and game folder rules (base/file_locations.h); a writable handle is
// only made for a name that has a save path, and is written back there.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct LoadSaveFile {
    std::vector<uint8_t> data;  // the content; data.size() is the used size
    size_t position = 0;
    bool text = false;   // the open mode held 't'
    std::string path;    // where a writable handle is written back ("" when read-only)
    bool write = false;  // opened with 'w', 'a' or '+'
};

// Opens a handle. Modes as in C: 'r' and 'a' read the existing content (the
// save area first, then the game folder), 'w', 'a' and '+' make the handle
// writable (a missing file gives an empty one), 'a' moves to the end, 't'
// skips a UTF-8 byte-order mark. Null when nothing could be read for a
// read-only mode, for a mode with none of r, w, a, + and for a writable
// mode on a name outside the save area.
LoadSaveFile* LoadSave_FOpen(const char* name, const char* mode);
// A read-only handle over a copy of the bytes (no file behind it).
LoadSaveFile* LoadSave_FOpenBytes(const void* bytes, size_t length);
// Writes a writable handle's content back (atomically) and frees the handle.
// False when the write failed; true otherwise.
bool LoadSave_FClose(LoadSaveFile* handle);

int64_t LoadSave_FTell(const LoadSaveFile* handle);
int64_t LoadSave_FSize(const LoadSaveFile* handle);
// Origin 0 start, 1 current, 2 end; the position is kept within the content.
int64_t LoadSave_FSeek(LoadSaveFile* handle, int64_t offset, int32_t origin);
bool LoadSave_FEof(const LoadSaveFile* handle);
// True at the end of the content or when the next byte is CR or LF.
bool LoadSave_FEoln(const LoadSaveFile* handle);
// The next byte as a signed 8-bit value, or -1 at the end of the content.
int32_t LoadSave_FGetC(LoadSaveFile* handle);
// Skips white space and reads a number as strtod does; the number of
// characters used (0 and a value of 0 when no number starts there).
int32_t LoadSave_FReadReal(LoadSaveFile* handle, double* value);
size_t LoadSave_FRead(void* bytes, size_t size, size_t count, LoadSaveFile* handle);
// Writes at the position, growing the content (a gap is filled with zeros).
size_t LoadSave_FWrite(const void* bytes, size_t size, size_t count, LoadSaveFile* handle);
// Writes text with every LF not preceded by CR written as CR LF; the
// number of bytes written.
size_t LoadSave_FWriteText(LoadSaveFile* handle, const char* text);
