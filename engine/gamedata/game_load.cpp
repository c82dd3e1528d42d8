// Reading the game data file and running the chunk loop over it.
#include "gamedata/game_load.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "base/console.h"
#include "base/memory_manager.h"
#include "gamedata/code_linking.h"
#include "gamedata/command_line.h"
#include "gamedata/game_file.h"
#include "gamedata/language.h"
#include "script/vm/compiled_game.h"

// Loads the game data file whole into one memory block, offers the options file beside it to a
// hook, reads an optional debug side file and hands the block to the chunk loop. RunnerLoadGame
// fills g_LoadedGame; LoadGameData passes that same image and size on, so it has to come second.
// Both the game file and the side file go through Runner_ReadWholeFile, which leaves its caller
// owning the block. Runner_FreeLoadedData undoes the load but leaves firstFileName in place for a
// relaunch.
LoadedGame g_LoadedGame;
CompiledCodeDescriptor* g_pCompiledCodeDescriptor = nullptr;
DebugSideFile g_DebugSideFile;
void (*g_RunnerOptionsFileHook)(const char* path) = nullptr;

namespace game_load_detail {
CompiledCodeDescriptor g_descriptor{};

// Reads bytes [from, to) of the open file into `buffer` at the same offsets.
bool ReadRange(int fd, uint8_t* buffer, size_t from, size_t to) {
    while (from < to) {
        // A read may return fewer bytes than asked, so the loop goes on from where it stopped:
        // with 10 bytes wanted and 6 delivered, the next call asks for 4 at offset 6.
        const ssize_t got = pread(fd, buffer + from, to - from, static_cast<off_t>(from));
        if (got < 0 && errno == EINTR) continue;
        // Zero means the file ended before `to`, for instance because it shrank after its size was
        // taken; that counts as failure.
        if (got <= 0) return false;
        from += static_cast<size_t>(got);
    }
    return true;
}

void FreeDebugSideFile() {
    MemFree(g_DebugSideFile.image);
    // The chunk positions are offsets into the image just freed, so they are cleared along with
    // it.
    g_DebugSideFile = DebugSideFile{};
}
}  // namespace game_load_detail

void Runner_ReadDebugSideFile(const std::string& gameFile) {
    game_load_detail::FreeDebugSideFile();
    size_t dot = gameFile.find_last_of('.');
    size_t slash = gameFile.find_last_of('/');
    // The dot must belong to the file name, not to a directory: "save.d/game" has its last dot
    // before the last slash and gets no side file, while "a/game.ios" gives "a/game.zodebug".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return;
    std::string path = gameFile.substr(0, dot) + ".zodebug";
    DebugSideFile& d = g_DebugSideFile;
    if (!Runner_ReadWholeFile(path.c_str(), d.image, d.size)) return;
    const uint32_t size = static_cast<uint32_t>(d.size);
    // The word at offset 4 counts the bytes after the 8-byte header, so a 108-byte file must say
    // 100. On a mismatch the image stays loaded with all chunk positions 0.
    if (size < 8 || ReadLE32(d.image + 4) != size - 8) return;
    // The position is 64 bits wide so that adding a 32-bit chunk size to it cannot wrap.
    uint64_t pos = 8;
    while (pos + 8 <= size) {
        uint32_t tag = ReadLE32(d.image + pos);
        uint32_t chunkSize = ReadLE32(d.image + pos + 4);
        g_pTraceConsole->Output("Process Chunk: %s   %d\n", ChunkTagText(tag).c_str(), static_cast<int32_t>(chunkSize));
        uint64_t data = pos + 8;
        if (chunkSize > size - data) break;  // runs past the end: stop here
        // Each of these chunks starts with a 4-byte word that the stored position skips; a shorter
        // body has no such word. If a tag occurs twice, the later chunk wins.
        if (chunkSize >= 4) {
            if (tag == ChunkTag("DBGI")) d.dbgi = static_cast<uint32_t>(data + 4);
            if (tag == ChunkTag("SCPT")) d.scpt = static_cast<uint32_t>(data + 4);
            if (tag == ChunkTag("INST")) {
                d.instCount = ReadLE32(d.image + data);
                d.inst = static_cast<uint32_t>(data + 4);
            }
        }
        pos = data + chunkSize;
    }
}

