// Code handles and the breakpoints command. A code handle is a table id in
// the high 32 bits, never an address; a breakpoint address adds a byte
// offset that must be an instruction start inside that live bytecode.
#include <map>
#include <vector>

#include "net/debug_commands.h"
#include "net/debug_packet.h"
#include "base/text_lines.h"
#include "script/vm/code.h"
#include "script/vm/vm_buffer.h"
#include "script/vm/vm_debug.h"

namespace debug_breakpoints_detail {

std::vector<const VMBuffer*> g_handles;  // id - 1 -> bytecode buffer
// Condition bytes live here while their breakpoint is set.
std::map<const uint8_t*, std::vector<uint8_t>> g_conditions;

// A buffer is live while a code object still runs from it.
bool IsLive(const VMBuffer* buffer) {
    for (CCode* c = g_pCodeList; c != nullptr; c = c->m_pNext)
        if (c->m_pVM == buffer) return true;
    return false;
}

void Remove(const uint8_t* address) {
    Debug_RemoveBreakpoint(address);
    g_conditions.erase(address);
}

void Add(uint8_t* address, const uint8_t* condition, uint32_t length) {
    uint32_t word = 0;
    if (Debug_SavedWord(address, &word)) return;  // already set: the first condition stays
    std::vector<uint8_t>& kept = g_conditions[address];
    kept.assign(condition, condition + length);
    Debug_AddBreakpoint(address, length, length > 0 ? kept.data() : nullptr);
    if (!Debug_SavedWord(address, &word)) g_conditions.erase(address);  // table full or refused
}

}  // namespace debug_breakpoints_detail

using namespace debug_breakpoints_detail;

uint64_t Debug_CodeHandle(const VMBuffer* buffer) {
    if (buffer == nullptr) return 0;
    for (size_t i = 0; i < g_handles.size(); ++i)
        if (g_handles[i] == buffer) return static_cast<uint64_t>(i + 1) << 32;
    g_handles.push_back(buffer);
    return static_cast<uint64_t>(g_handles.size()) << 32;
}

uint8_t* Debug_ResolveCodeAddress(uint64_t address) {
    const uint64_t id = address >> 32;
    const uint32_t offset = static_cast<uint32_t>(address);
    if (id == 0 || id > g_handles.size()) return nullptr;
    const VMBuffer* buffer = g_handles[id - 1];
    if (!IsLive(buffer) || buffer->m_pCode == nullptr) return nullptr;
    if (offset % 4 != 0 || offset >= static_cast<uint32_t>(buffer->m_size)) return nullptr;
    uint8_t* at = buffer->m_pCode + offset;
    return VM_IsInstructionAddress(at) ? at : nullptr;
}

void Debug_SetBreakpoints(DebugReader& request) {
    const uint32_t n = request.U32();
    for (uint32_t i = 0; i < n && request.Ok(); ++i) {
        const uint64_t address = request.U64();
        const uint32_t set = request.U32();
        uint32_t length = 0;
        const uint8_t* condition = nullptr;
        if (g_NewFormat) {
            length = request.U32();
            condition = request.Bytes(length);
        }
        if (!request.Ok()) return;
        uint8_t* at = Debug_ResolveCodeAddress(address);
        if (at == nullptr) continue;  // unknown handle or not an instruction start
        if (set != 0)
            Add(at, condition, length);
        else
            Remove(at);
    }
}

void Debug_ClearBreakpoints() {
    Debug_RemovePatches();
    Debug_ResetBreakpoints();
    g_conditions.clear();
}
