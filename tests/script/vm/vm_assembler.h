// A small bytecode assembler for the interpreter tests: one method per
// instruction form, labels for branches and `with` blocks, and a code object
// that owns the assembled buffer.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "script/vm/code.h"
#include "script/vm/vm_buffer.h"

namespace vm_test {

// Variable reference operand bits.
constexpr uint32_t kNoIndex = 0x80000000u;   // no array index on the stack
// Shares the operand with the variable id, so an id must stay below this bit.
constexpr uint32_t kScopeInWord = 0x20000000u;  // the scope is the word's immediate

// Packs op into bits 24 and up, t2 into 20 to 23, t1 into 16 to 19: op 0, t1 = 1, t2 = 2, low16 =
// 3 gives 0x00210003. Types must be below 16 or they spill into the next field. Only low16 is
// masked, so a sign-extended immediate cannot disturb the types.
inline uint32_t Word(uint32_t op, uint32_t t1 = 0, uint32_t t2 = 0, uint32_t low16 = 0) {
    return (op << 24) | (t2 << 20) | (t1 << 16) | (low16 & 0xFFFF);
}

// Builds one program. The instruction methods return the object so that calls can be chained, and
// Build hands the buffer to the code object, after which nothing more may be written.
class Asm {
public:
    Asm() : m_buffer(new VMWriteBuffer(16)) {}
    // After Build the pointer is null and this does nothing; without Build it frees the buffer.
    ~Asm() { delete m_buffer; }
    // A copy would hold the same buffer and delete it a second time.
    Asm(const Asm&) = delete;
    Asm& operator=(const Asm&) = delete;

    int32_t Here() const { return m_buffer->m_cursor; }
    Asm& Raw(uint32_t word) {
        m_buffer->Write32(word);
        return *this;
    }
    // Sets the flag that marks a following operand; the one-argument form leaves the word as
    // given.
    Asm& Raw(uint32_t word, uint32_t operand) {
        m_buffer->Write32(word | VM_WORD_HAS_OPERAND);
        m_buffer->Write32(operand);
        return *this;
    }
    Asm& Raw64(uint32_t word, uint64_t operand) {
        m_buffer->Write32(word | VM_WORD_HAS_OPERAND);
        m_buffer->Write64(operand);
        return *this;
    }

    // Constants.
    Asm& PushD(double d) {
        // Copies the bits rather than converting the number, so NaN and -0.0 arrive unchanged.
        uint64_t bits;
        std::memcpy(&bits, &d, 8);
        return Raw64(Word(VM_OP_PUSH, VM_T_DOUBLE), bits);
    }
    Asm& PushF(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        return Raw(Word(VM_OP_PUSH, VM_T_FLOAT), bits);
    }
    Asm& PushInt(int32_t i) { return Raw(Word(VM_OP_PUSH, VM_T_INT32), static_cast<uint32_t>(i)); }
    Asm& PushL(int64_t l) { return Raw64(Word(VM_OP_PUSH, VM_T_INT64), static_cast<uint64_t>(l)); }
    Asm& PushB(int32_t b) { return Raw(Word(VM_OP_PUSH, VM_T_BOOL), static_cast<uint32_t>(b)); }
    Asm& PushS(int32_t stringIndex) { return Raw(Word(VM_OP_PUSH, VM_T_STRING), static_cast<uint32_t>(stringIndex)); }
    // The value sits in the low half of the word and has no operand: -1 is stored as 0xFFFF.
    Asm& PushI(int16_t imm) { return Raw(Word(VM_OP_PUSHI, 0, 0, static_cast<uint16_t>(imm))); }
    // A variable through a scope given in the word.
    Asm& PushVar(int32_t scope, int32_t id) {
        return Raw(Word(VM_OP_PUSH, VM_T_VARIABLE, 0, static_cast<uint16_t>(scope)),
                   static_cast<uint32_t>(id) | kNoIndex | kScopeInWord);
    }
    Asm& PushLocal(int32_t id) { return Raw(Word(VM_OP_PUSHLOCAL, VM_T_VARIABLE), static_cast<uint32_t>(id)); }
    Asm& PushGlobal(int32_t id) { return Raw(Word(VM_OP_PUSHGLOBAL, VM_T_VARIABLE), static_cast<uint32_t>(id)); }
    Asm& PushBuiltin(int32_t id) { return Raw(Word(VM_OP_PUSHBUILTIN, VM_T_VARIABLE), static_cast<uint32_t>(id)); }
    // Stores the top entry (of type `valueType`) into a variable of a scope.
    Asm& PopVar(int32_t scope, int32_t id, uint32_t valueType = VM_T_VARIABLE) {
        return Raw(Word(VM_OP_POP, VM_T_VARIABLE, valueType, static_cast<uint16_t>(scope)),
                   static_cast<uint32_t>(id) | kNoIndex | kScopeInWord);
    }
    // Stores into a variable of an instance id (the scope immediate plus 100000).
    Asm& PopVarOnInstance(int32_t instanceId, int32_t id, uint32_t valueType = VM_T_VARIABLE) {
        // Instance 100005 is stored as 5. The cast keeps 16 bits, so ids from 165536 on would wrap
        // round to a different instance.
        return Raw(Word(VM_OP_POP, VM_T_VARIABLE, valueType, static_cast<uint16_t>(instanceId - 100000)),
                   static_cast<uint32_t>(id) | kNoIndex | kScopeInWord | 0x40000000u);
    }
    Asm& PopNull(uint32_t type) { return Raw(Word(VM_OP_POPNULL, type)); }

