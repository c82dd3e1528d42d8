// CODE, VARI and FUNC: bytecode entries, the old opcode translation, and the
// reference chains that carry variable ids and function indices into the
// bytecode operands.
#include "gamedata/code_linking.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/console.h"
#include "gamedata/command_line.h"
#include "gamedata/game_file.h"
#include "gamedata/general_info.h"
#include "script/vm/host.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/builtin_variables.h"
#include "script/vm/compiled_game.h"
#include "script/vm/runtime_error.h"
#include "script/vm/variable_names.h"

const uint8_t g_OldOpcodeMap[32] = {0,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                    20, 21, 21, 21, 21, 21, 21, 22, 23, 24, 25, 26, 27, 28, 29, 31};
VariableCounts g_VariableCounts;

namespace code_linking_detail {

constexpr int32_t kArgumentsSlot = 10000000;
constexpr uint32_t kVariableEntrySize = 20;
constexpr uint32_t kReferenceEntrySize = 12;

std::vector<CodeEntryInfo> g_entries;

// Inlined little-endian access: the chains touch every referring operand.
inline uint32_t Load32(const uint8_t* p) {
    if constexpr (std::endian::native == std::endian::little) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    } else {
        return ReadLE32(p);
    }
}

inline void Store32(uint8_t* p, uint32_t v) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &v, 4);
    } else {
        for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

// Patches a chain whose links are the low kLinkBits bits of each operand,
// sign-extended (32: the whole word); a variable's keeps the operand's top
// four bits. Following a chain is one dependent load after another, so the
// link is taken straight from the loaded word. Answers how many references
// it patched: fewer than `count` when the chain leaves [begin, end) or stops
// early, with `at` at that reference (left unwritten).
template <unsigned kLinkBits>
uint32_t WalkLinks(uint8_t* base, int64_t begin, int64_t end, int64_t& at, uint32_t count, int32_t value) {
    constexpr unsigned kDrop = 64 - kLinkBits;
    constexpr uint32_t kKeep = kLinkBits == 32 ? 0u : 0xF0000000u;
    const uint32_t put = static_cast<uint32_t>(value) & ~kKeep;
    // The operand's address is kept beside its offset and moved with it, so
    // the next load waits on one addition only; the offset is what is checked
    // (as a number the address may wrap where a broken link points).
    uintptr_t operand = reinterpret_cast<uintptr_t>(base) + 4 + static_cast<uintptr_t>(at);
    uint32_t k = 0;
    for (; k < count; ++k) {
        if (at < begin || at + 8 > end) break;
        uint8_t* p = reinterpret_cast<uint8_t*>(operand);
        const uint32_t word = Load32(p);
        const int64_t distance = static_cast<int64_t>(static_cast<uint64_t>(word) << kDrop) >> kDrop;
        if (distance == 0 && k + 1 < count) break;
        Store32(p, (word & kKeep) | put);
        operand += static_cast<uintptr_t>(distance);
        at += distance;
    }
    return k;
}

std::vector<CompiledCodeEntry> g_fileOrderCode;
CompiledCodeDescriptor g_boundDescriptor{};

// The CODE chunk's data range in the loaded image (file offsets).
bool FindCodeRange(uint32_t& begin, uint32_t& end) {
    const GameDataFile& f = g_GameData;
    if (f.base == nullptr) return false;
    uint64_t pos = 8;
    while (pos + 8 <= f.size) {
        uint32_t tag = ReadLE32(f.base + pos);
        uint32_t size = ReadLE32(f.base + pos + 4);
        if (pos + 8 + size > f.size) return false;
        if (tag == ChunkTag("CODE")) {
            begin = static_cast<uint32_t>(pos + 8);
            end = begin + size;
            return true;
        }
        pos += 8 + static_cast<uint64_t>(size);
    }
    return false;
}

// A name that links to nothing: the player sees the message; a game launched
// by another game ends and the linking goes on, otherwise the load fails.
bool Unresolved(const char* what, const char* name) {
    char message[1024];
    std::snprintf(message, sizeof message, "Error on load\nUnable to find %s %s\n", what, name);
    Error_Show(message, true);
    if (g_RunnerSettings.launched) {
        Game_End();
        return true;
    }
    GameData_Fail("unable to find %s %s", what, name);
    return false;
}

// One reference entry {name, count, first}: the checked name and the chain.
struct Reference {
    const char* name = nullptr;
    uint32_t count = 0;
    uint32_t first = 0;
};

bool ReadReference(const ChunkView& v, uint32_t at, const char* chunk, Reference& out) {
    uint32_t nameOffset = v.U32(at);
    if (!GameData_TextAt(nameOffset, out.name) || out.name == nullptr) {
        GameData_Fail("a %s entry at byte %u has a bad name offset %u", chunk, at, nameOffset);
        return false;
    }
    out.count = v.U32(at + 4);
    out.first = v.U32(at + 8);
    return true;
}

// Patches a chain inside the CODE chunk; a fault names the chunk and the name.
bool PatchChain(const char* chunk, const Reference& r, int32_t value, ReferenceChain kind) {
    if (r.count == 0) return true;
    uint32_t begin = 0, end = 0;
    if (!FindCodeRange(begin, end)) {
        GameData_Fail("%s entry %s refers to code but the file has no CODE chunk", chunk, r.name);
        return false;
    }
    std::string why;
    if (!Code_PatchReferenceChain(g_GameData.base, begin, end, r.first, r.count, value, kind, why)) {
        GameData_Fail("%s entry %s: %s", chunk, r.name, why.c_str());
        return false;
    }
    return true;
}

// The chains of a large file are walked when the load's check runs: nothing
// reads the operands before then. Once a batch waits, later ones wait behind
// it, so the chains are patched in file order; a broken one fails the load.
// (A thread of their own beside the load cost more CPU than it saved: the
// walk costs the same on either thread, and starting the thread and handing
// the image's lines between cores came on top.)
struct ChainJob {
    const char* name;
    uint32_t first, count;
    int32_t value;
};
constexpr uint64_t kDeferredReferences = 1u << 15;  // fewer are walked at once
struct ChainBatch {
    ChainBatch(const char* c, ReferenceChain k) : chunk(c), kind(k) {}
    const char* chunk;
    ReferenceChain kind;
    std::vector<ChainJob> jobs;
    uint64_t references = 0;
    uint8_t* base = nullptr;  // the image and its CODE range, set when handed over
    uint32_t begin = 0, end = 0;
};
struct ChainWalks {
    ChainBatch batches[2] = {{"VARI", ReferenceChain::VariableNew}, {"FUNC", ReferenceChain::Function}};
    bool pending[2] = {};  // waiting for the load's check
};
ChainWalks g_chains;

// Walks a batch chain after chain; false with `error` set at the first
// broken chain.
bool Walk(const ChainBatch& b, std::string& error) {
    for (const ChainJob& j : b.jobs) {
        std::string why;
        if (!Code_PatchReferenceChain(b.base, b.begin, b.end, j.first, j.count, j.value, b.kind, why)) {
            error = std::string(b.chunk) + " entry " + j.name + ": " + why;
            return false;
        }
    }
    return true;
}

// Walks the waiting batches (`walk`, else they are dropped: an earlier
// pass's image is done with) and forgets every batch, also one a failed read
// left half made; false with the load failed when a chain was broken.
bool FinishChainWalks(bool walk = true) {
    ChainWalks& w = g_chains;
    std::string error;
    bool ok = true;
    for (int k = 0; k < 2 && walk && ok; ++k)
        if (w.pending[k]) ok = Walk(w.batches[k], error);
    for (int k = 0; k < 2; ++k) {
        w.pending[k] = false;
        w.batches[k].jobs.clear();
        w.batches[k].references = 0;
    }
    if (ok) return true;
    GameData_Fail("%s", error.c_str());
    return false;
}

// Walks batch k: at the load's check when a batch already waits or this one
// is large (`deferred`), else at once (false with the load failed for a
// broken chain).
bool HandChainBatch(int k, bool deferred) {
    ChainWalks& w = g_chains;
    ChainBatch& b = w.batches[k];
    if (b.jobs.empty()) return true;
    if (!FindCodeRange(b.begin, b.end)) {
        GameData_Fail("%s entry %s refers to code but the file has no CODE chunk", b.chunk, b.jobs.front().name);
        b.jobs.clear();
        return false;
    }
    b.base = g_GameData.base;
    if (w.pending[0] || w.pending[1] || (deferred && b.references >= kDeferredReferences)) {
        w.pending[k] = true;
        return true;
    }
    std::string error;
    const bool ok = Walk(b, error);
    b.jobs.clear();
    b.references = 0;
    if (!ok) GameData_Fail("%s", error.c_str());
    return ok;
}

// Entries of 12 bytes that fill the chunk exactly (old forms).
bool WholeEntries(uint32_t size, const char* chunk) {
    if (size % kReferenceEntrySize != 0) {
        GameData_Fail("the %s chunk holds %u bytes, not a whole number of 12-byte entries", chunk, size);
        return false;
    }
    return true;
}

}  // namespace code_linking_detail

