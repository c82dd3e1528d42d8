// Weak stand-in for the script-object collector's per-step turn.
#include "script/object_gc_stub.h"

__attribute__((weak)) void ObjectGC_Collect() {}
