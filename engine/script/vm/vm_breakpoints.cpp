// Breakpoints written into code buffers, the `Break` operation (array-index
// check and breakpoint), and the stepping state of the debug loop.
#include <cstring>

#include "base/profiler.h"
#include "base/text_lines.h"
#include "script/vm/runtime_error.h"
#include "script/vm/vm_debug.h"
#include "script/vm/vm_host.h"
#include "script/vm/vm_ops.h"

// Table shared by the functions below: an entry pairs the address of an instruction with the word
// that stood there. Debug_AddBreakpoint records the entry without touching the code;
// Debug_ApplyPatches then writes the break word over the instruction, and Debug_RemovePatches puts
// the saved word back. Running a patched word leads through DoBreakOrPopNull to Breakpoint, which
// lifts the patches, runs the covered instruction and patches again.
VMBreakpoint g_Breakpoints[VM_BREAKPOINT_COUNT];
VMStepState g_VMStep;
const char* const* g_VMExpressionStrings = nullptr;
int32_t g_VMExpressionStringCount = 0;

namespace vm_breakpoints_detail {

constexpr int32_t kArrayIndexLimit = 32000;

uint8_t* AddressOf(const VMBreakpoint& b) { return reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(b.m_address)); }
bool InUse(const VMBreakpoint& b) { return b.m_address != VM_BREAKPOINT_FREE && b.m_address != 0; }

// Leaves the code alone: a caller that needs the instruction back writes m_savedWord first, as
// Debug_RemoveBreakpoint does. The condition bytes are dropped, not freed.
void Free(VMBreakpoint& b) {
    b.m_address = VM_BREAKPOINT_FREE;
    b.m_savedWord = 0;
    b.m_conditionLength = 0;
    b.m_pCondition = nullptr;
}

VMBreakpoint* Find(const uint8_t* address) {
    for (int32_t i = 0; i < VM_BREAKPOINT_USABLE; ++i) {
        if (InUse(g_Breakpoints[i]) && AddressOf(g_Breakpoints[i]) == address) return &g_Breakpoints[i];
    }
    return nullptr;
}

void WriteWord(uint8_t* address, uint32_t word) { std::memcpy(address, &word, 4); }
uint32_t ReadWord(const uint8_t* address) {
    uint32_t w;
    std::memcpy(&w, address, 4);
    return w;
}

// Waits in the debugger when the breakpoint pauses, then runs the word it covers.
uint8_t* Breakpoint(uint8_t* sp, VMExec* frame) {
    // Pausing is the default: a missing entry, an entry without a condition and a condition that
    // fails to evaluate stop here.
    bool pause = true;
    const uint8_t* at = frame->m_pCode + frame->m_currentOffset;
    if (g_NewFormat) {
        const VMBreakpoint* entry = Find(at);
        if (entry != nullptr && entry->m_pCondition != nullptr) {
            double value = 0;
            const bool evaluated = g_VMHost.evaluateCondition(entry->m_pCondition, entry->m_conditionLength, &value);
            // A value of 1 pauses; 0, 0.5 and NaN run on, since NaN > 0.5 is false.
            if (evaluated && !(value > 0.5)) pause = false;
            g_Error.flag = false;
        }
    }
    if (pause) Profiler::SetPaused(true);
    frame->m_pc = frame->m_currentOffset;
    // The patches go out before the word is read; otherwise ReadWord would return the break word
    // instead of the instruction.
    Debug_RemovePatches();
    if (pause && g_VMHost.debuggerConnected()) g_VMHost.pollWhilePaused();
    const uint32_t covered = ReadWord(frame->m_pCode + frame->m_pc);
    const uint8_t* operand = frame->m_pCode + frame->m_pc + 4;
    // m_pc moves past the instruction before its handler runs, because a script call saves m_pc as
    // the return position.
    frame->m_pc += VM_InstructionSize(covered);
    g_pCurrentExec = frame;
    // A break word that no entry covers runs as nothing (an index check as itself).
    if (!VM_IsBreakWord(covered)) {
        sp = g_VMOpTable[VM_Opcode(covered)](covered, sp, operand, frame);
    } else if ((covered & 0xFFFF) == 0xFFFF) {
        sp = DoBreakOrPopNull(covered, sp, operand, frame);
    }
    Debug_ApplyPatches();
    return sp;
}

}  // namespace vm_breakpoints_detail

