// ZIP extraction behind zip_unzip (over libzip). Every entry is written as a
// whole file below the target folder. Entries whose names are absolute or
// climb out with ".." are skipped, so nothing lands outside the target;
// entries are opened by index (two names differing only in case are two
// files), and an entry whose bytes read differ from its recorded size is
// skipped and reported; recorded permission bits become 0755 (any execute
// bit) or 0644.
#pragma once
#include <cstdint>

// Extracts the archive at a real path into a real target folder; the number
// of entries extracted (files written and folders made, not the skipped or
// failed ones), 0 when it cannot be opened.
int32_t Zip_ExtractTo(const char* archivePath, const char* targetPath);
// zip_unzip: the archive named by a script (the save area when it is there,
// else the game folder) into a folder of the save area.
int32_t Zip_Unzip(const char* archive, const char* folder);
// True when an entry name may be extracted: relative, no ".." component.
bool Zip_EntryNameIsSafe(const char* name);
