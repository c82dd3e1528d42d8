// A whole program for runs of the endless fixture (fixtures/endless) as a
// user runs the runner: one object whose handlers use the game's own
// built-ins. The first argument picks what the game does:
//   write  every step writes "save.txt" (a line with the step number, 64 KiB
//          of filler, a closing line with the step number again) through the
//          text-file built-ins, whose whole-file writes land in the
//          background; the game never ends by itself.
//   error  the first step raises a non-fatal error (show_error(text, false));
//          the third step ends the game.
// In both, the game-end event writes "end.txt" ("game end after step N").
// Relative names resolve in the save folder. The rest of the command line
// is the runner's.
//
//   e2e_endless_game write|error -game endless.ios [-headless ...]
#include <cstdio>
#include <cstring>
#include <string>

#include "endless_save.h"
#include "runner/app/runner_startup.h"
#include "world/game_api.h"

namespace endless_game {

LWL_FUNC(file_text_open_write);
LWL_FUNC(file_text_write_string);
LWL_FUNC(file_text_close);
LWL_FUNC(show_error);
LWL_FUNC(game_end);

bool g_errorMode = false;
int g_steps = 0;

void WriteWhole(const char* name, const std::string& text) {
    const lwl::Value file = file_text_open_write(name);
    file_text_write_string(file, text.c_str());
    file_text_close(file);
}

LWL_OBJECT_EVENT(obj_writer, Step, 0) {
    ++g_steps;
    if (!g_errorMode) {
        WriteWhole("save.txt", EndlessSaveText(g_steps));
        return;
    }
    if (g_steps == 1) show_error("endless fixture: an error the game plays on after", false);
    if (g_steps == 3) game_end();
}

LWL_OBJECT_EVENT(obj_writer, Other, 3) {
    WriteWhole("end.txt", "game end after step " + std::to_string(g_steps) + "\n");
}

}  // namespace endless_game

int main(int argc, char** argv) {
    if (argc < 2 || (std::strcmp(argv[1], "write") != 0 && std::strcmp(argv[1], "error") != 0)) {
        std::fprintf(stderr, "usage: e2e_endless_game write|error [runner options]\n");
        return 2;
    }
    endless_game::g_errorMode = std::strcmp(argv[1], "error") == 0;
    argv[1] = argv[0];
    return Runner_Main(argc - 1, argv + 1);
}
