// Event built-ins: perform an event for self, with the other instance as other.
// None sets its result.
#include "script/vm/arguments.h"
#include "world/builtins_misc.h"
#include "world/misc_functions.h"

void F_EventInherited(RValue*, CInstance* self, CInstance* other, int32_t, RValue*) {
    Misc_EventInheritedChecked(self, other);
}

void F_EventPerform(RValue*, CInstance* self, CInstance* other, int32_t, RValue* args) {
    Misc_EventPerform(self, other, ZoGetInt32(args, 0), ZoGetInt32(args, 1));
}

void F_EventUser(RValue*, CInstance* self, CInstance* other, int32_t, RValue* args) {
    Misc_EventUser(self, other, ZoGetInt32(args, 0));
}

void F_EventPerformObject(RValue*, CInstance* self, CInstance* other, int32_t, RValue* args) {
    Misc_EventPerformObject(self, other, ZoGetInt32(args, 0), ZoGetInt32(args, 1), ZoGetInt32(args, 2));
}
