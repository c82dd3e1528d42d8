// Non-fatal runtime errors of the physics layer.
#include "motion/physics_error.h"

#include <cstdarg>
#include <cstdio>

#include "script/vm/runtime_error.h"

void Physics_Error(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Error_ShowRuntime(text, false);
}
