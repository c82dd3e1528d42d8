// Weak stand-ins for the per-step platform-service calls.
#include "services/services_step.h"

__attribute__((weak)) void Steam_Process() {}
__attribute__((weak)) void Push_ProcessEvents() {}
__attribute__((weak)) void Platform_StepHook() {}
__attribute__((weak)) void Services_RunDeferredScriptCalls() {}
