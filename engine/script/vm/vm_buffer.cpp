// Bytecode buffers, the check of outside bytecode, and the preparation of a
// buffer for dispatch.
#include "script/vm/vm_buffer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/memory_manager.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/vm_debug.h"
#include "script/vm/vm_exec.h"
#include "script/vm/vm_host.h"

namespace vm_buffer_detail {

// Differs from kVMOperandSize at type 7, which has 0 bytes here and 4 there, so one table cannot
// stand in for the other.
constexpr int8_t kTypeSize[16] = {8, 4, 4, 8, 4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Live buffers, so that a breakpoint address from the debugger link can be
// checked before anything is written to it.
std::vector<VMBuffer*>& LiveBuffers() {
    // Built on first use, so a buffer constructed during static initialisation can already
    // register.
    static std::vector<VMBuffer*> live;
    return live;
}

// Returns false so that a check can end with its refusal. The -1 is final unless the caller resets
// it: VM_Verify turns the buffer down at once from then on.
bool Refuse(VMBuffer* b, const char* format, int32_t a, int32_t c = 0) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, c);
    b->m_refusal = text;
    b->m_verified = -1;
    return false;
}

// The word at an offset as the code means it: a breakpoint's saved word in
// place of the breakpoint.
uint32_t RealWord(const VMBuffer* b, int32_t offset) {
    uint32_t word = b->WordAt(offset);
    // The patch has no operand, so walking over it would misjudge the length: a push with a 4-byte
    // constant is 8 bytes long, its patch 4, and the constant would be read as an instruction.
    // Without an entry the word stands as it is.
    if (word == VM_WORD_BREAKPOINT) Debug_SavedWord(b->m_pCode + offset, &word);
    return word;
}

bool IsBranch(uint32_t op) {
    return op == VM_OP_B || op == VM_OP_BT || op == VM_OP_BF || op == VM_OP_PUSHENV || op == VM_OP_POPENV;
}

// The type check of the paths from a start, once per start.
bool CheckTypesFrom(VMBuffer* b, int32_t start) {
    for (int32_t checked : b->m_checkedStarts) {
        if (checked == start) return true;
    }
    std::string why;
    bool endsWithValue = true;
    if (!VM_CheckStackTypes(b, start, why, endsWithValue)) {
        // m_verified is left to the caller: the first check sets it to -1, while a bad later start
        // leaves the buffer usable from its other starts.
        b->m_refusal = why;
        return false;
    }
    b->m_checkedStarts.push_back(start);
    // One start with a path that ends without a value clears the flag for the whole buffer.
    if (!endsWithValue) b->m_endsWithValue = false;
    return true;
}

}  // namespace vm_buffer_detail

int32_t VM_TypeSize(uint32_t type) { return vm_buffer_detail::kTypeSize[type & 0xF]; }

// Registers the buffer for VM_IsInstructionAddress; the default constructor does not, so a buffer
// made that way is not found there.
VMBuffer::VMBuffer(uint8_t* code, int32_t size, bool ownsCode)
    : m_size(size), m_pCode(code), m_ownsCode(ownsCode) {
    vm_buffer_detail::LiveBuffers().push_back(this);
}

VMBuffer::~VMBuffer() {
    // Comes first, while m_pCode and m_size still describe the range whose breakpoints must go.
    Debug_ForgetBuffer(this);
    auto& live = vm_buffer_detail::LiveBuffers();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    if (m_pHandlers != nullptr) MemFree(m_pHandlers);
    if (m_pOffsetMap != nullptr) MemFree(m_pOffsetMap);
    if (m_ownsCode) delete[] m_pCode;
}

uint32_t VMBuffer::WordAt(int32_t offset) const {
    uint32_t w;
    std::memcpy(&w, m_pCode + offset, 4);
    return w;
}

// At least 4 bytes, because Reserve doubles the capacity and a zero would stay zero.
VMWriteBuffer::VMWriteBuffer(int32_t capacity)
    : VMBuffer(new uint8_t[std::max(capacity, 4)](), std::max(capacity, 4), true) {}

// Until Finish, m_size holds the capacity and m_cursor the bytes written. With capacity 4, cursor
// 4 and 8 bytes asked for, it doubles to 8 and then 16, where 12 bytes are free. The array may
// move, so pointers into m_pCode do not survive a write.
void VMWriteBuffer::Reserve(int32_t bytes) {
    int64_t capacity = m_size;
    while (capacity - m_cursor < bytes) capacity *= 2;
    if (capacity == m_size) return;
    auto* grown = new uint8_t[capacity]();
    std::memcpy(grown, m_pCode, static_cast<size_t>(m_cursor));
    delete[] m_pCode;
    m_pCode = grown;
    m_size = static_cast<int32_t>(capacity);
}

void VMWriteBuffer::Write32(uint32_t value) {
    Reserve(4);
    std::memcpy(m_pCode + m_cursor, &value, 4);
    m_cursor += 4;
}

