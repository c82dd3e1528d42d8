// The bytecode interpreter: the execution frame, the call record that a
// nested script call lays on the interpreter stack, the entry `VM::Exec`,
// the fast and debug loops, and the services the operations share.
//
// The stack is a byte stack growing downward inside a block of its own.
// Unlike the loop it stands for, this one never trusts the code with the
// stack: before every instruction it keeps a fixed headroom free (growing
// the block when needed, up to a cap), operations that push more than that
// ask for room themselves, and every pop is checked against the running
// call's stack base. A fault ends the invocation with a runtime error.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "script/value/rvalue.h"
#include "script/vm/vm_buffer.h"

struct CCode;
struct CInstance;
struct ZoObjectBase;

constexpr int32_t VM_STACK_SIZE = 16384;          // usable bytes of a pool cell
constexpr int32_t VM_STACK_GROWTH = 16384;
constexpr int32_t VM_STACK_HEADROOM = 256;        // free bytes kept before each instruction
constexpr int32_t VM_STACK_CALL_MARGIN = 1024;    // free bytes below which a call grows the stack
constexpr int64_t VM_STACK_LIMIT = 16ll << 20;    // largest stack an invocation may grow to
constexpr uint32_t VM_NO_INDEX = 0x80000000u;

// The state of an open `with` block, kept beside the copy on the interpreter
// stack so that the code can never hand `PopEnv` a forged pointer.
struct VMWithState {
    int64_t m_depth;  // distance of the state's top entry from the end of the stack
    CInstance* m_pSavedSelf;
    CInstance* m_pSavedOther;
    CInstance** m_pArray;   // array form: [0, a1, ..., a(n-1)], else null
    CInstance** m_pCursor;  // array form: just past the next instance to visit
    CInstance* m_pPending;  // sentinel form: the second instance still to visit, or null
};

struct VMExec {
    VMExec* m_pChild = nullptr;
    VMExec* m_pParent = nullptr;
    uint8_t* m_pStack = nullptr;         // the block: [m_pStack, m_pStack + m_stackSize)
    uint32_t m_localsOwnedByCaller = 1;
    ZoObjectBase* m_pLocals = nullptr;
    CInstance* m_pSelf = nullptr;
    CInstance* m_pOther = nullptr;
    RValue* m_pArgs = nullptr;
    int32_t m_argCount = 0;
    const uint8_t* m_pCode = nullptr;
    uint8_t* m_pStackBase = nullptr;      // the running call's record; pops never pass it
    VMBuffer* m_pBuffer = nullptr;
    const char* m_pName = "";
    VMBuffer* m_pLineTable = nullptr;
    const char* m_pSource = nullptr;
    int32_t m_stackSize = VM_STACK_SIZE;
    int32_t m_pc = 0;
    int32_t m_nextIndex = 0;
    int32_t m_callDepth = 0;
    int32_t m_codeSize = 0;
    int32_t m_currentOffset = 0;
    VMHandler* m_pHandlers = nullptr;
    uint8_t* m_pCallTop = nullptr;       // stack top below the arguments of the running built-in call
    int32_t* m_pOffsetMap = nullptr;
    bool m_stackFromPool = false;
    bool m_aborted = false;              // a fault ends the invocation after the operation
    int8_t m_end = 0;                    // how the outermost code ended: 0 ran off its end, 1 Ret, 2 Exit
    std::vector<VMWithState> m_with;     // open `with` blocks, innermost last
};

// The caller's state, kept on the interpreter stack below a call's arguments.
// Stack positions are kept as distances from the end of the stack, so that
// they survive a growth of the block.
struct VMCallRecord {
    int32_t m_pc;
    int32_t m_argCount;
    int32_t m_stackBase;  // distance from the end; -1 none
    int32_t m_args;       // distance from the end of the caller's arguments
    CInstance* m_pSelf;
    CInstance* m_pOther;
    VMBuffer* m_pBuffer;
    VMBuffer* m_pLineTable;
    const char* m_pSource;
    const char* m_pName;
    void* m_pHandlerBlock;
    ZoObjectBase* m_pLocals;
    uint32_t m_localsOwnedByCaller;
    int32_t m_padding;
};
static_assert(sizeof(VMCallRecord) % 8 == 0, "call records keep 8-byte steps");

