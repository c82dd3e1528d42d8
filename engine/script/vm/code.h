// Code objects: every script, object event and creation code is a CCode that
// runs a function of the compiled game (or, without one, bytecode through the
// interpreter).
#pragma once
#include <cstdint>

#include "script/value/rvalue.h"

struct CInstance;
struct VMBuffer;
struct CompiledCodeEntry;
struct CompiledCodeDescriptor;

constexpr int32_t CODE_KIND_CODE = 1;
constexpr int32_t CODE_KIND_EXPRESSION = 2;
constexpr int32_t CODE_KIND_CONSTANT = 3;

// The argument flags of a code entry (the top 3 bits of its argument word).
constexpr int32_t CODE_ARGUMENT_FLAG_ARGUMENTS = 1;    // the code reads an arguments object
constexpr int32_t CODE_ARGUMENT_FLAG_KEEP_LOCALS = 2;  // its locals outlive the call (closures)
constexpr int32_t CODE_ARGUMENT_FLAG_NO_LOCALS = 4;    // it runs without a locals object

struct CCode {
    CCode* m_pNext = nullptr;  // list of all code objects
    int32_t m_kind = CODE_KIND_CODE;
    uint8_t m_ready = 0;
    const char* m_pText = "";
    RValue m_constant;
    VMBuffer* m_pVM = nullptr;
    VMBuffer* m_pLineTable = nullptr;
    const char* m_pSource = "";
    const char* m_pName = nullptr;
    int32_t m_index = -1;
    const CompiledCodeEntry* m_pCompiled = nullptr;
    uint8_t m_notListed = 0;
    int32_t m_startOffset = 0;
    int32_t m_locals = 0;
    int32_t m_arguments = 0;
    int32_t m_argumentFlags = 0;

    CCode();
    virtual ~CCode();
    CCode(const CCode&) = delete;
    CCode& operator=(const CCode&) = delete;
};

// Code-module state.
extern CCode* g_pCodeList;
extern int32_t g_CodeListCount;
extern bool g_CompiledCode;          // this runner always runs compiled code
extern bool g_CodeChunkPresent;      // the game data has a code chunk
extern bool g_CodeNewerBytecode;     // the game data's bytecode version is above 14
// The descriptor whose code table code objects take their functions from.
extern const CompiledCodeDescriptor* g_pCodeDescriptor;

// Set by the interpreter: runs a code object's bytecode; and deletes a buffer.
typedef void (*TCodeInterpretHook)(CCode* code, CInstance* self, CInstance* other, RValue* result);
extern TCodeInterpretHook g_pCodeInterpretHook;
typedef void (*TVMBufferDeleteHook)(VMBuffer* buffer);
extern TVMBufferDeleteHook g_pVMBufferDeleteHook;

void Code_Init();
void Code_FreeAll();
void CCode_Construct(CCode* code, int32_t index, int32_t flag);
int32_t Code_Create(int32_t index, int32_t flag);
// Slots whose code objects are made later, keeping the slot numbers that
// creating them now would have given (a room's placement records are built
// on first use). Code_Reserve appends `count` empty slots and answers the
// first; Code_CreateAt fills an empty slot as Code_Create would (none for
// index -1) and answers the slot; a filled or unknown slot is left as it is.
// The owner ends the reservation (Code_EndReserve with its first slot) once
// it has filled the slots, or when it is freed first (they stay empty).
int32_t Code_Reserve(int32_t count);
// Makes room for `extra` more slots at once, so that a loader that knows
// how many it will add grows the array once instead of doubling it.
void Code_ReserveCapacity(int32_t extra);
int32_t Code_CreateAt(int32_t slot, int32_t index, int32_t flag);
void Code_EndReserve(int32_t first);
// Asked to fill the reservation holding a slot (the room layer sets it):
// Code_GetByIndex asks before it answers an empty reserved slot, so slots
// read the same whether their owner was built or not.
typedef void (*TCodeFillReservedHook)(int32_t slot);
extern TCodeFillReservedHook g_pCodeFillReservedHook;
// Fills every reservation now, for a walk of the code list that must see
// every code object (the debugger link).
void Code_FillReserved();
CCode* Code_GetByIndex(int32_t position);
int32_t Code_Count();
// Deletes every code object of the code array and empties it.
void Code_DeleteAll();
bool Code_Execute(CInstance* self, CInstance* other, CCode* code, RValue* result);
bool Code_ExecuteEvent(CInstance* self, CInstance* other, CCode* code, RValue* result);
bool Code_ExecuteScript(CInstance* self, CInstance* other, CCode* code, RValue* result);
const char* CCode_GetText(const CCode* code);
void* Code_Alloc(uint64_t size);
void* Code_Realloc(void* block, uint64_t size);
void Code_Free(void* block);
// The argument-relative flag of the action being run (inline: every event
// run saves, clears and restores it).
namespace code_detail {
extern bool g_ArgumentRelative;
}
inline bool Code_GetArgumentRelative() { return code_detail::g_ArgumentRelative; }
inline void Code_SetArgumentRelative(int32_t value) { code_detail::g_ArgumentRelative = value == 1; }
