// Writers of the code chunks: CODE (code entries and their bytecode), VARI and
// FUNC (per name, the chain through every instruction operand that refers to
// it, and in the new form the counts and the code-locals table). GLOB is
// `WriteGlobalInit` of chunk_writers.h.
//
// A reference names an instruction by its code entry and byte offset; the
// writer threads each name's references into a chain (every operand holds the
// distance to the next reference) and writes the first one's file offset.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gamepack/writer.h"

namespace gamepack {

// The instruction `offset` bytes into the bytecode of code entry `entry`; it
// needs its operand word, so offset + 8 must lie within that bytecode.
struct CodeReference {
    uint32_t entry = 0;
    uint32_t offset = 0;
};

struct CodeEntrySource {
    std::string name;
    Bytes bytecode;            // instruction words as the file holds them
    int32_t sharesWith = -1;   // new form: runs the bytecode of this earlier entry
    uint16_t locals = 0;       // new form only
    uint16_t arguments = 0;
};

struct VariableRefSource {
    std::string name;
    int32_t kind = -1;         // new form: -1 instance, -5 global, -6 look the name up
    int32_t slot = 0;          // new form; -6 for a name to look up
    std::vector<CodeReference> refs;
};

struct FunctionRefSource {
    std::string name;
    std::vector<CodeReference> refs;
};

struct LocalsSource {
    std::string codeName;
    std::vector<std::string> names;
};

struct CodeSource {
    // The new forms go with a header format version above 14.
    bool newFormat = true;
    std::vector<CodeEntrySource> entries;
    uint32_t globalCount = 0;   // new-form VARI counts
    uint32_t instanceCount = 0;
    uint32_t localCount = 0;
    std::vector<VariableRefSource> variables;
    std::vector<FunctionRefSource> functions;
    std::vector<LocalsSource> locals;   // new-form FUNC only
};

// Empty when the source can be written; else what is wrong with it (a
// reference outside its bytecode, a reference listed twice, a bad share).
std::string CheckCodeSource(const CodeSource& source);

// Writes the three chunks of one source: CODE first, then VARI and FUNC
// wherever the file wants them. The writer keeps a reference to the source.
class CodeChunksWriter {
public:
    // Throws std::invalid_argument with CheckCodeSource's text for a bad source.
    explicit CodeChunksWriter(const CodeSource& source);
    void WriteCode(GameFileWriter& w);
    void WriteVariables(GameFileWriter& w);   // after WriteCode
    void WriteFunctions(GameFileWriter& w);   // after WriteCode

private:
    // Body position of a reference's instruction in the CODE chunk.
    uint32_t Position(const CodeReference& r) const;
    // Writes the chain distances into the bytecode copies of CODE's body.
    void ThreadChain(const std::vector<CodeReference>& refs, int kind);
    // The first reference's file offset (0 for none).
    void FirstReference(ChunkBuilder& chunk, const std::vector<CodeReference>& refs);

    const CodeSource& m_source;
    ChunkBuilder* m_code = nullptr;
    std::vector<uint32_t> m_bytecodePosition;   // per entry, in CODE's body
};

}  // namespace gamepack
