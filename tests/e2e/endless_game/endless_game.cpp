// A whole program for runs of the endless fixture (fixtures/endless) as a
// user runs the runner: one object whose handlers use the game's own
// built-ins. The first argument picks what the game does:
//   write  every step writes "save.txt" (a line with the step number, 64 KiB
//          of filler, a closing line with the step number again) through the
//          text-file built-ins, whose whole-file writes land in the
//          background; the game never ends by itself.
//   error  the first step raises a non-fatal error (show_error(text, false));
//          the third step ends the game.
//   string, question, chooser, message, notice, ask
//          as write; the fifth step then writes "waiting.txt" (the process
//          id) and waits in a dialog: get_string_async, show_question_async,
//          get_open_filename, show_message_ext, show_message or show_question.
//          When the dialog is over the step writes "answered.txt".
//   message-notice
//          as message, then, in the same step, show_message: a box of the
//          runner's own, then one of SDL's.
//   end-notice
//          as write; the game-end event first shows show_message.
// In all, the game-end event writes "end.txt" ("game end after step N").
// Relative names resolve in the save folder. The rest of the command line
// is the runner's.
//
//   e2e_endless_game write|error|string|... -game endless.ios [-headless ...]
#include <unistd.h>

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
LWL_FUNC(get_string_async);
LWL_FUNC(show_question_async);
LWL_FUNC(get_open_filename);
LWL_FUNC(show_message_ext);
LWL_FUNC(show_message);
LWL_FUNC(show_question);

bool g_errorMode = false;
std::string g_dialog;  // empty: no dialog
int g_steps = 0;

void Ask() {
    if (g_dialog == "string") get_string_async("Your name?", "");
    else if (g_dialog == "question") show_question_async("Restore the backup?");
    else if (g_dialog == "chooser") get_open_filename("Text|*.txt", "");
    else if (g_dialog == "message") show_message_ext("Saved.", "OK", "", "");
    else if (g_dialog == "notice") show_message("Saved.");
    else if (g_dialog == "ask") show_question("Restore the backup?");
    else if (g_dialog == "message-notice") {
        show_message_ext("Saved.", "OK", "", "");
        show_message("Saved again.");
    }
}

void WriteWhole(const char* name, const std::string& text) {
    const lwl::Value file = file_text_open_write(name);
    file_text_write_string(file, text.c_str());
    file_text_close(file);
}

LWL_OBJECT_EVENT(obj_writer, Step, 0) {
    ++g_steps;
    if (!g_errorMode) {
        WriteWhole("save.txt", EndlessSaveText(g_steps));
        if (!g_dialog.empty() && g_dialog != "end-notice" && g_steps == 5) {
            WriteWhole("waiting.txt", std::to_string(::getpid()) + "\n");
            Ask();
            WriteWhole("answered.txt", "answered\n");
        }
        return;
    }
    if (g_steps == 1) show_error("endless fixture: an error the game plays on after", false);
    if (g_steps == 3) game_end();
}

LWL_OBJECT_EVENT(obj_writer, Other, 3) {
    if (g_dialog == "end-notice") show_message("Goodbye.");
    WriteWhole("end.txt", "game end after step " + std::to_string(g_steps) + "\n");
}

}  // namespace endless_game

int main(int argc, char** argv) {
    const std::string mode = argc >= 2 ? argv[1] : "";
    const char* const modes[] = {"write",  "error", "string",         "question",  "chooser",
                                 "message", "notice", "ask", "message-notice", "end-notice"};
    bool known = false;
    for (const char* m : modes) known = known || mode == m;
    if (!known) {
        std::fprintf(stderr, "usage: e2e_endless_game write|error|string|question|chooser|message|notice|ask|"
                             "message-notice|end-notice [runner options]\n");
        return 2;
    }
    endless_game::g_errorMode = mode == "error";
    if (mode != "write" && mode != "error") endless_game::g_dialog = mode;
    argv[1] = argv[0];
    return Runner_Main(argc - 1, argv + 1);
}
