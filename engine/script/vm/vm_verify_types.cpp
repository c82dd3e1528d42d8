// The second half of the bytecode check: the types of the stack entries.
// Every path through the code is followed with the list of entry types it
// leaves on the stack; each operation must find the entries it reads (of the
// types its word declares), and every instruction must be reached with the
// same list from every side. So no operation can read past the call's stack
// base or take one kind of entry for another (a number for a string pointer,
// a loose value for a `with` state).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "script/vm/vm_buffer.h"
#include "script/vm/vm_debug.h"
#include "script/vm/vm_ops.h"

namespace vm_verify_types_detail {

// Entry types: the value types 0-6 and the state of an open `with` block.
constexpr uint8_t kWith = 7;
constexpr size_t kMaxDepth = 4096;          // entries on one path
constexpr size_t kMaxStateEntries = 1u << 24;  // entries kept over all instructions

using Stack = std::vector<uint8_t>;

struct Checker {
    const VMBuffer* b;
    std::string why;
    int32_t offset = 0;

    bool Fail(const char* what) {
        char text[200];
        std::snprintf(text, sizeof text, "the instruction at byte %d %s", offset, what);
        why = text;
        return false;
    }
    bool Pop(Stack& s, uint8_t type) {
        if (s.empty()) return Fail("reads below the stack base");
        if (s.back() != type) return Fail("finds an entry of another type than it declares");
        s.pop_back();
        return true;
    }
    // Pops an entry of a declared type; types beyond 6 take no bytes.
    bool PopDeclared(Stack& s, uint32_t type) { return type > VM_T_STRING || Pop(s, static_cast<uint8_t>(type)); }
    bool PopFourBytes(Stack& s) {
        if (!s.empty() && s.back() == VM_T_BOOL) return Pop(s, VM_T_BOOL);
        return Pop(s, VM_T_INT32);
    }
    bool Push(Stack& s, uint8_t type) {
        if (s.size() >= kMaxDepth) return Fail("pushes past the deepest stack the check allows");
        s.push_back(type);
        return true;
    }
    // The top n entries are all of one type.
    bool Top(const Stack& s, size_t n, uint8_t type) {
        if (s.size() < n) return Fail("reads below the stack base");
        for (size_t k = 0; k < n; ++k) {
            if (s[s.size() - 1 - k] != type) return Fail("finds an entry of another type than it declares");
        }
        return true;
    }

    // The index, scope and container entries of a variable reference.
    bool Reference(uint32_t word, const uint8_t* operand, Stack& s, bool& staticScope, int32_t& scope) {
        scope = VM_Immediate(word);
        staticScope = true;
        if ((word & VM_WORD_HAS_OPERAND) != 0) {
            uint32_t op;
            std::memcpy(&op, operand, 4);
            if ((op & 0x80000000u) == 0 && !Pop(s, VM_T_INT32)) return false;
            if ((op & 0x20000000u) == 0) {
                if (!Pop(s, VM_T_INT32)) return false;
                staticScope = false;
            }
            if ((op & 0x40000000u) != 0) scope += 100000;
        }
        if (staticScope && (scope == -9 || scope == -10)) {
            if (!Pop(s, VM_T_VARIABLE)) return false;
            if (scope == -10 && !Pop(s, VM_T_VARIABLE)) return false;
        }
        return true;
    }

    bool ObjectForm(uint32_t op, uint32_t mode) {
        switch (op) {
            case VM_OP_ADD: return mode == 1 || mode == 2;
            case VM_OP_MUL:
            case VM_OP_DIV:
            case VM_OP_MOD:
            case VM_OP_SUB: return mode == 1;
            case VM_OP_REM: return false;
            default: return mode != 0;
        }
    }

