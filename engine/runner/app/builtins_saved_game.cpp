// The saved-game built-ins: thin wrappers over the saved-game calls.
#include "runner/app/saved_game.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "world/builtins_game.h"

namespace builtins_saved_game_detail {

// A failed save answers false (the cause is on the release console).
void F_GameSave(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetBool(result, Game_SaveToFile(ZoGetString(args, 0)));
}
void F_GameLoad(RValue*, CInstance*, CInstance*, int32_t, RValue* args) { Game_QueueLoadFile(ZoGetString(args, 0)); }
void F_GameSaveBuffer(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetBool(result, Game_SaveToBuffer(ZoGetInt32(args, 0)));
}
void F_GameLoadBuffer(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetBool(result, Game_QueueLoadBuffer(ZoGetInt32(args, 0)));
}

}  // namespace builtins_saved_game_detail

void InitSavedGameFunctions() {
    using namespace builtins_saved_game_detail;
    // Registered by the game family in their place among its rows.
    g_SavedGameBuiltins = {F_GameLoad, F_GameSave, F_GameSaveBuffer, F_GameLoadBuffer};
}
