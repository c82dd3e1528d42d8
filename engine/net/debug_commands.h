// The debugger link's command handlers, by concern: frame data and runtime
// state (debug_frame_data.cpp), the game structure (debug_game_structure.cpp),
// breakpoints and code handles (debug_breakpoints.cpp), and the inspection
// of instances, objects and arrays (debug_inspect.cpp).
#pragma once
#include <cstdint>

class DebugReader;
class DebugWriter;
struct VMBuffer;
struct RValue;
struct ZoObjectBase;

// Flag bits of the runtime-state request.
constexpr int32_t DEBUG_STATE_INSTANCES = 1 << 0;
constexpr int32_t DEBUG_STATE_RENDER = 1 << 1;
constexpr int32_t DEBUG_STATE_TEXTURES = 1 << 2;
constexpr int32_t DEBUG_STATE_GLOBALS = 1 << 3;
constexpr int32_t DEBUG_STATE_LOCALS = 1 << 4;
constexpr int32_t DEBUG_STATE_SELF = 1 << 5;
constexpr int32_t DEBUG_STATE_CALL_STACK = 1 << 6;

// Data-structure kinds as the link numbers them.
constexpr int32_t DEBUG_DS_LIST = 0;
constexpr int32_t DEBUG_DS_MAP = 1;
constexpr int32_t DEBUG_DS_STACK = 2;
constexpr int32_t DEBUG_DS_QUEUE = 3;
constexpr int32_t DEBUG_DS_PRIORITY = 4;
constexpr int32_t DEBUG_DS_GRID = 5;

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

// ---- State blocks (debug_state_writers.cpp, debug_graphics_state.cpp) ----
// The current interpreter frame: code handle, offset, self and other, locals
// (flag bit 4), the self instance (bit 5) and the call stack (bit 6); a
// single all-ones u64 when no script runs.
void Debug_WriteCurrentFrame(DebugWriter& w, int32_t flags);
void Debug_WriteCallStack(DebugWriter& w, int32_t flags);
// Counted {s32 id, value} blocks of the variables that hold a value.
void Debug_WriteLocals(DebugWriter& w, const ZoObjectBase* locals);
void Debug_WriteInstanceVariables(DebugWriter& w, const ZoObjectBase* instance);
void Debug_WriteGlobals(DebugWriter& w, int32_t flags);
void Debug_WriteDSCounts(DebugWriter& w);
void Debug_WriteInstanceList(DebugWriter& w, int32_t flags);
void Debug_WriteRenderState(DebugWriter& w, int32_t flags);
// The textures-and-surfaces block.
void Debug_WriteOutputLines(DebugWriter& w, int32_t flags);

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
void Debug_ReadBuffers(DebugReader& request, DebugWriter& reply);
void Debug_ReadImages(DebugReader& request, DebugWriter& reply);
// A counted block of {name, value} per enumerable own property; only the
// placeholder 0 unless flag is 1 and the object exists.
void Debug_WriteObjectProperties(DebugWriter& w, ZoObjectBase* object, int32_t flag);

// ---- Data structures (kinds DEBUG_DS_*) ----
void Debug_ReadDataStructures(DebugReader& request, DebugWriter& reply);
void Debug_SetValue(DebugReader& request, DebugWriter& reply);
// Size, window count and up to 50 elements from start (a grid: columns);
// a single 0xFFFFFFFF when the id names no live structure of the kind.
void Debug_WriteDSContents(int32_t kind, DebugWriter& w, int32_t id, int32_t start);
// Replaces one element with a copy of value (a grid: cell (index, y)).
bool Debug_SetDSElement(int32_t kind, int32_t id, int32_t index, int32_t y, const RValue& value);

// ---- Watches and conditions ----
void Debug_ReadWatches(DebugReader& request, DebugWriter& reply);
// Runs one compiled expression (the watch form without its id) and answers
// its value as a number; false when it could not be evaluated.
bool Debug_EvaluateExpressions(const uint8_t* data, uint32_t length, double* value);

// ---- Values ----
// A value field: the whole kind word, then the payload its kind selects.
// Arrays and objects carry a handle of the link's table (debug_handles.h),
// pointers 0: never an address.
void Debug_WriteValue(DebugWriter& w, const RValue& value);
