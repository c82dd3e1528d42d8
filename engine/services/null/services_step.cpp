// Stand-ins for the per-step platform-service calls.
#include "services/services_step.h"

void Steam_Process() {}
void Push_ProcessEvents() {}
void Platform_StepHook() {}
void Services_RunDeferredScriptCalls() {}
