// The main loop's and the game step's calls into the network subsystem.
#include "net/network_step.h"

#include "net/network_slots.h"

void Network_ProcessEvents() { Network_Poll(); }

// The debugger link is not built yet: it never waits, never connects and
// records no tags.
void Debug_Update() {}
void Debug_AddEventTag(int32_t /*kind*/, const char* /*format*/, ...) {}
bool Debug_WaitForDebuggerAtStart() { return false; }
bool Debug_WaitingForConnection() { return false; }