uint32_t Code_InstructionSize(uint32_t word) {
    static const uint8_t kOperandBytes[16] = {8, 4, 4, 8, 4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    if ((word & 0x40000000u) == 0) return 4;
    return 4 + kOperandBytes[(word >> 16) & 0xF];
}

uint32_t Code_TranslateOldWord(uint32_t word) {
    const uint32_t oldTop = word >> 24;
    const uint32_t op = g_OldOpcodeMap[oldTop & 31];
    uint32_t out = (op << 24) | (word & 0xE0FFFFFFu);
    if (op == kOpcodeCompare) out = (out & 0xFFFF00FFu) | (((oldTop - 16) & 0xFF) << 8);
    return out;
}

uint32_t Code_RemapOldInstruction(uint8_t* code, uint32_t offset) {
    uint32_t word = code_linking_detail::Load32(code + offset);
    uint32_t next = offset + Code_InstructionSize(word);
    code_linking_detail::Store32(code + offset, Code_TranslateOldWord(word));
    return next;
}

bool Code_PatchReferenceChain(uint8_t* base, uint32_t codeBegin, uint32_t codeEnd, uint32_t first,
                              uint32_t count, int32_t value, ReferenceChain kind, std::string& why) {
    if (codeEnd < codeBegin) codeEnd = codeBegin;
    // Distinct instructions with an operand take 8 bytes each: a longer chain
    // cannot be real and would only revisit operands.
    const uint64_t limit = (static_cast<uint64_t>(codeEnd) - codeBegin) / 8;
    if (count > limit) {
        why = "its chain lists " + std::to_string(count) + " references but the code holds at most " +
              std::to_string(limit);
        return false;
    }
    int64_t at = first;
    uint32_t done;
    switch (kind) {
        case ReferenceChain::VariableOld:
            done = code_linking_detail::WalkLinks<29>(base, codeBegin, codeEnd, at, count, value);
            break;
        case ReferenceChain::VariableNew:
            done = code_linking_detail::WalkLinks<28>(base, codeBegin, codeEnd, at, count, value);
            break;
        default:
            done = code_linking_detail::WalkLinks<32>(base, codeBegin, codeEnd, at, count, value);
            break;
    }
    if (done == count) return true;
    if (at < codeBegin || at + 8 > codeEnd) {
        why = "reference " + std::to_string(done + 1) + " of " + std::to_string(count) + " (offset " +
              std::to_string(at) + ") lies outside the code";
    } else {
        why = "its chain stops at offset " + std::to_string(at) + " with " + std::to_string(count - done - 1) +
              " references left";
    }
    return false;
}

bool Code_ReadCodeChunk(const uint8_t* data, uint32_t size, const uint8_t* base) {
    using namespace code_linking_detail;
    ChunkView v{data, size};
    uint32_t count = 0;
    if (!v.ReadU32(0, count) || !v.Has(4, 4ull * count)) {
        GameData_Fail("the CODE chunk lists %u entries but holds only %u bytes", count, size);
        return false;
    }
    const bool newFormat = g_GeneralInfo.newBytecode;
    const uint64_t codeBegin = static_cast<uint64_t>(data - base);
    const uint64_t codeEnd = codeBegin + size;
    auto* image = const_cast<uint8_t*>(base);  // the loaded image is ours to rewrite
    g_entries.clear();
    g_entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t entry = v.U32(4 + 4 * i);
        if (!GameData_InFile(entry, newFormat ? 20 : 8)) {
            GameData_Fail("code entry %u: offset %u lies outside the file", i, entry);
            return false;
        }
        // The name comes back through memory: taken into a local, the record
        // is not read back whole over a store still on its way.
        const char* name = nullptr;
        uint32_t nameOffset = ReadLE32(base + entry);
        if (!GameData_TextAt(nameOffset, name) || name == nullptr) {
            GameData_Fail("code entry %u has a bad name offset %u", i, nameOffset);
            return false;
        }
        CodeEntryInfo info;
        info.name = name;
        info.length = ReadLE32(base + entry + 4);
        uint64_t start;
        if (newFormat) {
            start = static_cast<uint64_t>(static_cast<int64_t>(entry) + 12 +
                                          static_cast<int32_t>(ReadLE32(base + entry + 12)));
            info.shared = ReadLE32(base + entry + 16) != 0;
        } else {
            start = static_cast<uint64_t>(entry) + 8;
        }
        if (!info.shared && (start < codeBegin || start > codeEnd || info.length > codeEnd - start)) {
            GameData_Fail("code entry %s: its %u bytes of bytecode lie outside the CODE chunk", info.name,
                          info.length);
            return false;
        }
        info.bytecodeOffset = static_cast<uint32_t>(start);
        if (!newFormat) {
            uint8_t* code = image + start;
            uint32_t at = 0;
            while (at < info.length) {
                if (info.length - at < 4 || Code_InstructionSize(ReadLE32(code + at)) > info.length - at) {
                    GameData_Fail("code entry %s: its bytecode ends inside an instruction at byte %u", info.name,
                                  at);
                    return false;
                }
                at = Code_RemapOldInstruction(code, at);
            }
        }
        g_entries.push_back(info);
    }
    return true;
}

