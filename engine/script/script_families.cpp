// Registration of the script runtime's built-in families.
#include "script/script_families.h"

#include "script/vm/builtin_families.h"
#include "script/builtins_math.h"

void Script_AddBuiltinFamilies() {
    Runner_AddBuiltinFamily("Math", InitMathFunctions);
    Runner_AddBuiltinFamily("Zoko", InitWin8Functions);
}
