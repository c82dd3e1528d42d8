// Linking the game data's bytecode to the engine's tables: the CODE chunk
// (code entries, with the old opcode numbering translated in place), VARI
// (variable references) and FUNC (function references and the locals table).
//
// The file keeps, per variable and per function name, a chain through every
// instruction operand that refers to it; loading looks the name up and
// writes its id into each operand of the chain. Every offset, count and chain
// step is checked against the file and the CODE chunk before use: a bad file
// fails the load with a reason (`GameData_LastError`), never reads or writes
// outside the image, and a chain cannot run longer than the code can hold.
#pragma once
#include <cstdint>
#include <string>

struct CompiledCodeDescriptor;

// ---- Instruction words ----

// Bytes of one instruction: 4, plus the operand of its data type (bits 16-23,
// low four bits: 8 for types 0 and 3, 4 for types 1, 2, 4, 5, 6, none for 7-15)
// when bit 30 is set.
uint32_t Code_InstructionSize(uint32_t word);

// Old opcode (bits 24-28) to new opcode.
extern const uint8_t g_OldOpcodeMap[32];
constexpr uint32_t kOpcodeCompare = 21;

// The word in the new numbering: the opcode bits replaced; the comparison
// (old 17-22) becomes opcode 21 with its kind (1-6) in bits 8-15.
uint32_t Code_TranslateOldWord(uint32_t word);

// Rewrites the instruction at `code + offset` and answers the offset of the
// next one (the step is measured on the word before the rewrite).
uint32_t Code_RemapOldInstruction(uint8_t* code, uint32_t offset);

// ---- Reference chains ----

enum class ReferenceChain {
    VariableOld,  // distance: low 29 bits, signed; the id replaces the low 28 bits
    VariableNew,  // distance: low 28 bits, signed; the id replaces the low 28 bits
    Function,     // distance: the whole word, signed; the index replaces it
};

// Writes `value` into the operand (the word after the instruction word) of
// each of `count` occurrences, starting at file offset `first`. Every
// instruction must lie inside [codeBegin, codeEnd); the count may not exceed
// the number of 8-byte instructions the range holds. False with `why` (and
// nothing further written) at the first step that leaves the range.
bool Code_PatchReferenceChain(uint8_t* base, uint32_t codeBegin, uint32_t codeEnd, uint32_t first,
                              uint32_t count, int32_t value, ReferenceChain kind, std::string& why);

// ---- Chunk readers ----

// CODE, second pass: checks every entry and its bytecode; old-format bytecode
// is translated to the new numbering in place.
bool Code_ReadCodeChunk(const uint8_t* data, uint32_t size, const uint8_t* base);
// VARI, first pass. False without a fault for a chunk below 32 bytes.
bool VARI_Load(const uint8_t* data, uint32_t size, const uint8_t* base);
bool Code_LinkVariablesOld(const uint8_t* data, uint32_t size, const uint8_t* base);
// FUNC, second pass (the new form ends with the code-locals table).
bool Code_LinkFunctions(const uint8_t* data, uint32_t size, const uint8_t* base);
bool Code_LinkFunctionsOld(const uint8_t* data, uint32_t size, const uint8_t* base);

// The counts of the new-format VARI chunk (instance 0 reads as 2). The old
// form has no counts: each of its names is a global at its id's slot, and
// the global count covers them.
struct VariableCounts {
    uint32_t globals = 0;
    uint32_t instances = 0;
    uint32_t locals = 0;
};
extern VariableCounts g_VariableCounts;

// A code entry as the CODE reader checked it.
struct CodeEntryInfo {
    const char* name = nullptr;
    uint32_t bytecodeOffset = 0;  // file offset of the bytecode
    uint32_t length = 0;          // bytes
    bool shared = false;          // new format: uses another entry's bytecode
};
uint32_t Code_EntryCount();
const CodeEntryInfo* Code_GetEntry(uint32_t index);

// ---- Compiled game ----

// The compiled game's code table in the order of the file's code entries,
// matched by name (an entry the compiled game lacks gets no function). With no
// CODE chunk the code table is used as it is. The global count is the VARI
// chunk's when it names globals (a different compiled count is logged). Answers the descriptor that code
// objects bind through (valid until the next call or `CodeLinking_Reset`).
const CompiledCodeDescriptor* CodeLinking_BindDescriptor(const CompiledCodeDescriptor* compiled);

// Registers the VARI first-pass reader and the CODE and FUNC readers.
void CodeLinking_RegisterChunkReaders();
// Walks the VARI and FUNC chains of a large file, left for the load's check;
// false (the load failed with its reason) when one of them was broken.
bool CodeLinking_FinishPatches();
// Forgets the entry table, the counts and the file-order code table.
void CodeLinking_Reset();