    // Applies one instruction; `next` and `branch` say where control goes.
    bool Step(uint32_t word, const uint8_t* operand, Stack& s, bool& next, bool& branch, Stack& branchState) {
        next = true;
        branch = false;
        const uint32_t op = VM_Opcode(word), t1 = VM_Type1(word), t2 = VM_Type2(word), mode = VM_Mode(word);
        if (VM_IsBreakWord(word)) {
            if ((word & 0xFFFF) == 0xFFFF) return Top(s, 1, VM_T_INT32);
            return true;
        }
        switch (op) {
            case VM_OP_PUSH:
                switch (t1) {
                    case VM_T_DOUBLE:
                    case VM_T_FLOAT:
                    case VM_T_INT32:
                    case VM_T_INT64:
                    case VM_T_BOOL:
                    case VM_T_STRING: return Push(s, static_cast<uint8_t>(t1));
                    case 7: return Push(s, VM_T_STRING);
                    case VM_T_NONE: return Push(s, VM_T_INT32);
                    case VM_T_VARIABLE: {
                        bool staticScope;
                        int32_t scope;
                        return Reference(word, operand, s, staticScope, scope) && Push(s, VM_T_VARIABLE);
                    }
                    default: return true;
                }
            case VM_OP_PUSHLOCAL:
            case VM_OP_PUSHGLOBAL:
            case VM_OP_PUSHBUILTIN: return Push(s, VM_T_VARIABLE);
            case VM_OP_PUSHI: return Push(s, VM_T_INT32);
            case VM_OP_POP: return PopOp(word, operand, s);
            case VM_OP_DUP: return DupOp(word, s);
            case VM_OP_CONV:
                if ((mode & 3) != 0) {
                    if (!PopDeclared(s, t1)) return false;
                    return Push(s, (mode & 1) != 0 ? VM_T_BOOL : VM_T_VARIABLE);
                }
                if (VM_EntrySize(t1) == 0 || t2 > VM_T_STRING) return true;  // refused at run time, nothing moves
                return Pop(s, static_cast<uint8_t>(t1)) && Push(s, static_cast<uint8_t>(t2));
            case VM_OP_NEG:
            case VM_OP_NOT:
                if (mode == 1 || mode == 2) {
                    if (!PopDeclared(s, t1)) return false;
                    return Push(s, (op == VM_OP_NOT && mode == 1) ? VM_T_BOOL : VM_T_VARIABLE);
                }
                return t1 > VM_T_STRING || Top(s, 1, static_cast<uint8_t>(t1));
            case VM_OP_CMP:
                if (!PopDeclared(s, t1) || !PopDeclared(s, t2)) return false;
                return Push(s, VM_T_BOOL);
            case VM_OP_B:
                next = false;
                branch = true;
                branchState = s;
                return true;
            case VM_OP_BT:
            case VM_OP_BF:
                if (!PopFourBytes(s)) return false;
                branch = true;
                branchState = s;
                return true;
            case VM_OP_CALL: {
                const int32_t argc = VM_Immediate(word);
                if (t1 == VM_T_VARIABLE) {
                    if (!Pop(s, VM_T_VARIABLE) || !Pop(s, VM_T_VARIABLE)) return false;
                } else if (t1 != VM_T_INT32) {
                    return true;  // refused at run time
                }
                for (int32_t k = 0; k < argc; ++k) {
                    if (!Pop(s, VM_T_VARIABLE)) return false;
                }
                return Push(s, VM_T_VARIABLE);
            }
            case VM_OP_PUSHENV:
                if (!((word & 0x800000) != 0 ? Pop(s, VM_T_VARIABLE) : Pop(s, VM_T_INT32))) return false;
                if (!Push(s, kWith)) return false;
                branch = true;
                branchState = s;
                return true;
            case VM_OP_POPENV:
                if (!Top(s, 1, kWith)) return false;
                if (((word >> 16) & 0xFF) != 0xF0) {
                    branch = true;
                    branchState = s;
                }
                s.pop_back();
                return true;
            case VM_OP_RET: {
                const uint32_t type = (word >> 16) & 0xFF;
                next = false;
                return type > VM_T_STRING || Pop(s, static_cast<uint8_t>(type));
            }
            case VM_OP_EXIT: next = false; return true;
            case VM_OP_POPNULL:
            case VM_OP_BREAK: return PopDeclared(s, t1);
            default: {  // arithmetic and logic
                if (ObjectForm(op, mode)) {
                    if (!PopDeclared(s, t1) || !PopDeclared(s, t2)) return false;
                    return Push(s, VM_T_VARIABLE);
                }
                if (!PopDeclared(s, t1) || !PopDeclared(s, t2)) return false;
                const int32_t result = VM_BinaryResultType(op, t2, t1);
                return result < 0 || Push(s, static_cast<uint8_t>(result));
            }
        }
    }

    bool PopOp(uint32_t word, const uint8_t* operand, Stack& s) {
        const uint32_t t1 = VM_Type1(word), t2 = VM_Type2(word);
        bool staticScope;
        int32_t scope;
        if (t1 == VM_T_NONE) return SwapOp(word, s);
        if (t1 == VM_T_INT32) {
            if (!PopDeclared(s, t2)) return false;
            return Reference(word, operand, s, staticScope, scope);
        }
        if (t1 != VM_T_VARIABLE) return true;  // refused at run time, nothing moves
        if (!Reference(word, operand, s, staticScope, scope)) return false;
        if (t2 == 8) {
            // A delete answers with an entry through these scopes only.
            if (!staticScope) return Fail("deletes through a scope taken from the stack");
            const bool answers = scope == -7 || scope == -9 || scope == -10 || scope == -11 || scope == -12 || scope == -13;
            return !answers || Push(s, VM_T_VARIABLE);
        }
        if (t2 == 9) return true;
        return PopDeclared(s, t2);
    }

