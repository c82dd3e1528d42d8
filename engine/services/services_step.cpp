// The platform-service calls of the game step (Steam_Process lives with the
// Steam wrapper, services/steam/).
#include "services/services_step.h"

#include "services/push_notifications.h"
#include "services/script_callbacks.h"
#include "services/zoko_library.h"

// Right after the input is latched.
void Platform_StepHook() { Zoko_Step(); }

// In the asynchronous phase, after the push events.
void Services_RunDeferredScriptCalls() { Zoko_ProcessScriptCallbacks(); }