void VMWriteBuffer::Write64(uint64_t value) {
    Reserve(8);
    std::memcpy(m_pCode + m_cursor, &value, 8);
    m_cursor += 8;
}

// The first call walks the code from byte 0, checks the branch targets, prepares the buffer and
// checks the types from the start; later calls look at the start alone. A refusal of the code
// itself is remembered, so the walk is not repeated.
bool VM_Verify(VMBuffer* b, int32_t start) {
    using namespace vm_buffer_detail;
    if (b->m_verified < 0) return false;
    if (b->m_verified > 0) {
        // Checked before: only the start is new.
        if (start == b->m_size) return true;
        // The map holds -1 for words inside operands, so a start in the middle of an instruction
        // is caught.
        if (start < 0 || start > b->m_size || start % 4 != 0 || b->m_pOffsetMap[start / 4] < 0) {
            Refuse(b, "the code starts at byte %d, which is no instruction of the code", start);
            // Refuse marked the buffer bad, but the code itself has passed; this start alone is
            // wrong.
            b->m_verified = 1;
            return false;
        }
        return CheckTypesFrom(b, start);
    }
    if (b->m_size < 0 || b->m_size % 4 != 0) return Refuse(b, "code size %d is not a whole number of words", b->m_size);
    if (b->m_size > 0 && b->m_pCode == nullptr) return Refuse(b, "code of %d bytes is missing", b->m_size);
    const int32_t words = b->m_size / 4;
    std::vector<uint8_t> isStart(static_cast<size_t>(words) + 1, 0);
    // Branches may lead forward to instructions not yet walked, so the targets wait until isStart
    // is complete.
    std::vector<std::pair<int32_t, int64_t>> targets;
    const int32_t strings = g_VMHost.stringCount();
    const int32_t functions = Function_Count();
    int32_t offset = 0;
    while (offset < b->m_size) {
        isStart[static_cast<size_t>(offset / 4)] = 1;
        const uint32_t word = RealWord(b, offset);
        const int32_t length = VM_InstructionSize(word);
        if (length > b->m_size - offset)
            return Refuse(b, "the instruction at byte %d runs past the end of the code (%d bytes)", offset, b->m_size);
        const bool hasOperand = (word & VM_WORD_HAS_OPERAND) != 0;
        const int32_t operandBytes = length - 4;
        int32_t operand32 = 0;
        if (operandBytes >= 4) std::memcpy(&operand32, b->m_pCode + offset + 4, 4);
        const uint32_t op = VM_Opcode(word);
        const uint32_t t1 = VM_Type1(word);
        if (!VM_IsBreakWord(word)) {
            switch (op) {
                case VM_OP_PUSH:
                    if (t1 <= VM_T_BOOL || t1 == VM_T_STRING || t1 == 7) {
                        if (!hasOperand) return Refuse(b, "the push at byte %d lacks its constant", offset);
                    }
                    if (t1 == VM_T_STRING && (operand32 < 0 || operand32 >= strings))
                        return Refuse(b, "the push at byte %d names string %d, outside the string table", offset, operand32);
                    if (t1 == 7 && operand32 < 0)
                        return Refuse(b, "the push at byte %d names expression string %d", offset, operand32);
                    break;
                case VM_OP_PUSHLOCAL:
                case VM_OP_PUSHGLOBAL:
                case VM_OP_PUSHBUILTIN:
                    if (operandBytes != 4) return Refuse(b, "the variable push at byte %d lacks its 4-byte operand", offset);
                    // The low 28 bits hold the slot plus 100000: 100003 is slot 3, while 99999
                    // would be slot -1 and is refused.
                    if (op != VM_OP_PUSHBUILTIN && (operand32 & 0x0FFFFFFF) < 100000)
                        return Refuse(b, "the variable push at byte %d names slot %d", offset, (operand32 & 0x0FFFFFFF) - 100000);
                    break;
                case VM_OP_POP:
                    if (hasOperand && operandBytes != 4) return Refuse(b, "the pop at byte %d has a %d-byte operand", offset, operandBytes);
                    break;
                case VM_OP_CALL:
                    if (t1 == VM_T_INT32) {
                        if (operandBytes != 4) return Refuse(b, "the call at byte %d lacks its function id", offset);
                        // Ids below 100000 index the built-in table and are bounded by its count;
                        // for higher ones just the sign is tested here.
                        if (operand32 < 0 || (operand32 < 100000 && operand32 >= functions))
                            return Refuse(b, "the call at byte %d names function %d, which does not exist", offset, operand32);
                        // A built-in reads as many arguments as it declares.
                        const int32_t declared = operand32 < 100000 ? Function_GetArgCount(operand32) : -1;
                        if (declared >= 0 && declared != VM_Immediate(word))
                            return Refuse(b, "the call at byte %d passes %d arguments to a built-in that takes another count", offset, VM_Immediate(word));
                    }
                    // The count is a signed 16-bit field, so 0xFFFF reads as -1; the call handlers
                    // multiply it by 16 to find stack positions.
                    if (VM_Immediate(word) < 0) return Refuse(b, "the call at byte %d passes %d arguments", offset, VM_Immediate(word));
                    break;
                default:
                    break;
            }
            // The break-out form of PopEnv carries no target.
            const bool breakOut = op == VM_OP_POPENV && ((word >> 16) & 0xFF) == 0xF0;
            // Counted in words from the branch itself: at byte 20 an offset of -3 gives 20 - 12 =
            // 8.
            if (IsBranch(op) && !breakOut) targets.emplace_back(offset, static_cast<int64_t>(offset) + 4ll * VM_BranchOffset(word));
        }
        offset += length;
    }
    isStart[static_cast<size_t>(words)] = 1;  // the end of the code
    for (const auto& [from, target] : targets) {
        if (target < 0 || target > b->m_size || target % 4 != 0 || !isStart[static_cast<size_t>(target / 4)])
            return Refuse(b, "the branch at byte %d leads to byte %d, which is no instruction of the code", from,
                          static_cast<int32_t>(std::clamp<int64_t>(target, INT32_MIN, INT32_MAX)));
    }
    if (start < 0 || start > b->m_size || start % 4 != 0 || !isStart[static_cast<size_t>(start / 4)])
        return Refuse(b, "the code starts at byte %d, which is no instruction of the code", start);
    // Set ahead of the type check; a failure there turns it to -1 below, with the reason already
    // in m_refusal.
    b->m_verified = 1;
    b->m_refusal.clear();
    VM_Prepare(b);
    if (!CheckTypesFrom(b, start)) {
        b->m_verified = -1;
        return false;
    }
    return true;
}