bool VARI_Load(const uint8_t* data, uint32_t size, const uint8_t* base) {
    using namespace code_linking_detail;
    if (size < 32) return false;
    g_VariableCounts = {};
    if (!g_GeneralInfo.newBytecode) return Code_LinkVariablesOld(data, size, base);

    ChunkView v{data, size};
    const uint32_t entryRoom = (size - 12) / kVariableEntrySize;
    VariableCounts c{v.U32(0), v.U32(4), v.U32(8)};
    if (c.instances == 0) c.instances = 2;
    // Every counted name has an entry of its own: larger counts are corrupt
    // and would size the name tables from nothing.
    if (c.globals > entryRoom + 2 || c.instances > entryRoom + 2) {
        GameData_Fail("the VARI chunk counts %u global and %u instance names but holds %u entries", c.globals,
                      c.instances, entryRoom);
        return false;
    }
    g_VariableCounts = c;
    Variable_InitTables(static_cast<int32_t>(c.globals), static_cast<int32_t>(c.instances));
    g_pTraceConsole->Output("got %d global variables\n", static_cast<int32_t>(c.globals));
    g_pTraceConsole->Output("got %d instance variables\n", static_cast<int32_t>(c.instances));
    g_pTraceConsole->Output("got %d local variables\n", static_cast<int32_t>(c.locals));
    Variable_AddName("arguments", VARIABLE_KIND_INSTANCE, kArgumentsSlot);

    FinishChainWalks(false);  // an earlier pass's, if any
    ChainBatch& batch = g_chains.batches[0];
    for (uint32_t at = 12; v.Has(at, kVariableEntrySize) && v.U32(at) != 0; at += kVariableEntrySize) {
        Reference r;
        if (!ReadReference(v, at, "VARI", r)) return false;
        int32_t kind = v.I32(at + 4);
        int32_t slot = v.I32(at + 8);
        r.count = v.U32(at + 12);
        r.first = v.U32(at + 16);
        if (slot == VARIABLE_KIND_LOOKUP) {
            bool arguments = std::strcmp(r.name, "arguments") == 0;
            kind = arguments ? VARIABLE_KIND_INSTANCE : VARIABLE_KIND_LOOKUP;
            slot = arguments ? kArgumentsSlot : VARIABLE_KIND_LOOKUP;
        } else if (slot < 0 || slot > INT32_MAX - USER_VARIABLE_BASE) {
            // A variable id is USER_VARIABLE_BASE + slot: a negative slot would
            // name a built-in variable, a huge one no id at all.
            GameData_Fail("VARI entry %s: slot %d is not a variable slot", r.name, slot);
            return false;
        }
        int32_t id = Variable_AddName(r.name, kind, slot);
        if (id < 0) {
            if (!Unresolved("variable", r.name)) return false;
            continue;
        }
        if (r.count == 0) continue;
        batch.jobs.push_back({r.name, r.first, r.count, id});
        batch.references += r.count;
    }
    return HandChainBatch(0, true);
}