    // Operations.
    Asm& Op(uint32_t op, uint32_t typeR, uint32_t typeL, uint32_t mode = 0) {
        // The right type comes first, as in Word, and the mode starts at bit 8: mode 1 gives
        // 0x0100.
        return Raw(Word(op, typeR, typeL, mode << 8));
    }
    Asm& Conv(uint32_t from, uint32_t to, uint32_t mode = 0) { return Raw(Word(VM_OP_CONV, from, to, mode << 8)); }
    Asm& Cmp(uint32_t kind, uint32_t typeR, uint32_t typeL) { return Raw(Word(VM_OP_CMP, typeR, typeL, kind << 8)); }
    Asm& Dup(uint32_t type, uint32_t low16) { return Raw(Word(VM_OP_DUP, type, 0, low16)); }
    Asm& Call(int32_t id, int32_t argc) {
        return Raw(Word(VM_OP_CALL, VM_T_INT32, 0, static_cast<uint16_t>(argc)), static_cast<uint32_t>(id));
    }
    Asm& Ret(uint32_t type) { return Raw(Word(VM_OP_RET, type)); }
    Asm& Exit() { return Raw(Word(VM_OP_EXIT)); }

    // Branches and `with` blocks to a label.
    Asm& Branch(uint32_t op, const std::string& label, uint32_t extra = 0) {
        // The position is noted before Raw moves the cursor. The distance bits stay zero until
        // Build, so a label may come after its branch.
        m_fixups.push_back({Here(), label});
        return Raw((op << 24) | extra);
    }
    Asm& B(const std::string& l) { return Branch(VM_OP_B, l); }
    Asm& BT(const std::string& l) { return Branch(VM_OP_BT, l); }
    Asm& BF(const std::string& l) { return Branch(VM_OP_BF, l); }
    Asm& PushEnv(const std::string& l) { return Branch(VM_OP_PUSHENV, l); }
    Asm& PopEnv(const std::string& l) { return Branch(VM_OP_POPENV, l); }
    Asm& Label(const std::string& name) {
        // Using a name twice moves the label, and every branch to it, earlier ones included, goes
        // to the last place.
        m_labels[name] = Here();
        return *this;
    }

    // Ends assembly: a code object that owns the buffer.
    CCode* Build(const char* name = "vm_test_code", int32_t locals = 4) {
        for (const auto& f : m_fixups) {
            auto it = m_labels.find(f.second);
            EXPECT_NE(it, m_labels.end()) << f.second;
            // EXPECT_NE does not stop the function, so this keeps the missing entry from being
            // read.
            if (it == m_labels.end()) continue;
            uint32_t word = m_buffer->WordAt(f.first);
            // The distance counts words from the branch word itself, in 23 bits. A branch at byte
            // 8 to a label at 20 stores 3; the reverse stores -3 as 0x7FFFFD.
            word |= static_cast<uint32_t>((it->second - f.first) / 4) & 0x7FFFFF;
            std::memcpy(m_buffer->m_pCode + f.first, &word, 4);
        }
        m_buffer->Finish();
        auto* code = new CCode();
        code->m_pVM = m_buffer;
        // Only the pointer is stored, so the name must outlive the code object, as a literal does.
        code->m_pName = name;
        code->m_locals = locals;
        // Gives up ownership so that the destructor does not free a buffer the code object now
        // uses.
        m_buffer = nullptr;
        return code;
    }

private:
    VMWriteBuffer* m_buffer;
    std::map<std::string, int32_t> m_labels;
    std::vector<std::pair<int32_t, std::string>> m_fixups;
};

}  // namespace vm_test