    // The swap form moves bytes: model it on the entries' bytes and read the
    // entries back; a move that splits an entry is refused.
    bool SwapOp(uint32_t word, Stack& s) {
        const int64_t w = VM_EntrySize(VM_Type2(word));
        const int64_t d = static_cast<int8_t>(word & 0xFF) * 4ll;
        const int64_t a = static_cast<int8_t>((word >> 8) & 0xFF) * 4ll;
        if (w == 0 || d < w) return true;  // refused at run time, nothing moves
        if (a < 0) return Fail("pushes bytes it never wrote");
        // Bytes from the top: each byte names its entry (index from the top) and whether it starts it.
        struct Byte {
            uint8_t type;
            uint32_t entry;  // which old entry the byte belongs to
            int32_t index;   // its place in that entry
        };
        std::vector<Byte> bytes;
        const int64_t span = std::max(2 * d, d + w);
        for (size_t k = 0; k < s.size() && static_cast<int64_t>(bytes.size()) < span + a; ++k) {
            const uint8_t t = s[s.size() - 1 - k];
            if (t == kWith) break;
            const int32_t width = VM_EntrySize(t);
            for (int32_t j = 0; j < width; ++j) bytes.push_back({t, static_cast<uint32_t>(k), j});
        }
        if (static_cast<int64_t>(bytes.size()) < std::max(span, a)) return Fail("reads below the stack base");
        // Entry bytes are listed from their start upward in memory: the first byte of an entry is its lowest.
        std::vector<Byte> moved(bytes);
        std::vector<Byte> saved(bytes.begin(), bytes.begin() + w);
        for (int64_t k = 0; k < d; ++k) moved[static_cast<size_t>(d - w + k)] = bytes[static_cast<size_t>(d + k)];
        for (int64_t k = 0; k < w; ++k) moved[static_cast<size_t>(d + k)] = saved[static_cast<size_t>(k)];
        // Read the entries back from the new top, dropping a bytes.
        std::vector<uint8_t> entries;
        for (size_t k = static_cast<size_t>(a); k < moved.size();) {
            const Byte& first = moved[k];
            const int32_t width = VM_EntrySize(first.type);
            if (first.index != 0 || k + static_cast<size_t>(width) > moved.size()) return Fail("moves part of an entry");
            // The entry's bytes must come back whole and in order.
            for (int32_t j = 1; j < width; ++j) {
                if (moved[k + j].entry != first.entry || moved[k + j].index != j) return Fail("moves part of an entry");
            }
            entries.push_back(first.type);
            k += static_cast<size_t>(width);
        }
        // Count the old entries the bytes covered and replace them.
        size_t covered = 0, bytesSeen = 0;
        while (bytesSeen < bytes.size()) {
            bytesSeen += static_cast<size_t>(VM_EntrySize(s[s.size() - 1 - covered]));
            ++covered;
        }
        s.resize(s.size() - covered);
        for (size_t k = entries.size(); k > 0; --k) s.push_back(entries[k - 1]);
        return true;
    }

    bool DupOp(uint32_t word, Stack& s) {
        const uint32_t type = (word >> 16) & 0xFF;
        if (((word >> 8) & 0x7F) != 0) {
            if (type != VM_T_VARIABLE) return true;  // reported at run time, nothing moves
            const size_t n = ((word >> 4) & 0xF) + (word & 0xF);
            return Top(s, n, VM_T_VARIABLE);
        }
        if (type > VM_T_STRING) return true;
        const size_t k = word & 0x7FFF;
        if (!Top(s, k + 1, static_cast<uint8_t>(type))) return false;
        const size_t copies = (word & 0x8000) != 0 ? 1 : k + 1;
        for (size_t j = 0; j < copies; ++j) {
            if (!Push(s, static_cast<uint8_t>(type))) return false;
        }
        return true;
    }
};

}  // namespace vm_verify_types_detail

bool VM_CheckStackTypes(VMBuffer* b, int32_t start, std::string& why, bool& endsWithValue) {
    using namespace vm_verify_types_detail;
    Checker c{b, {}};
    const int32_t words = b->m_size / 4;
    std::vector<int32_t> stateOf(static_cast<size_t>(words) + 1, -1);
    std::vector<Stack> states;
    std::vector<int32_t> work;
    size_t kept = 0;
    endsWithValue = true;
    auto reach = [&](int32_t offset, const Stack& s) -> bool {
        c.offset = offset;
        if (offset == b->m_size) {
            if (!s.empty() && s.back() != VM_T_VARIABLE) endsWithValue = false;
            return true;
        }
        int32_t& index = stateOf[static_cast<size_t>(offset / 4)];
        if (index >= 0) {
            if (states[static_cast<size_t>(index)] != s) return c.Fail("is reached with different stack entries");
            return true;
        }
        kept += s.size() + 1;
        if (kept > kMaxStateEntries) return c.Fail("makes the code too large to check");
        index = static_cast<int32_t>(states.size());
        states.push_back(s);
        work.push_back(offset);
        return true;
    };
    bool ok = reach(start, Stack{});
    while (ok && !work.empty()) {
        const int32_t offset = work.back();
        work.pop_back();
        Stack s = states[static_cast<size_t>(stateOf[static_cast<size_t>(offset / 4)])];
        uint32_t word = b->WordAt(offset);
        if (word == VM_WORD_BREAKPOINT) Debug_SavedWord(b->m_pCode + offset, &word);
        c.offset = offset;
        bool next = false, branch = false;
        Stack branchState;
        ok = c.Step(word, b->m_pCode + offset + 4, s, next, branch, branchState);
        if (ok && branch) ok = reach(offset + 4 * VM_BranchOffset(word), branchState);
        if (ok && next) ok = reach(offset + VM_InstructionSize(word), s);
    }
    if (!ok) why = c.why;
    return ok;
}