bool Code_LinkVariablesOld(const uint8_t* data, uint32_t size, const uint8_t* /*base*/) {
    using namespace code_linking_detail;
    if (!WholeEntries(size, "VARI")) return false;
    ChunkView v{data, size};
    std::vector<std::pair<const char*, int32_t>> named;
    for (uint32_t at = 0; at < size; at += kReferenceEntrySize) {
        Reference r;
        if (!ReadReference(v, at, "VARI", r)) return false;
        int32_t id = Variable_FindOrAddGlobal(r.name);
        if (id < 0) {
            if (!Unresolved("variable", r.name)) return false;
            continue;
        }
        if (!PatchChain("VARI", r, id, ReferenceChain::VariableOld)) return false;
        if (id >= USER_VARIABLE_BASE) named.emplace_back(r.name, id - USER_VARIABLE_BASE);
    }
    // The old form names each variable once, in one list, without its kind:
    // every name counts as a global at its id's slot, so that the global
    // object is sized to hold them and a global is found by its name.
    int32_t slots = 0;
    for (const auto& n : named) slots = std::max(slots, n.second + 1);
    if (slots > 0) {
        Variable_InitTables(slots, Variable_InstanceNameCount());
        for (const auto& n : named) Variable_AddName(n.first, VARIABLE_KIND_GLOBAL, n.second);
        g_VariableCounts.globals = static_cast<uint32_t>(slots);
    }
    return true;
}

