// The script object library's entry points that the lower layers reach
// through their hook tables, and the installation of those hooks.
#pragma once
#include <cstdint>

#include "objectlib/js_call.h"
#include "objectlib/js_convert.h"
#include "objectlib/js_object.h"

// Fills the value layer's and the interpreter's hook entries that hold at
// all times (property reads, calls, number conversion of arguments).
void JS_InstallHooks();
// Builds the library's global objects (prototypes, Boolean, the error kinds)
// and gives the interpreter the library's conversions, comparisons and
// throwers. Run when the game data enables script objects.
void JS_InitGlobalObjects(ZoObjectBase* globalObject);
// Forgets the library's objects (they are freed by the collector).
void JS_FreeGlobalObjects();
