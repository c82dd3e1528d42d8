// The saved-game built-ins: thin wrappers over the saved-game calls.
#include "runner/app/saved_game.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"

namespace builtins_saved_game_detail {

void F_GameSave(RValue*, CInstance*, CInstance*, int32_t, RValue* args) { Game_SaveToFile(ZoGetString(args, 0)); }
void F_GameLoad(RValue*, CInstance*, CInstance*, int32_t, RValue* args) { Game_QueueLoadFile(ZoGetString(args, 0)); }
void F_GameSaveBuffer(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    Game_SaveToBuffer(ZoGetInt32(args, 0));
}
void F_GameLoadBuffer(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    Game_QueueLoadBuffer(ZoGetInt32(args, 0));
}

const BuiltinRegistration kRows[] = {
    {"game_load", F_GameLoad, 1, 0},
    {"game_save", F_GameSave, 1, 0},
    {"game_save_buffer", F_GameSaveBuffer, 1, 0},
    {"game_load_buffer", F_GameLoadBuffer, 1, 0},
};

}  // namespace builtins_saved_game_detail

void InitSavedGameFunctions() {
    using namespace builtins_saved_game_detail;
    Function_AddTable(kRows, static_cast<int32_t>(sizeof kRows / sizeof kRows[0]));
}
