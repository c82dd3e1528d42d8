// Non-fatal runtime errors of the physics layer and the library's assertion
// reports.
#include "motion/physics_error.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "gamedata/command_line.h"
#include "script/vm/runtime_error.h"

namespace physics_error_detail {

struct AssertionLog {
    bool enabled = false;
    char context[512] = {};  // cleared when the report hook is installed; stays empty
};
AssertionLog g_AssertionLog;

}  // namespace physics_error_detail

using namespace physics_error_detail;

void Physics_Error(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Error_ShowRuntime(text, false);
}

void Physics_EnableBox2DLog() {
    g_AssertionLog.enabled = true;
    std::memset(g_AssertionLog.context, 0, sizeof g_AssertionLog.context);
}

void Physics_DisableBox2DLog() { g_AssertionLog.enabled = false; }

bool Physics_Box2DLogEnabled() { return g_AssertionLog.enabled || g_RunnerSettings.debugMode; }

bool Physics_Assert(const wchar_t* assertion) {
    if (Physics_Box2DLogEnabled()) Physics_Error("%ls %s", assertion, g_AssertionLog.context);
    return false;
}
