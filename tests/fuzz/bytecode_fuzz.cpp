// Checks arbitrary bytes as bytecode: the check answers or refuses without
// reading outside the code, a checked buffer prepares with every branch
// target mapped and runs without a fault (code whose branches all lead
// forward, so that it ends), breakpoints go only onto instruction starts and
// leave the code as it was, and the source-line lookups stay inside their text.
//
// Input: byte 0 picks the start offset, byte 1 a breakpoint step, the rest
// is the code (and, read again, a line table and a source text).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "script/value/rvalue.h"
#include "script/vm/code.h"
#include "script/vm/runtime_error.h"
#include "script/vm/vm_buffer.h"
#include "script/vm/vm_debug.h"
#include "script/vm/vm_exec.h"

namespace bytecode_fuzz_detail {

void Abort() { __builtin_trap(); }

void CheckPrepared(const VMBuffer& b) {
    if (b.m_pHandlers == nullptr || b.m_pOffsetMap == nullptr) Abort();
    // Every branch target of a checked buffer is an instruction start.
    for (int32_t o = 0; o < b.m_size;) {
        const uint32_t word = b.WordAt(o);
        if (b.m_pOffsetMap[o / 4] < 0) Abort();
        const uint32_t op = VM_Opcode(word);
        const bool branch = !VM_IsBreakWord(word) &&
                            (op == VM_OP_B || op == VM_OP_BT || op == VM_OP_BF || op == VM_OP_PUSHENV ||
                             (op == VM_OP_POPENV && ((word >> 16) & 0xFF) != 0xF0));
        if (branch) {
            const int64_t target = o + 4ll * VM_BranchOffset(word);
            if (target < 0 || target > b.m_size || b.m_pOffsetMap[target / 4] < 0) Abort();
        }
        o += VM_InstructionSize(word);
        if (o > b.m_size) Abort();
    }
}

// Every branch leads forward (a with block's loop ends: no instances exist here).
bool Ends(const VMBuffer& b) {
    for (int32_t o = 0; o < b.m_size; o += VM_InstructionSize(b.WordAt(o))) {
        const uint32_t word = b.WordAt(o);
        const uint32_t op = VM_Opcode(word);
        if (VM_IsBreakWord(word)) continue;
        if ((op == VM_OP_B || op == VM_OP_BT || op == VM_OP_BF) && VM_BranchOffset(word) <= 0) return false;
    }
    return true;
}

void IgnoreExit(int) {}

void Run(VMBuffer* buffer, int32_t start) {
    static bool ready = false;
    if (!ready) {
        VM_Init();
        g_pVMErrorExitHook = IgnoreExit;
        g_Error.quietMode = true;
        ready = true;
    }
    CCode code;
    code.m_pVM = buffer;
    code.m_pName = "fuzz";
    code.m_startOffset = start;
    code.m_locals = 4;
    RValue result = RValue_MakeUndefined();
    VM::Exec(&code, nullptr, nullptr, &result, nullptr, 0, nullptr, nullptr);
    RValue_Release(&result);
    code.m_pVM = nullptr;  // the buffer belongs to the caller
}

}  // namespace bytecode_fuzz_detail

// Entries that code leaves on the stack when it ends early or faults are not
// released (their types are not kept at run time): such memory is lost by
// design, so leaks are not what this target looks for.
extern "C" int __lsan_is_turned_off() { return 1; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace d = bytecode_fuzz_detail;
    if (size < 2 || size > (1u << 16)) return 0;
    const int32_t start = 4 * data[0];
    const int32_t step = 1 + data[1];
    const int32_t length = static_cast<int32_t>(size - 2);
    auto* bytes = new uint8_t[length > 0 ? length : 1];
    std::memcpy(bytes, data + 2, static_cast<size_t>(length));
    {
        VMBuffer buffer(bytes, length, true);
        if (VM_Verify(&buffer, start)) {
            d::CheckPrepared(buffer);
            if (d::Ends(buffer)) d::Run(&buffer, start);
            // Breakpoints: only instruction starts take one; removing the
            // patches gives back the code exactly.
            std::vector<uint8_t> before(bytes, bytes + length);
            for (int32_t o = 0; o < length; o += step) Debug_AddBreakpoint(bytes + o, 0, nullptr);
            Debug_ApplyPatches();
            for (const VMBreakpoint& b : g_Breakpoints) {
                if (b.m_address == VM_BREAKPOINT_FREE || b.m_address == 0) continue;
                const auto* at = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(b.m_address));
                if (at < bytes || at >= bytes + length || !VM_IsInstructionAddress(at)) d::Abort();
            }
            Debug_RemovePatches();
            if (length > 0 && std::memcmp(before.data(), bytes, static_cast<size_t>(length)) != 0) d::Abort();
            Debug_ResetBreakpoints();
        } else if (buffer.m_refusal.empty()) {
            d::Abort();
        }
        // The same bytes as a line table over the same bytes as text.
        std::string text(reinterpret_cast<const char*>(data + 2), static_cast<size_t>(length));
        for (int32_t offset : {-1, 0, start, length}) {
            const int32_t* entry = VM_FindLineEntry(&buffer, offset);
            char* name = nullptr;
            VM_FindSourceLine(entry, text.c_str(), &name);
            std::free(name);
            VM_SourceLineText(entry, text.c_str());
        }
    }
    return 0;
}