// Goes over the code twice: first to count the instructions and size the arrays, then to fill
// them. For instructions at bytes 0, 8 and 12 of 16 the map becomes 0, -1, 1, 2, 3, and handler 3
// is VM_DoEnd.
void VM_Prepare(VMBuffer* b) {
    using namespace vm_buffer_detail;
    if (b->m_pHandlers != nullptr) return;
    int32_t count = 0;
    for (int32_t o = 0; o < b->m_size; o += VM_InstructionSize(RealWord(b, o))) ++count;
    const int32_t words = b->m_size / 4;
    b->m_pHandlers = static_cast<VMHandler*>(MemAllocClear(sizeof(VMHandler) * (static_cast<uint64_t>(count) + 1)));
    b->m_pOffsetMap = static_cast<int32_t*>(MemAllocClear(sizeof(int32_t) * (static_cast<uint64_t>(words) + 1)));
    // Words inside operands map to -1, so that a later check can tell them apart.
    for (int32_t i = 0; i <= words; ++i) b->m_pOffsetMap[i] = -1;
    int32_t i = 0;
    for (int32_t o = 0; o < b->m_size; ++i) {
        const uint32_t word = RealWord(b, o);
        b->m_pOffsetMap[o / 4] = i;
        VMHandler h = g_VMOpTable[VM_Opcode(word)];
        const uint32_t op = VM_Opcode(word);
        // Matches variable-to-variable pops with immediate -7 and an operand; other pops keep the
        // general handler.
        if (op == VM_OP_POP && (word & 0xFFFFFF) == 0x55FFF9 && (word & VM_WORD_HAS_OPERAND) != 0) {
            h = VM_DoPopLocal;
        } else if (op == VM_OP_CONV && (word & 0xFF0F00) == 0x520000) {
            h = VM_DoConvInt32ToVariable;
        } else if (op == VM_OP_CALL && VM_Type1(word) == VM_T_INT32) {
            int32_t id;
            std::memcpy(&id, b->m_pCode + o + 4, 4);
            // Id 499999 and ids above 500000 keep the handler from g_VMOpTable.
            if (id >= 100000 && id <= 500000 && id != 499999) h = VM_DoCallScript;
            else if (id < 100000) h = VM_DoCallBuiltin;
        }
        b->m_pHandlers[i] = h;
        o += VM_InstructionSize(word);
    }
    // The spare slot gives a branch to the end of the code a handler to land on.
    b->m_pHandlers[count] = VM_DoEnd;
    b->m_pOffsetMap[words] = count;
    b->m_instructionCount = count;
}

void VM_DeleteBuffer(VMBuffer* buffer) { delete buffer; }

bool VM_IsInstructionAddress(const uint8_t* address) {
    for (VMBuffer* b : vm_buffer_detail::LiveBuffers()) {
        // An unverified buffer has no trusted map to tell instructions from operands, so its
        // addresses are passed over.
        if (b->m_verified <= 0 || b->m_pOffsetMap == nullptr || b->m_pCode == nullptr) continue;
        if (address < b->m_pCode || address >= b->m_pCode + b->m_size) continue;
        const int64_t offset = address - b->m_pCode;
        return offset % 4 == 0 && b->m_pOffsetMap[offset / 4] >= 0;
    }
    return false;
}
