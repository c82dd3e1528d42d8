// Registration of the script runtime's built-in families.
#include "script/vm/script_families.h"

#include "runner/app/builtin_families.h"
#include "script/builtins_math.h"
#include "world/builtins_misc.h"

// Hands Runner_AddBuiltinFamily three pairs of name and init function, in the order Math, Misc,
// Zoko, and keeps no state.
void Script_AddBuiltinFamilies() {
    Runner_AddBuiltinFamily("Math", InitMathFunctions);
    Runner_AddBuiltinFamily("Misc", InitMiscFunctions);
    Runner_AddBuiltinFamily("Zoko", InitWin8Functions);
}