VM_HANDLER(DoBreakOrPopNull) {
    using namespace vm_breakpoints_detail;
    if (!VM_IsBreakWord(word)) return DoPopNull(word, sp, operand, frame);
    switch (word & 0xFFFF) {
        case 0xFFFF: {
            if (!VM_CanPop(frame, sp, 4)) return sp;
            // The index is read without being popped, so it stays on the stack on success and on
            // error alike.
            const int32_t index = VM_Load<int32_t>(sp);
            if (index < 0) VM_Error("Array index must be positive");
            else if (index >= kArrayIndexLimit) VM_Error("Array index must be < %d", kArrayIndexLimit);
            return sp;
        }
        case 0: return Breakpoint(sp, frame);
        default: return sp;
    }
}

void Debug_ResetBreakpoints() {
    for (VMBreakpoint& b : g_Breakpoints) vm_breakpoints_detail::Free(b);
}

void Debug_AddBreakpoint(uint8_t* address, uint32_t conditionLength, const uint8_t* condition) {
    using namespace vm_breakpoints_detail;
    // A second entry for a patched address would save the break word as if it were the
    // instruction, so duplicates are ignored. A full table drops the request silently too.
    if (address == nullptr || Find(address) != nullptr || !VM_IsInstructionAddress(address)) return;
    for (int32_t i = 0; i < VM_BREAKPOINT_USABLE; ++i) {
        VMBreakpoint& b = g_Breakpoints[i];
        if (InUse(b)) continue;
        b.m_address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(address));
        b.m_savedWord = ReadWord(address);
        b.m_conditionLength = conditionLength;
        // The pointer is kept, not copied: the condition bytes must outlive the entry.
        b.m_pCondition = condition;
        return;
    }
}

void Debug_RemoveBreakpoint(const uint8_t* address) {
    using namespace vm_breakpoints_detail;
    VMBreakpoint* b = Find(address);
    if (b == nullptr) return;
    // A patch still in place is taken out, so the code keeps its instruction.
    if (ReadWord(address) == VM_WORD_BREAKPOINT) WriteWord(AddressOf(*b), b->m_savedWord);
    Free(*b);
}

void Debug_RemovePatches() {
    using namespace vm_breakpoints_detail;
    for (int32_t i = VM_BREAKPOINT_COUNT - 1; i >= 0; --i) {
        if (InUse(g_Breakpoints[i])) WriteWord(AddressOf(g_Breakpoints[i]), g_Breakpoints[i].m_savedWord);
    }
}

void Debug_ApplyPatches() {
    using namespace vm_breakpoints_detail;
    // Can run twice in a row without losing the instruction: the saved word was taken when the
    // entry was added, not here.
    for (VMBreakpoint& b : g_Breakpoints) {
        if (InUse(b)) WriteWord(AddressOf(b), VM_WORD_BREAKPOINT);
    }
}

// Called by the buffer's destructor before the code is freed; an entry left behind would make the
// next patch pass write into freed memory.
void Debug_ForgetBuffer(const VMBuffer* buffer) {
    using namespace vm_breakpoints_detail;
    if (buffer->m_pCode == nullptr) return;
    for (VMBreakpoint& b : g_Breakpoints) {
        if (InUse(b) && AddressOf(b) >= buffer->m_pCode && AddressOf(b) < buffer->m_pCode + buffer->m_size) Free(b);
    }
}

// On a miss *word stays untouched, which RealWord relies on.
bool Debug_SavedWord(const uint8_t* address, uint32_t* word) {
    const VMBreakpoint* b = vm_breakpoints_detail::Find(address);
    if (b == nullptr) return false;
    *word = b->m_savedWord;
    return true;
}

