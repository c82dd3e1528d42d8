// Files and folders by script name: existence, delete, rename, copy, folder
// create and destroy, and the folder part of a name. Names resolve through
// the save area and the game folder (base/file_locations.h); only the save
// area is ever changed.
#pragma once
#include <cstdint>
#include <string>

// True when the file exists in the game folder or in the save area.
bool FileOps_Exists(const char* name);
// Removes the file from the save area; true on success.
bool FileOps_Delete(const char* name);
// Renames a file of the save area to the save path of the new name.
bool FileOps_Rename(const char* from, const char* to);
// Copies a file of the save area or the game folder to the save path of the
// destination (written whole and atomically); 0, or -1 with a console line.
int32_t FileOps_Copy(const char* from, const char* to);

// True when the save path, or else the game folder's path, is a folder.
bool Directory_Exists(const char* name);
// Makes the folder in the save area with its parents; true when it exists afterwards.
bool Directory_Create(const char* name);
// Removes the folder in the save area with everything in it. Refused (false)
// for an empty name and for any name that resolves to the save area itself.
bool Directory_Destroy(const char* name);

// The name's folder with a final '/': its own folder part when it has one,
// else the folder of its save path (when it exists in the save area) or of
// its game-folder path (when it exists there), else "".
std::string FileName_Path(const char* name);
// As FileName_Path without the final separator.
std::string FileName_Dir(const char* name);
// The name with its extension replaced (see filename_change_ext).
std::string FileName_ChangeExt(const char* name, const char* extension);
