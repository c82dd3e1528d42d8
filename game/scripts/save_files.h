// What the save-file scripts tell the game's objects beyond their results.
#pragma once

// True when the last open_savefile read an existing file that is one whole
// line of base64 INI text and nothing more (an empty file included): writing
// the open INI back then loses nothing. False for a missing, unreadable or
// only partly decodable file, or one with further lines.
bool SaveFile_LastOpenWasWhole();
