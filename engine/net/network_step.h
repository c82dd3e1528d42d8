// The network and debugger-link calls of the main loop and the game step. Until
// the subsystem is built, null/network_step.cpp stands in.
#pragma once
#include <cstdint>

// The per-step poll of the socket slots (raises the network events).
void Network_ProcessEvents();
// The main loop's debugger hook.
void Debug_Update();
// Adds one formatted tag to the debugger's frame data.
void Debug_AddEventTag(int32_t kind, const char* format, ...);
// The debugger link asks the runner to wait for it at start; and whether it
// is being waited for now.
bool Debug_WaitForDebuggerAtStart();
bool Debug_WaitingForConnection();
// The usage report, sent once per run.
void UsageReport_Send();
