// Variable built-ins: global and instance variables read and written by name.
#include "script/vm/arguments.h"
#include "world/builtins_misc.h"
#include "world/misc_functions.h"

// Each wrapper here reads the variable's name, and for instance variables a leading number that
// picks the instance, then leaves the lookup to its Misc_ function. The getters hand result over
// to be filled in directly.
void F_VariableGlobalExists(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    RValue_SetBool(result, Misc_VariableGlobalExists(ZoGetString(args, 0)));
}

void F_VariableGlobalGet(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    Misc_VariableGlobalGet(ZoGetString(args, 0), result);
}

// The value is passed as a pointer to the argument itself, with no conversion, so its type reaches
// the variable code unchanged.
void F_VariableGlobalSet(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    Misc_VariableGlobalSet(ZoGetString(args, 0), &args[1]);
}

// Of the instance wrappers, only this one passes self and other on; the others identify the
// instance by argument 0 alone.
void F_VariableInstanceExists(RValue* result, CInstance* self, CInstance* other, int32_t, RValue* args) {
    RValue_SetBool(result, Misc_VariableInstanceExists(self, other, ZoGetInt32(args, 0), ZoGetString(args, 1)));
}

void F_VariableInstanceGet(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    Misc_VariableInstanceGet(ZoGetInt32(args, 0), ZoGetString(args, 1), result);
}

void F_VariableInstanceSet(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    Misc_VariableInstanceSet(ZoGetInt32(args, 0), ZoGetString(args, 1), &args[2]);
}

void F_VariableInstanceGetNames(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    Misc_VariableInstanceGetNames(ZoGetInt32(args, 0), result);
}
