// Calling the real game's compiled scripts and events from a test by name,
// with texts and numbers as arguments, plus small helpers for save files.
#pragma once
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "game_host.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/compiled_game.h"
#include "script/vm/global_variables.h"
#include "world/game_api.h"

namespace game_script {

// One argument: a number or a text.
struct Arg {
    Arg(double d) : value(d) {}
    Arg(int n) : value(n) {}
    Arg(const char* s) : value(s) {}
    lwl::Value value;
};

using ScriptFn = RValue* (*)(CInstance*, CInstance*, RValue*, int32_t, RValue**);

// The compiled script run with `self` as self and other (the title instance
// when none is given), answering its result.
lwl::Value Run(ScriptFn fn, std::initializer_list<Arg> args, CInstance* self = nullptr);
// The built-in function registered under `name`, or null.
TBuiltinFunction BuiltinOf(const char* name);
// The first obj_title instance (deactivated ones too), or null.
CInstance* Title();
// Element `index` of a game global by its slot (-1: the whole value).
lwl::Value Global(int32_t slot, int32_t index = -1);

std::string Base64(const std::string& bytes);
// The bytes with the one at `at` zeroed (a damaged save file).
inline std::string ZeroAt(std::string bytes, size_t at) {
    bytes.at(at) = '\0';
    return bytes;
}
inline std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace game_script

// The game's compiled scripts and events the tests call.
#define GAME_SCRIPT(name) RValue* lwl_Script_##name(CInstance*, CInstance*, RValue*, int32_t, RValue**)
GAME_SCRIPT(open_savefile);
GAME_SCRIPT(close_savefile);
GAME_SCRIPT(ini_write_real2);
GAME_SCRIPT(scr_save_file_exists);
GAME_SCRIPT(scr_dementions);
GAME_SCRIPT(scr_set_view_size);
GAME_SCRIPT(scr_adjust_room_view);
GAME_SCRIPT(scr_os);
GAME_SCRIPT(device_can_quit_game);
GAME_SCRIPT(device_is_windowed);
GAME_SCRIPT(show_message_async_2);
GAME_SCRIPT(keep_screen_on);
GAME_SCRIPT(scr_back_button_click);
GAME_SCRIPT(scr_spanish_decimals);
GAME_SCRIPT(scr_destroy_particles);
#undef GAME_SCRIPT
void lwl_Object_obj_title_Other_4(CInstance* self, CInstance* other);
void lwl_Object_obj_title_Other_5(CInstance* self, CInstance* other);

