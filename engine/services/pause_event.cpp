// The pause event's two bytes: the shell's pending request and the paused
// state of this step.
#include "services/pause_event.h"

#include "base/console.h"
#include "platform/shell.h"

namespace pause_event_detail {
// Turns a pause request into a paused state that lasts one step. Requests are only noted in
// g_Shell, and Zoko_UpdatePauseEvent moves them here once per step, so scripts see the same answer
// throughout it.
bool g_paused = false;
}

void Zoko_UpdatePauseEvent() {
    bool& pending = g_Shell.systemPauseRequested;
    // The request is tested first, so a new one arriving during a paused step keeps the pause for
    // another step.
    if (pending) {
        g_pDebugConsole->Output("Pause event has been registered for this frame\n");
        pause_event_detail::g_paused = true;
        pending = false;
    } else if (pause_event_detail::g_paused) {
        g_pDebugConsole->Output("Pause event has been unregistered\n");
        pause_event_detail::g_paused = false;
    }
}

bool Zoko_IsPaused() { return pause_event_detail::g_paused; }

void Zoko_RegisterPauseEvent() { g_Shell.systemPauseRequested = true; }

void Zoko_SetOSPaused(bool paused) {
    if (paused) {
        g_Shell.systemPauseRequested = true;
        return;
    }
    // Resuming takes effect at once, without waiting for the next update.
    pause_event_detail::g_paused = false;
    g_Shell.systemPauseRequested = false;
}

void Zoko_ResetPauseEvent() {
    pause_event_detail::g_paused = false;
    g_Shell.systemPauseRequested = false;
}