bool Runner_ReadWholeFile(const char* path, uint8_t*& image, int32_t& size) {
    image = nullptr;
    size = 0;
    struct stat st {};
    if (path == nullptr || stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // The size is handed back as an int32_t, so larger files are refused, and so are empty ones.
    if (st.st_size <= 0 || st.st_size > 0x7FFFFFFF) return false;
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    MemoryManager::SetTag("WAD file");
    auto* buffer = static_cast<uint8_t*>(MemAlloc(static_cast<uint64_t>(st.st_size)));
    MemoryManager::ClearTag();
    const bool read = buffer != nullptr && game_load_detail::ReadRange(fd, buffer, 0, static_cast<size_t>(st.st_size));
    close(fd);
    if (!read) {
        MemFree(buffer);
        return false;
    }
    image = buffer;
    size = static_cast<int32_t>(st.st_size);
    return true;
}

bool RunnerLoadGame() {
    RunnerSettings& s = g_RunnerSettings;
    LoadedGame& g = g_LoadedGame;
    g_pTraceConsole->Output("RunnerLoadGame: %s\n", s.gamePath.c_str());
    // The descriptor is set up before the path is checked, so it is in place even when the load
    // then fails.
    g_pCompiledCodeDescriptor = &game_load_detail::g_descriptor;
    CompiledGame_Describe(g_pCompiledCodeDescriptor);
    if (s.gamePath.empty()) {
        Console_ReportFailure("No game data file: give one with -game PATH or put game.ios beside the program\n");
        return false;
    }
    g.fileName = s.gamePath;
    g_pTraceConsole->Output("RunnerLoadGame() - %s\n", g.fileName.c_str());

    g_pTraceConsole->Output("ZKW Game launching. Game file: %s\n", g.fileName.c_str());
    size_t slash = g.fileName.find_last_of('/');
    // A backslash is tried only when the path has no forward slash. A bare file name has neither,
    // and then no options file is looked for.
    if (slash == std::string::npos) slash = g.fileName.find_last_of('\\');
    if (slash != std::string::npos) {
        std::string ini = g.fileName.substr(0, slash) + "/options.ini";
        g_pTraceConsole->Output("Checking if INIFile exists at %s\n", ini.c_str());
        struct stat st {};
        if (stat(ini.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            g_pTraceConsole->Output("INIFile %s Exists, loading....\n", ini.c_str());
            if (g_RunnerOptionsFileHook) g_RunnerOptionsFileHook(ini.c_str());
        }
    }

    Runner_ReadDebugSideFile(g.fileName);

    g_pTraceConsole->Output("Reading File %s\n", g.fileName.c_str());
    if (!Runner_ReadWholeFile(g.fileName.c_str(), g.image, g.size)) {
        Console_ReportFailure("FAILED to load File %s\n", g.fileName.c_str());
        Console_ReportFailure("Unable to find game!!: %s\n", s.gamePath.c_str());
        return false;
    }
    g_pTraceConsole->Output("Loaded File %s(%d)\n", g.fileName.c_str(), g.size);
    g.sizeWithMargin = g.size + 128;
    if (g.size >= 4) {
        // The magic only decides whether the log line appears; an image without it still loads
        // here.
        uint32_t magic = ReadLE32(g.image);
        if (magic == ChunkTag("FORM") || magic == ChunkTag("MROF")) g_pTraceConsole->Output("IFF wad found\n");
    }
    if (g.firstFileName.empty()) g.firstFileName = s.gamePath;
    return true;
}

bool LoadGameData() {
    g_pTraceConsole->Output("LoadGameData()\n");
    return GameData_ProcessChunks(g_LoadedGame.image, g_LoadedGame.size);
}

void Runner_FreeLoadedData() {
    // The language tables point into the image, so they are dropped before the image is freed.
    Language_Free();
    game_load_detail::FreeDebugSideFile();
    g_pCompiledCodeDescriptor = nullptr;
    CodeLinking_Reset();
    MemFree(g_LoadedGame.image);
    g_LoadedGame.image = nullptr;
    g_LoadedGame.size = 0;
    g_LoadedGame.sizeWithMargin = 0;
    g_LoadedGame.fileName.clear();
    GameData_Forget();
}
