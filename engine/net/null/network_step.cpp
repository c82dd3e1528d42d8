// Weak stand-ins for the network poll, the debugger link and the usage report.
#include "net/network_step.h"

__attribute__((weak)) void Network_ProcessEvents() {}
__attribute__((weak)) void Debug_Update() {}
__attribute__((weak)) void Debug_AddEventTag(int32_t /*kind*/, const char* /*format*/, ...) {}
__attribute__((weak)) bool Debug_WaitForDebuggerAtStart() { return false; }
__attribute__((weak)) bool Debug_WaitingForConnection() { return false; }
__attribute__((weak)) void UsageReport_Send() {}
