// File names: splitting a name into folder, name and extension, making
// folder chains, and the two places script-supplied names resolve to: the
// writable save area and the read-only game folder (the "bundle").
//
// Every text returned as char* is a new memory-manager text the caller frees
// with MemFree, unless noted.
//
// Names that scripts or game data give are resolved under one of the two
// areas and never reach outside them: ".." components are refused, and an
// absolute name is only taken when it already lies inside the area.
#pragma once
#include <cstdint>
#include <cstddef>
#include <cstdio>
#include <string>

// ---- The two areas ----

// The save area: a folder path (a trailing '/' is added when missing). Until
// set it is $XDG_DATA_HOME/zivuzo/ (default ~/.local/share/zivuzo/); the
// runner sets it to the game's save folder, tests to a temporary folder.
void File_SetSaveArea(const char* path);
// The save area with a trailing '/' (a runner-owned text).
const char* File_GetSaveArea();
// The game folder, read-only; until set the executable's folder.
void File_SetBundleArea(const char* path);
const char* File_GetBundleArea();
// The folder of the running executable with a trailing '/' ("./" when unknown).
const char* File_GetExecutableFolder();

// The full path of a name inside an area folder (with trailing '/'), or an
// empty string when the name is null, empty, holds a ".." component, or is
// absolute and outside the area. Backslashes count as separators.
std::string File_ResolveIn(const char* area, const char* name);
// True when the name is relative and has no ".." component.
bool File_IsSafeRelativeName(const char* name);

// Whole-file read from the save area, else from the game folder: a new
// memory-manager block holding the file and one terminating zero beyond it,
// the length through *length. Null when the file is in neither place or
// cannot be read.
char* File_ReadWhole(const char* name, int32_t* length);

// Writes a whole file so that a crash mid-write loses nothing: the bytes go
// to a temporary file beside the target, are flushed to the disk, and the
// temporary file is renamed over the target. On failure the old file stays
// whole and the temporary file is removed. The path is a real path, not a
// script name: callers resolve names first.
// Queued background writes of the path (base/file_writer.h) land first.
bool File_WriteWholeAtomic(const char* path, const void* data, size_t length);
// The same write without waiting for queued ones (the writer's own step when
// it is off). Everything else calls File_WriteWholeAtomic. A failure is
// printed on stderr.
bool File_WriteWholeAtomicNow(const char* path, const void* data, size_t length);
// The two steps of that write, for the background writer, which does the
// first on the caller's thread and the second on its own. WriteTemp writes
// the bytes to the temporary file (made or emptied); LandTemp flushes it to
// the disk, renames it over the path and flushes the folder. Each removes the
// temporary file when it fails, with errno telling why.
bool File_WriteTemp(const char* temp, const void* data, size_t length);
bool File_LandTemp(const char* temp, const char* path);
// Prints a failed write on stderr: "_WriteFile : <path> <reason>".
void File_ReportWriteFailure(const char* path, int error);
// The call that flushes a file or folder to the disk in the atomic writes
// (null: fsync). Tests install a stand-in that records or holds the calls.
using File_SyncHook = int (*)(int fd);
void File_SetSyncHook(File_SyncHook hook);
// The two halves of the same write for callers that stream: Begin opens a
// temporary file beside the path (its name through *temp; null on failure);
// Finish flushes it to the disk, closes it and renames it over the path,
// removing it instead when ok is false or any step fails.
FILE* File_BeginAtomic(const char* path, std::string* temp, const char* mode = "wb");
bool File_FinishAtomic(FILE* file, const std::string& temp, const char* path, bool ok = true);
// The temporary files of these writes are named "<path>.tmp<pid>" (the
// background writer may add ".<n>"). A run that died mid-write leaves its
// file behind: the first write of a path in a run removes the temporary
// files of that path whose process no longer runs. The writes above do it
// themselves.
void File_ClearDeadTemps(const char* path);

// ---- The file-name family ----

// The runner never sets a temporary directory: always null.
char* File_GetTempDirectory();
// True when the name exists in the save area or, failing that, in the game folder.
bool File_Exists(const char* name);
// Removes the file of that name in the save area. Absolute names, ".."
// components and folders are refused (false); false for a null name.
bool File_Delete(const char* name);
// Characters before the last '\' or '/' ("" when none, or when it is the first character).
char* File_GetPath(const char* name);
// A copy of the whole name.
char* File_GetDrive(const char* name);
// Characters after the last '\' or '/', or the whole name.
char* File_GetName(const char* name);
// From the last '.' to the end, dot included; "" when there is no dot.
char* File_GetExtension(const char* name);
// Makes the folder and any missing parents (0775). Removes one trailing
// separator from the caller's text in place. Paths shorter than 3 bytes
// count as roots (true).
bool File_CreateDirectory(char* path);

// A name "<temp dir>\a<n><suffix>" (n random below 100000) that exists in
// neither area.
char* File_MakeTempName(const char* suffix);
// True when 1 <= i < length and the character at i is '/' or '\'.
bool File_IsSeparatorAt(const char* text, int32_t i);
// Removes one trailing '/' or '\' in place (texts shorter than 2 bytes untouched).
char* File_StripTrailingSeparator(char* text);

// Start-up and shutdown hooks of the file layer; nothing to do on this platform.
void File_Init();
void File_Shutdown();

// A copy of the environment variable's value, or null when it is not set.
char* Platform_GetEnv(const char* name);

// Always false: the buffer built-ins' test of whether a vertex buffer is frozen.
bool Stub_ReturnFalse();
