// Where a script-supplied file name lives. Two places hold files: the save
// area (per user, writable) and the game folder (read-only). A name is made
// into an absolute, standardised path first (relative names are taken from
// the game folder), then:
//   - the save path is the save area plus the name's place relative to the
//     game folder, or the path itself when it already lies in the save area
//     or was allowed for writing (a file dialog's choice);
//   - the bundle path is the path inside the game folder, with the part
//     after the folder in lower case and spaces as '_' (files shipped with
//     the game are stored that way), or a path allowed for reading.
// Anything else resolves to an empty path, so every later open, read, write
// or existence test on it fails. Backslashes are separators; "." and ".."
// components are resolved before the checks, so no name climbs out.
//
// Blocks returned as char* are memory-manager blocks freed with MemFree.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// ---- Allowed paths outside the two areas ----

struct FilePathEntry {
    FilePathEntry* next;
    char* path;
    uint8_t prefix;  // 1: the entry admits every path inside it
};

struct FilePathList {
    FilePathEntry* head = nullptr;
};

// Paths readable through the bundle rule / writable through the save rule.
extern FilePathList g_FileReadList;
extern FilePathList g_FileWriteList;

// Pushes a new entry at the front. Entries are standardised first.
void FilePathList_Add(FilePathList* list, const char* path, bool prefix);
// True when an entry matches: exact entries the whole path, prefix entries
// the path itself or any path below it. Case-sensitive; a prefix stops only
// at a '/' boundary ("/a/b" admits "/a/b/c", never "/a/bc").
bool FilePathList_Match(const FilePathList* list, const char* path);
// As Match, ignoring exact entries.
bool FilePathList_MatchPrefix(const FilePathList* list, const char* path);
// Drops every entry (shutdown and tests).
void FilePathList_Clear(FilePathList* list);

// ---- Names to paths ----

// The absolute, standardised path of a name: an absolute name as it is, any
// other below the game folder; "." and ".." resolved, doubled separators
// removed, backslashes made '/'. Empty for a null name.
std::string LoadSave_GetFullPath(const char* name);
// The name's path in the save area, or "" when it is outside and not allowed.
std::string LoadSave_GetSavePath(const char* name);
// The name's path in the game folder (lower-cased part), or "" when not allowed.
std::string LoadSave_GetBundlePath(const char* name);
// As LoadSave_GetBundlePath with the name's letters kept as given.
std::string LoadSave_GetBundlePathAsGiven(const char* name);
// The existing file in the game folder for the name: the path with the
// name's letters as given when that exists, else the lower-cased bundle
// path when that exists, else "".
std::string LoadSave_FindBundleFile(const char* name);
// The process's current directory.
std::string LoadSave_GetCurrentDirectory();

// True when a file or folder exists at the save path / in the game folder.
bool LoadSave_SaveFileExists(const char* name);
bool LoadSave_BundleFileExists(const char* name);

// The whole file at the save path, or null; the size through *size.
char* LoadSave_ReadFile(const char* name, int32_t* size);
// The whole file from the game folder, else from the save area; null when
// neither holds it. Never reads a path outside the two areas.
char* LoadSave_ReadBundleFile(const char* name, int32_t* size);
// The whole file from the save area when it is there, else from the game
// folder: the save area's copy is the one the game changed.
char* LoadSave_ReadSaveOrBundle(const char* name, int32_t* size);
// Writes the whole file at the save path (its folders made first), through
// a temporary file and a rename. False when the name has no save path or the
// write failed (the old file then stays whole).
bool LoadSave_WriteFile(const char* name, const void* bytes, size_t length);
// Removes the file at the save path. False for folders and missing files.
bool LoadSave_DeleteFile(const char* name);

// Makes every missing folder of the path's folder part (the text before its
// last '/' or '\'); nothing when it has neither.
void File_CreateDirectoriesFor(const char* path);
// Whole content of a real path (a block of max(size, 1) bytes plus a zero
// terminator beyond the size), or null when it cannot be opened or read.
char* LoadSave_ReadPath(const char* path, int32_t* size);

// True when path lies inside folder (which ends with '/') or is the folder itself.
bool File_PathIsInside(const std::string& path, const std::string& folder);
// True when the path, with every link along it followed, still lies inside
// the folder (itself resolved). Parts that do not exist yet count as inside;
// a dangling link does not (a write through it would make its target).
bool File_RealPathStaysIn(const std::string& path, const std::string& folder);
