// Stand-ins for the network poll, the debugger link and the usage report.
#include "net/network_step.h"

void Network_ProcessEvents() {}
void Debug_Update() {}
void Debug_AddEventTag(int32_t /*kind*/, const char* /*format*/, ...) {}
bool Debug_WaitForDebuggerAtStart() { return false; }
bool Debug_WaitingForConnection() { return false; }
void UsageReport_Send() {}
