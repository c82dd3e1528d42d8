// The built-in os_type, read as the built-in it is (a variable record named
// os_type in game code would be linked as a game global of that name).
#pragma once
#include "script/vm/builtin_variables.h"
#include "world/game_api.h"

namespace game_scripts {
inline lwl::Value OsType() {
    RValue out = RValue_MakeUndefined();
    Variable_GetValue(nullptr, BuiltInVariable_Find("os_type"), lwl::NO_INDEX, &out);
    return lwl::Value::Adopt(out);
}
}  // namespace game_scripts
