// CODE, VARI and FUNC writers: the inverse of the runner's code linking.
#include "gamepack/chunk_writers_code.h"

#include <set>
#include <stdexcept>
#include <utility>

namespace gamepack {

namespace chunk_writers_code_detail {

// Turns code entries and per-name reference lists into the CODE, VARI and FUNC chunks. The
// constructor refuses a source that fails CheckCodeSource, so the later steps index entries and
// operands without checking again. WriteCode settles where each block of bytecode lies, writes the
// body, then threads the references through the operands already in that body. It leaves m_code
// and m_bytecodePosition behind, which the VARI and FUNC writers need to turn a name's first
// reference into an offset; called before it, they throw. The old and new forms differ in layout,
// in the fields written and in the operand bits a variable chain may use.
enum ChainKind { kVariableOld, kVariableNew, kFunction };

// Follows a share one step only, which is enough because CheckCodeSource accepts just owners of
// bytecode as targets. The result refers into the source itself, so its address identifies the
// block, and CheckRefs relies on that.
const Bytes& BytecodeOf(const CodeSource& s, uint32_t entry) {
    const CodeEntrySource& e = s.entries[entry];
    return e.sharesWith >= 0 ? s.entries[static_cast<size_t>(e.sharesWith)].bytecode : e.bytecode;
}

std::string CheckRefs(const CodeSource& s, const std::string& what, const std::vector<CodeReference>& refs) {
    // Keyed by the block's address, not the entry index, so one instruction reached through two
    // entries counts as a repeat: if entry 1 shares with entry 0, then (0, 8) and (1, 8) collide.
    // A repeat would have its first link overwritten by its second, cutting the references between
    // them out of the chain.
    std::set<std::pair<const Bytes*, uint32_t>> seen;
    for (const CodeReference& r : refs) {
        std::string at = what + ": reference (" + std::to_string(r.entry) + ", " + std::to_string(r.offset) + ")";
        if (r.entry >= s.entries.size()) return at + " names no code entry";
        const Bytes& code = BytecodeOf(s, r.entry);
        // Summed in 64 bits so that an offset near 2^32 cannot wrap to a small number. In 20 bytes
        // of bytecode, offset 12 is the last one accepted (12 + 8 = 20).
        if (r.offset % 4 != 0 || static_cast<uint64_t>(r.offset) + 8 > code.size())
            return at + " is not an instruction with an operand inside the bytecode";
        if (!seen.insert({&code, r.offset}).second) return at + " is listed twice";
    }
    return std::string();
}

uint32_t ReadWord(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void WriteWord(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace chunk_writers_code_detail

std::string CheckCodeSource(const CodeSource& s) {
    using namespace chunk_writers_code_detail;
    // Shares are checked before references, because CheckRefs goes through BytecodeOf, which
    // indexes with sharesWith unchecked.
    for (size_t i = 0; i < s.entries.size(); ++i) {
        const CodeEntrySource& e = s.entries[i];
        if (e.sharesWith >= 0) {
            if (!s.newFormat) return "code entry " + e.name + ": only the new form shares bytecode";
            // An earlier index rules out sharing with itself and cycles, and is tested before the
            // entry is read. If entry 1 shares with 0, entry 2 may share with 0 but not with 1.
            if (static_cast<size_t>(e.sharesWith) >= i || s.entries[e.sharesWith].sharesWith >= 0)
                return "code entry " + e.name + ": shares with an entry that is not an earlier owner of bytecode";
        }
    }
    for (const VariableRefSource& v : s.variables)
        if (std::string why = CheckRefs(s, "variable " + v.name, v.refs); !why.empty()) return why;
    for (const FunctionRefSource& f : s.functions)
        if (std::string why = CheckRefs(s, "function " + f.name, f.refs); !why.empty()) return why;
    return std::string();
}

CodeChunksWriter::CodeChunksWriter(const CodeSource& source) : m_source(source) {
    if (std::string why = CheckCodeSource(source); !why.empty()) throw std::invalid_argument(why);
}

uint32_t CodeChunksWriter::Position(const CodeReference& r) const {
    const CodeEntrySource& e = m_source.entries[r.entry];
    // A sharing entry's own slot in m_bytecodePosition stays 0, so the lookup has to go through
    // the owner.
    uint32_t owner = e.sharesWith >= 0 ? static_cast<uint32_t>(e.sharesWith) : r.entry;
    return m_bytecodePosition[owner] + r.offset;
}

void CodeChunksWriter::ThreadChain(const std::vector<CodeReference>& refs, int kind) {
    using namespace chunk_writers_code_detail;
    for (size_t k = 0; k < refs.size(); ++k) {
        uint32_t here = Position(refs[k]);
        // Distances run from instruction to instruction and may be negative: references at 100,
        // 140 and 120 get 40, -20 and 0. The 0 marks the end, and no earlier link can be 0 since
        // repeats are refused.
        int64_t distance = k + 1 < refs.size() ? static_cast<int64_t>(Position(refs[k + 1])) - here : 0;
        // This is the range of a signed 28-bit field, the narrower of the two variable forms, and
        // is applied to both. Function chains use the whole word and skip it.
        if (kind != kFunction && (distance >= (1 << 27) || distance < -(1 << 27)))
            throw std::invalid_argument("a variable reference chain spans more than 128 MiB of code");
        uint8_t* operand = m_code->At(here + 4);
        uint32_t word = ReadWord(operand);
        uint32_t d = static_cast<uint32_t>(static_cast<int32_t>(distance));
        switch (kind) {
            case kVariableOld: word = (word & 0xE0000000u) | (d & 0x1FFFFFFFu); break;
            // The top four bits of the operand survive, where the old form keeps three. A word
            // 0xA0001234 with distance -8 becomes 0xAFFFFFF8.
            case kVariableNew: word = (word & 0xF0000000u) | (d & 0x0FFFFFFFu); break;
            default: word = d; break;
        }
        WriteWord(operand, word);
    }
}

void CodeChunksWriter::FirstReference(ChunkBuilder& chunk, const std::vector<CodeReference>& refs) {
    // The offset names the instruction, not the operand four bytes on, in step with how
    // ThreadChain measures.
    if (refs.empty())
        chunk.U32(0);
    else
        chunk.OffsetIn(*m_code, Position(refs.front()));
}

void CodeChunksWriter::WriteCode(GameFileWriter& w) {
    using namespace chunk_writers_code_detail;
    const CodeSource& s = m_source;
    const uint32_t count = static_cast<uint32_t>(s.entries.size());
    // Lay the body out first: the entry table holds the entries' offsets.
    // New form: every owner's bytecode, then the 20-byte entries pointing back
    // at it. Old form: each entry followed by its own bytecode.
    m_bytecodePosition.assign(count, 0);
    std::vector<uint32_t> entryPosition(count);
    // Kept in 64 bits so that an oversized total reaches the check below instead of wrapping. New
    // form with owners of 12 and 8 bytes: bytecode at 12 and 24, entries at 32 and 52.
    uint64_t pos = 4 + 4ull * count;
    if (s.newFormat) {
        for (uint32_t i = 0; i < count; ++i) {
            if (s.entries[i].sharesWith >= 0) continue;
            m_bytecodePosition[i] = static_cast<uint32_t>(pos);
            pos += s.entries[i].bytecode.size();
        }
        for (uint32_t i = 0; i < count; ++i, pos += 20) entryPosition[i] = static_cast<uint32_t>(pos);
    } else {
        for (uint32_t i = 0; i < count; ++i) {
            entryPosition[i] = static_cast<uint32_t>(pos);
            m_bytecodePosition[i] = static_cast<uint32_t>(pos + 8);
            pos += 8 + s.entries[i].bytecode.size();
        }
    }
    // Thrown before AddChunk, so a refused source adds no CODE chunk.
    if (pos > 0xFFFFFFF0u) throw std::invalid_argument("the code does not fit in one chunk");

    ChunkBuilder& c = w.AddChunk("CODE");
    m_code = &c;
    c.U32(count);
    for (uint32_t i = 0; i < count; ++i) c.LocalOffset(entryPosition[i]);
    if (s.newFormat) {
        // The order here must repeat the layout loops above, since the offsets already written
        // depend on it.
        for (const CodeEntrySource& e : s.entries)
            if (e.sharesWith < 0) c.Raw(e.bytecode.data(), e.bytecode.size());
        for (uint32_t i = 0; i < count; ++i) {
            const CodeEntrySource& e = s.entries[i];
            const bool shared = e.sharesWith >= 0;
            const uint32_t owner = shared ? static_cast<uint32_t>(e.sharesWith) : i;
            c.Text(e.name);
            c.U32(static_cast<uint32_t>(BytecodeOf(s, i).size()));
            c.U16(e.locals);
            c.U16(e.arguments);
            // Relative to this field's own position, which is what Size() gives just before the
            // write. For an entry at 32 with bytecode at 12 the field is at 44 and holds -32.
            c.I32(static_cast<int32_t>(static_cast<int64_t>(m_bytecodePosition[owner]) - c.Size()));
            c.U32(shared ? 1 : 0);
        }
    } else {
        for (const CodeEntrySource& e : s.entries) {
            c.Text(e.name);
            c.U32(static_cast<uint32_t>(e.bytecode.size()));
            c.Raw(e.bytecode.data(), e.bytecode.size());
        }
    }
    // Comes last because the links are patched into operands that must already be in the chunk.
    for (const VariableRefSource& v : s.variables) ThreadChain(v.refs, s.newFormat ? kVariableNew : kVariableOld);
    for (const FunctionRefSource& f : s.functions) ThreadChain(f.refs, kFunction);
}

void CodeChunksWriter::WriteVariables(GameFileWriter& w) {
    if (m_code == nullptr) throw std::logic_error("WriteVariables before WriteCode");
    const CodeSource& s = m_source;
    ChunkBuilder& c = w.AddChunk("VARI");
    if (s.newFormat) {
        c.U32(s.globalCount);
        c.U32(s.instanceCount);
        c.U32(s.localCount);
    }
    for (const VariableRefSource& v : s.variables) {
        c.Text(v.name);
        // A new-form entry takes 20 bytes, so after the 12 bytes of counts a single variable
        // already reaches 32, and only an empty list is padded.
        if (s.newFormat) {
            c.I32(v.kind);
            c.I32(v.slot);
        }
        c.U32(static_cast<uint32_t>(v.refs.size()));
        FirstReference(c, v.refs);
    }
    // The runner ignores a chunk below 32 bytes: a short new-form chunk is
    // padded after its terminating empty name. (An old-form chunk cannot be:
    // it has no terminator, so fewer than three old entries go unlinked.)
    if (s.newFormat)
        while (c.Size() < 32) c.U32(0);
}

void CodeChunksWriter::WriteFunctions(GameFileWriter& w) {
    if (m_code == nullptr) throw std::logic_error("WriteFunctions before WriteCode");
    const CodeSource& s = m_source;
    ChunkBuilder& c = w.AddChunk("FUNC");
    if (s.newFormat) c.U32(static_cast<uint32_t>(s.functions.size()));
    for (const FunctionRefSource& f : s.functions) {
        c.Text(f.name);
        c.U32(static_cast<uint32_t>(f.refs.size()));
        FirstReference(c, f.refs);
    }
    if (!s.newFormat) return;
    c.U32(static_cast<uint32_t>(s.locals.size()));
    for (const LocalsSource& l : s.locals) {
        // Here the count comes before the name, the reverse of the function entries above.
        c.U32(static_cast<uint32_t>(l.names.size()));
        c.Text(l.codeName);
        for (size_t i = 0; i < l.names.size(); ++i) {
            c.U32(static_cast<uint32_t>(i));
            c.Text(l.names[i]);
        }
    }
}

}  // namespace gamepack
