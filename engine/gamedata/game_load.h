// Finding and reading the game data file into memory, the debug side file
// beside it, the compiled game's descriptor, and handing the image to the
// chunk loop. (The options file beside the game is parsed by a hook that the
// INI reader's owner installs.)
#pragma once
#include <cstdint>
#include <string>

struct CompiledCodeDescriptor;

struct LoadedGame {
    std::string fileName;       // resolved path of the game data file
    std::string firstFileName;  // the first load of the process, kept across relaunches
    uint8_t* image = nullptr;   // whole file, from the memory manager
    int32_t size = 0;
    int32_t sizeWithMargin = 0;
};

extern LoadedGame g_LoadedGame;

// The compiled game's tables, filled when the game is loaded (null before).
extern CompiledCodeDescriptor* g_pCompiledCodeDescriptor;

// The debug side file (the game file name with ".zodebug" for its extension):
// the image and the data positions of its DBGI, SCPT and INST chunks (0: none).
struct DebugSideFile {
    uint8_t* image = nullptr;
    int32_t size = 0;
    uint32_t dbgi = 0;
    uint32_t scpt = 0;
    uint32_t inst = 0;
    uint32_t instCount = 0;
};
extern DebugSideFile g_DebugSideFile;

// Reads the debug side file of `gameFile` when there is one; the chunks are
// walked only when its size field matches, and never past its end.
void Runner_ReadDebugSideFile(const std::string& gameFile);

// Called with the path of "options.ini" beside the game file when it exists.
extern void (*g_RunnerOptionsFileHook)(const char* path);

// Fills the descriptor, resolves the game path, reads the debug side file and
// the game data file whole and checks for the FORM magic
// (logging "IFF wad found"). False when there is no game path or the file
// cannot be read; the reason is on the release console.
bool RunnerLoadGame();

// "LoadGameData()\n", then the second pass over the loaded image.
bool LoadGameData();

// Frees the image and forgets the loaded-file state (shutdown).
void Runner_FreeLoadedData();

// Reads a whole file into a memory-manager block; false when it cannot.
bool Runner_ReadWholeFile(const char* path, uint8_t*& image, int32_t& size);
