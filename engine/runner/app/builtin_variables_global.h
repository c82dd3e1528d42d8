// The global built-in variables (arguments of the running script, the room,
// score, lives and health, backgrounds and views, input, clock, events and
// errors) and the argument list they read.
#pragma once
#include <cstdint>

#include "gamedata/working_directory.h"
#include "platform/builtin_variables_input.h"
#include "room/builtin_variables_room.h"
#include "script/vm/script_arguments.h"

struct CInstance;
struct RValue;

// Registration of the rows, in table order: arguments to instance_id; the
// room, its backgrounds and views; input, display, clock, events and errors.
void GlobalBuiltins_RegisterGameRows();

// Fills the built-in variable table: the instance rows, then the global rows
// (Variable_RegisterInstanceBuiltins, Variable_RegisterGlobalBuiltins).
void BuiltInVariable_Init();
void Variable_RegisterGlobalBuiltins();