// The innermost running invocation.
extern VMExec* g_pCurrentExec;

// An exception thrown by the script-object library, delivered by the loop.
struct VMPendingException {
    bool m_pending = false;
    uint8_t* m_pResumeSp = nullptr;
    RValue m_value{};
    VMExec* m_pTarget = nullptr;
};
extern VMPendingException g_VMException;

namespace VM {
// Runs a code object's bytecode to its end; the value left on top goes to
// result. Code that fails the check is refused with a runtime error.
void Exec(CCode* code, CInstance* self, CInstance* other, RValue* result, ZoObjectBase* locals, int32_t argc,
          RValue* args, ZoObjectBase* argumentsObject);
}  // namespace VM

void VM_RunLoop(VMExec* frame, RValue* result);
void VM_RunLoopDebug(VMExec* frame, RValue* result, bool freeLocals);
ZoObjectBase* VM_CreateLocalsObject(int32_t slots);
// Interpreter start-up: breakpoints cleared, the code objects' and the error
// report's hooks set.
void VM_Init();
// The error report's location line while bytecode runs; false when none runs.
bool VM_ErrorLocation(char* line, int32_t capacity, int32_t* actionNumber);

// ---- Services of the operations ----

// Reports a runtime error of the running code and ends the invocation after the operation.
void VM_ErrorInFrame(VMExec* frame, const char* format, ...) __attribute__((format(printf, 2, 3)));
// True when `bytes` may be popped at sp; otherwise reports a stack underflow.
bool VM_CanPop(VMExec* frame, const uint8_t* sp, int64_t bytes);
// Makes room for `bytes` below sp, growing the block; answers the (possibly
// moved) stack top, or null after reporting an overflow.
uint8_t* VM_Reserve(VMExec* frame, uint8_t* sp, int64_t bytes);
// Grows the block by at least `bytes`; the new stack top, or null at the limit.
uint8_t* VM_GrowStack(VMExec* frame, uint8_t* sp, int64_t bytes);
// Jumps to a byte offset of the running code (a verified branch target).
void VM_Jump(VMExec* frame, int32_t offset);
// Switches the frame to a buffer at an offset (handler array, offset map, next index).
void VM_Enter(VMExec* frame, VMBuffer* buffer, int32_t pc);
// Starts a nested script call; the new stack top (sp unchanged after a refusal).
uint8_t* VM_CallScript(CCode* code, const char* name, bool exists, int32_t argc, uint8_t* args, VMExec* frame,
                       ZoObjectBase* locals, ZoObjectBase* argumentsObject);
// Abandons the innermost nested call; the caller's stack top past its arguments.
uint8_t* VM_PopCallRecord(VMExec* frame, uint8_t* sp);

// Closes the `with` blocks whose state lies deeper than `depth` (distance
// from the end of the stack): their arrays are freed.
void VM_DropWithStates(VMExec* frame, int64_t depth);

// Unaligned stack access.
template <typename T>
inline T VM_Load(const uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <typename T>
inline void VM_Store(uint8_t* p, const T& v) {
    std::memcpy(p, &v, sizeof v);
}

// The operation table by opcode (slot 31 is PopNull / Break) and the special forms.
extern const VMHandler g_VMOpTable[32];
uint8_t* VM_DoPopLocal(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExec* frame);
uint8_t* VM_DoConvInt32ToVariable(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExec* frame);
uint8_t* VM_DoCallBuiltin(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExec* frame);
uint8_t* VM_DoCallScript(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExec* frame);
// The handler at the end of the handler array: does nothing.
uint8_t* VM_DoEnd(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExec* frame);