namespace code_linking_detail {

// Links `count` function entries from byte `at`; their chains are walked at
// the load's check when there are many (`deferred`).
bool LinkFunctionEntries(const ChunkView& v, uint32_t at, uint32_t count, bool deferred) {
    // A second FUNC chunk has the first one's chains walked first.
    if (g_chains.pending[1] && !FinishChainWalks()) return false;
    ChainBatch& batch = g_chains.batches[1];
    batch.jobs.clear();
    batch.references = 0;
    for (uint32_t e = 0; e < count; ++e, at += kReferenceEntrySize) {
        Reference r;
        int32_t index = -1;
        if (!ReadReference(v, at, "FUNC", r)) return false;
        if (!Function_Find(r.name, &index) || index < 0) {
            if (!Unresolved("function", r.name)) return false;
            continue;
        }
        if (r.count == 0) continue;
        batch.jobs.push_back({r.name, r.first, r.count, index});
        batch.references += r.count;
    }
    return HandChainBatch(1, deferred);
}

}  // namespace code_linking_detail

bool Code_LinkFunctions(const uint8_t* data, uint32_t size, const uint8_t* base) {
    using namespace code_linking_detail;
    if (!g_GeneralInfo.newBytecode) return Code_LinkFunctionsOld(data, size, base);
    ChunkView v{data, size};
    uint32_t count = 0;
    if (!v.ReadU32(0, count) || !v.Has(4, static_cast<uint64_t>(count) * kReferenceEntrySize)) {
        GameData_Fail("the FUNC chunk lists %u functions but holds only %u bytes", count, size);
        return false;
    }
    if (!LinkFunctionEntries(v, 4, count, true)) return false;
    const uint32_t locals = 4 + count * kReferenceEntrySize;
    if (locals < size && !Code_LoadLocals(data + locals, data + size, base, g_GameData.size)) {
        GameData_Fail("the code-locals table of the FUNC chunk is malformed");
        return false;
    }
    return true;
}

