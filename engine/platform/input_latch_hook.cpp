/*
 * Defines the input latch hook pointer, null until a host sets it.
 */
#include "platform/input_latch_hook.h"

void (*g_InputLatchHook)() = nullptr;
