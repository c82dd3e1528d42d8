// The platform-service calls of the game step: the Steam callbacks, the
// push-notification turn, the platform built-ins' step hook and the deferred
// script calls. Until the subsystem is built, null/services_step.cpp stands in.
#pragma once

void Steam_Process();
void Push_ProcessEvents();
void Platform_StepHook();
// Runs the script calls queued by platform services (no self or other).
void Services_RunDeferredScriptCalls();