bool Code_LinkFunctionsOld(const uint8_t* data, uint32_t size, const uint8_t* /*base*/) {
    using namespace code_linking_detail;
    if (!WholeEntries(size, "FUNC")) return false;
    return LinkFunctionEntries(ChunkView{data, size}, 0, size / kReferenceEntrySize, false);
}

uint32_t Code_EntryCount() { return static_cast<uint32_t>(code_linking_detail::g_entries.size()); }

const CodeEntryInfo* Code_GetEntry(uint32_t index) {
    const auto& entries = code_linking_detail::g_entries;
    return index < entries.size() ? &entries[index] : nullptr;
}

const CompiledCodeDescriptor* CodeLinking_BindDescriptor(const CompiledCodeDescriptor* compiled) {
    using namespace code_linking_detail;
    const GameDataFile& f = g_GameData;
    g_fileOrderCode.clear();
    if (compiled == nullptr) return nullptr;
    g_boundDescriptor = *compiled;
    // The file's VARI chunk owns the global slots: the global object is sized
    // from its count. A compiled game that counts its globals differently is
    // told so; the file's count stands.
    const uint32_t fileGlobals = g_VariableCounts.globals;
    if (fileGlobals > 0) {
        if (compiled->globalNameCount != 0 && compiled->globalNameCount != fileGlobals)
            g_pDebugConsole->Output("The compiled game counts %u globals but the game data names %u: the game data's "
                                    "slots are used\n",
                                    compiled->globalNameCount, fileGlobals);
        g_boundDescriptor.globalNameCount = fileGlobals;
    }
    if (!f.hasCodeChunk || !GameData_InFile(f.codeTableOffset, 4ull * f.codeCount))
        return fileGlobals > 0 ? &g_boundDescriptor : compiled;
    g_fileOrderCode.reserve(f.codeCount);
    for (uint32_t i = 0; i < f.codeCount; ++i) {
        uint32_t entry = ReadLE32(f.base + f.codeTableOffset + 4 * i);
        const char* name = nullptr;
        if (!GameData_InFile(entry, 4) || !GameData_TextAt(ReadLE32(f.base + entry), name) || name == nullptr)
            name = "";
        int32_t found = CompiledGame_FindCode(compiled, name);
        g_fileOrderCode.push_back(found >= 0 ? compiled->pCodeTable[found] : CompiledCodeEntry{name, nullptr, nullptr});
    }
    g_boundDescriptor.pCodeTable = g_fileOrderCode.data();
    g_boundDescriptor.codeCount = static_cast<uint32_t>(g_fileOrderCode.size());
    return &g_boundDescriptor;
}

bool CodeLinking_FinishPatches() { return code_linking_detail::FinishChainWalks(); }

void CodeLinking_RegisterChunkReaders() {
    GameData_RegisterFirstPassReader(ChunkTag("VARI"), VARI_Load);
    // The waiting chains are walked by the load's check: a broken chain
    // fails the load, and a pass that fails on its own still walks them.
    GameData_AddCheckHook(CodeLinking_FinishPatches);
    GameData_AddPassEndHook([] { CodeLinking_FinishPatches(); });
    GameData_RegisterChunkReader(ChunkTag("CODE"), Code_ReadCodeChunk);
    GameData_RegisterChunkReader(ChunkTag("FUNC"), Code_LinkFunctions);
}

void CodeLinking_Reset() {
    using namespace code_linking_detail;
    FinishChainWalks(false);
    g_entries.clear();
    g_fileOrderCode.clear();
    g_boundDescriptor = {};
    g_VariableCounts = {};
}
