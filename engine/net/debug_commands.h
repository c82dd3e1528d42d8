// The debugger link's command handlers, by concern: frame data and runtime
// state (debug_frame_data.cpp), the game structure (debug_game_structure.cpp),
// breakpoints and code handles (debug_breakpoints.cpp), and the inspection
// of instances, objects and arrays (debug_inspect.cpp).
#pragma once
#include <cstdint>

class DebugReader;
class DebugWriter;
struct VMBuffer;

// ---- Frame data, runtime state, event tags, output text ----
void Debug_ReadFrameData(DebugReader& request, DebugWriter& reply);
void Debug_ReadRuntimeState(DebugReader& request, DebugWriter& reply);
// Records one unpaused frame's real frame rate for the next frame-data reply.
void Debug_RecordFrame(float realFrameRate);
// Forgets frame times, tags, output text and the pending message.
void Debug_ResetFrameData();
void Debug_AddOutputText(const char* text);
// The message that stopped the game, sent once with the next runtime state.
void Debug_SetPendingText(const char* text);

// ---- Game structure ----
void Debug_WriteGameStructure(DebugWriter& reply);
void Debug_WriteZoDebug(DebugWriter& reply);
// True when a global's name still has to be sent (and marks it sent).
bool Debug_MarkIdSent(int32_t slot);

// ---- Breakpoints and code handles ----
// Code handles are opaque: (table id << 32), never an address. A breakpoint
// address is a code handle plus a byte offset into that bytecode.
uint64_t Debug_CodeHandle(const VMBuffer* buffer);
// The instruction start a breakpoint address names, or null when the handle
// is unknown, its code is gone, or the offset is not an instruction start.
uint8_t* Debug_ResolveCodeAddress(uint64_t address);
void Debug_SetBreakpoints(DebugReader& request);
void Debug_ClearBreakpoints();
bool Debug_BreakpointsReceived();

// ---- Inspection ----
void Debug_ReadInstances(DebugReader& request, DebugWriter& reply);
void Debug_ReadObjectMembers(DebugReader& request, DebugWriter& reply);
void Debug_ReadArrays(DebugReader& request, DebugWriter& reply);

// ---- Values ----
struct RValue;
// A value field: the whole kind word, then the payload its kind selects.
// Arrays, pointers and objects carry an opaque handle (0 until a handle table
// hands them out), never an address.
void Debug_WriteValue(DebugWriter& w, const RValue& value);
