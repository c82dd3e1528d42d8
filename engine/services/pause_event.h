// The pause event: os_is_paused answers 1 for exactly one step after the
// window lost the focus. The shell's focus rule sets the pending request
// (g_Shell.systemPauseRequested) and clears it when the focus comes back
// before the step saw it.
#pragma once

// Once per step: a pending request becomes the paused state for this step;
// a paused state of the step before is cleared.
void Zoko_UpdatePauseEvent();
bool Zoko_IsPaused();
// The platform layer's entries: register a request, or set and clear it.
void Zoko_RegisterPauseEvent();
void Zoko_SetOSPaused(bool paused);
// Back to no request and no pause (tests, relaunch).
void Zoko_ResetPauseEvent();
