// The platform-service calls of the game step: the Steam callbacks, the
// push-notification turn (push_notifications.h), the library's step hook and
// the script calls queued by platform code.
#pragma once

void Steam_Process();
void Push_ProcessEvents();
// Zoko_Step: the achievement poster and the pause event.
void Platform_StepHook();
// Runs the script calls queued by platform services (no self or other).
void Services_RunDeferredScriptCalls();
