// Debugger support of the interpreter: breakpoints written into code
// buffers, the stepping state the debug loop reads, the expression string
// table of watch evaluation, and source lines from a code object's line table.
#pragma once
#include <cstdint>

struct VMBuffer;

constexpr int32_t VM_BREAKPOINT_COUNT = 256;
constexpr int32_t VM_BREAKPOINT_USABLE = 255;
constexpr uint64_t VM_BREAKPOINT_FREE = 0xFFFFFFFFu;

struct VMBreakpoint {
    uint32_t m_savedWord;
    uint64_t m_address;  // the instruction word's address; VM_BREAKPOINT_FREE when free
    uint32_t m_conditionLength;
    const uint8_t* m_pCondition;
};
extern VMBreakpoint g_Breakpoints[VM_BREAKPOINT_COUNT];

// Stepping state written by the debugger link.
struct VMStepState {
    int32_t m_mode = -1;  // -1 none, 0 next line, 1 over, 2 out of this text
    int32_t m_line = -1;
    const char* m_pSource = nullptr;
    int32_t m_depth = 0;
    bool m_breakRequest = false;
};
extern VMStepState g_VMStep;

// The string table of a watch expression (type 7 constants); null when none.
extern const char* const* g_VMExpressionStrings;
extern int32_t g_VMExpressionStringCount;

void Debug_ResetBreakpoints();
// The address must be an instruction start in a live, checked buffer;
// anything else is ignored, as is a second breakpoint at one address or a
// 256th one.
void Debug_AddBreakpoint(uint8_t* address, uint32_t conditionLength, const uint8_t* condition);
void Debug_RemoveBreakpoint(const uint8_t* address);
void Debug_RemovePatches();
void Debug_ApplyPatches();
// Forgets the breakpoints that lie in a buffer about to be freed.
void Debug_ForgetBuffer(const VMBuffer* buffer);
// The word a breakpoint at this address covers; false when there is none.
bool Debug_SavedWord(const uint8_t* address, uint32_t* word);

// Source lines. A line table is pairs of int32 (bytecode offset, source position).
const int32_t* VM_FindLineEntry(const VMBuffer* table, int32_t offset);
int32_t VM_FindSourceLine(const int32_t* entry, const char* source, char** name);
const char* VM_SourceLineText(const int32_t* entry, const char* source);
