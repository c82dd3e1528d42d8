// Bytecode buffers: the instruction words of one code object (or its debug
// line table), the per-instruction handler array and offset map built when
// the buffer is prepared, and the check that bytecode from outside (the
// debugger link, script-object functions) is well formed before it runs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct VMExec;

// Every operation handler: (instruction word, stack top, inline operand, frame) -> new stack top.
typedef uint8_t* (*VMHandler)(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExec* frame);

// ---- Instruction words ----

enum VMOpcode : uint32_t {
    VM_OP_PUSH = 0,
    VM_OP_PUSHLOCAL = 1,
    VM_OP_PUSHGLOBAL = 2,
    VM_OP_PUSHBUILTIN = 3,
    VM_OP_PUSHI = 4,
    VM_OP_POP = 5,
    VM_OP_DUP = 6,
    VM_OP_CONV = 7,
    VM_OP_MUL = 8,
    VM_OP_DIV = 9,
    VM_OP_REM = 10,
    VM_OP_MOD = 11,
    VM_OP_ADD = 12,
    VM_OP_SUB = 13,
    VM_OP_AND = 14,
    VM_OP_OR = 15,
    VM_OP_XOR = 16,
    VM_OP_NEG = 17,
    VM_OP_NOT = 18,
    VM_OP_SHL = 19,
    VM_OP_SHR = 20,
    VM_OP_CMP = 21,
    VM_OP_B = 22,
    VM_OP_BT = 23,
    VM_OP_BF = 24,
    VM_OP_CALL = 25,
    VM_OP_PUSHENV = 26,
    VM_OP_POPENV = 27,
    VM_OP_RET = 28,
    VM_OP_EXIT = 29,
    VM_OP_POPNULL = 30,
    VM_OP_BREAK = 31,
};

// Value types of the type fields and stack entries.
enum VMType : uint32_t {
    VM_T_DOUBLE = 0,
    VM_T_FLOAT = 1,
    VM_T_INT32 = 2,
    VM_T_INT64 = 3,
    VM_T_BOOL = 4,
    VM_T_VARIABLE = 5,
    VM_T_STRING = 6,
    VM_T_NONE = 15,
};

constexpr uint32_t VM_WORD_HAS_OPERAND = 0x40000000u;
constexpr uint32_t VM_WORD_BREAKPOINT = 0xFFFF0000u;  // written over an instruction by the debugger
constexpr uint32_t VM_WORD_STEP_BREAK = 0xFF0F0000u;  // run by the debug loop to pause before an instruction

inline uint32_t VM_Opcode(uint32_t word) { return (word >> 24) & 0x1F; }
inline uint32_t VM_Type1(uint32_t word) { return (word >> 16) & 0xF; }
inline uint32_t VM_Type2(uint32_t word) { return (word >> 20) & 0xF; }
inline uint32_t VM_Mode(uint32_t word) { return (word >> 8) & 0xF; }
inline int32_t VM_Immediate(uint32_t word) { return static_cast<int16_t>(word & 0xFFFF); }
inline bool VM_IsBreakWord(uint32_t word) { return word >= 0xFF000000u; }
// Signed 23-bit word offset of branches and `with` operations.
inline int32_t VM_BranchOffset(uint32_t word) { return static_cast<int32_t>(word << 9) >> 9; }

// Operand size in bytes of a type as the code loader walks bytecode: 8, 4, 4,
// 8, 4, 4, 4 for types 0 to 6 and 0 for 7 to 15.
int32_t VM_TypeSize(uint32_t type);
// Operand bytes the loops skip for type 1 of a word with an operand (type 7 takes 4).
inline constexpr int8_t kVMOperandSize[16] = {8, 4, 4, 8, 4, 4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0};
inline int32_t VM_OperandSize(uint32_t type) { return kVMOperandSize[type & 0xF]; }
// Bytes of the instruction at a word: 4 plus its operand.
inline int32_t VM_InstructionSize(uint32_t word) {
    return 4 + ((word & VM_WORD_HAS_OPERAND) != 0 ? VM_OperandSize(VM_Type1(word)) : 0);
}
// Width of a stack entry of a type (8, 4, 4, 8, 4, 16, 8; 0 for others).
inline constexpr int8_t kVMEntrySize[16] = {8, 4, 4, 8, 4, 16, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0};
inline int32_t VM_EntrySize(uint32_t type) { return type < 16 ? kVMEntrySize[type] : 0; }

// ---- Buffers ----

struct VMBuffer {
    int32_t m_size = 0;                   // bytes of code
    uint8_t* m_pCode = nullptr;           // 4-byte words, little-endian
    VMHandler* m_pHandlers = nullptr;     // one per instruction plus a spare; null until prepared
    int32_t* m_pOffsetMap = nullptr;      // per 4-byte word: instruction index at instruction starts
    int32_t m_instructionCount = 0;
    int8_t m_verified = 0;                // 0 not checked, 1 good, -1 refused
    bool m_ownsCode = true;               // false: the code lies in memory someone else owns
    std::string m_refusal;                // why the code was refused
    std::vector<int32_t> m_checkedStarts; // start offsets whose paths were checked
    bool m_endsWithValue = true;          // every path that runs off the end leaves a variable on top

    VMBuffer() = default;
    // Takes ownership of a new[]-allocated code array unless ownsCode is false.
    VMBuffer(uint8_t* code, int32_t size, bool ownsCode);
    virtual ~VMBuffer();
    VMBuffer(const VMBuffer&) = delete;
    VMBuffer& operator=(const VMBuffer&) = delete;

    uint32_t WordAt(int32_t offset) const;
};

// A buffer into which bytecode is assembled: a write cursor over a capacity
// that doubles when more room is asked for.
struct VMWriteBuffer : VMBuffer {
    int32_t m_cursor = 0;

    explicit VMWriteBuffer(int32_t capacity);
    // Makes room for `bytes` more after the cursor.
    void Reserve(int32_t bytes);
    void Write32(uint32_t value);
    void Write64(uint64_t value);
    // Ends assembly: the buffer's size becomes the bytes written.
    void Finish() { m_size = m_cursor; }
};

// Checks bytecode before it may run from `start`: every instruction lies
// whole inside the code, operands that an operation reads are present and of
// the right size, table indexes (strings, built-in functions, variable
// slots) are in range, and every branch and `with` target is an instruction
// start inside the code (or its end). The answer is remembered in the buffer.
// False with the reason in m_refusal.
bool VM_Verify(VMBuffer* buffer, int32_t start);
// Builds the handler array and offset map (once). The buffer must be verified.
void VM_Prepare(VMBuffer* buffer);
// The entry types along every path from a start (part of VM_Verify).
bool VM_CheckStackTypes(VMBuffer* buffer, int32_t start, std::string& why, bool& endsWithValue);
// Deletes a buffer (the code objects' delete hook).
void VM_DeleteBuffer(VMBuffer* buffer);
// True when `address` is the start of an instruction in a live, verified buffer.
bool VM_IsInstructionAddress(const uint8_t* address);
