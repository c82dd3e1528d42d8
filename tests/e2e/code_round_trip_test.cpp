// The code chunks as gamepack writes them and the runner links them: every
// reference of a chain carries its name's id afterwards, in both forms.
#include <gtest/gtest.h>

#include "gamepack/chunk_writers.h"
#include "gamepack/chunk_writers_code.h"
#include "gamedata/code_linking.h"
#include "gamedata/game_file.h"
#include "gamedata/general_info.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/variable_names.h"

namespace {

// Stands in as the built-in's body: the test needs only its name and id, and no bytecode is run
// here.
void RoundTripBuiltin(RValue*, CInstance*, CInstance*, int32_t, RValue*) {}

// `at` counts bytes from the start of the whole file, so callers add an entry's bytecodeOffset
// first.
uint32_t Word(const gamepack::Bytes& file, uint32_t at) { return ReadLE32(file.data() + at); }

TEST(CodeRoundTripTest, WrittenChainsLinkToTheirIds) {
    // Registered once, ahead of the loop: the id found here is the one expected in both forms.
    Function_Add("round_trip_fn", RoundTripBuiltin, 0, 0);
    int32_t fn = -1;
    ASSERT_TRUE(Function_Find("round_trip_fn", &fn));
    for (bool newFormat : {true, false}) {
        gamepack::CodeSource s;
        s.newFormat = newFormat;
        s.globalCount = 1;
        s.instanceCount = 1;
        for (const char* name : {"lwl_a", "lwl_b"}) {
            gamepack::CodeEntrySource e;
            e.name = name;
            for (int i = 0; i < 6; ++i) {
                // Each instruction takes 8 bytes, an opcode word and a zero operand, so the six
                // start at offsets 0, 8, 16, 24, 32 and 40.
                gamepack::PutU32(e.bytecode, newFormat ? 0x45050000u : 0x41050000u);
                gamepack::PutU32(e.bytecode, 0);
            }
            s.entries.push_back(e);
        }
        // Chains across both entries and backwards.
        for (const char* name : {"rt_one", "rt_two", "rt_three"})
            s.variables.push_back({name, -5, static_cast<int32_t>(s.variables.size()), {}});
        // A reference is an entry index and the byte offset of its instruction there. No two
        // references, the function's included, share an instruction, since each operand can hold
        // only one id.
        s.variables[0].refs = {{1, 8}, {0, 0}, {1, 40}};
        s.variables[1].refs = {{0, 16}};
        s.variables[2].refs = {{0, 24}, {1, 0}};
        s.globalCount = 3;
        s.functions.push_back({"round_trip_fn", {{1, 16}, {0, 40}, {0, 32}}});
        GeneralInfo info;
        info.gameName = "round_trip";
        info.version = newFormat ? 15 : 14;
        gamepack::GameFileWriter w;
        gamepack::WriteGeneral(w, info);
        gamepack::CodeChunksWriter code(s);
        code.WriteCode(w);
        code.WriteVariables(w);
        code.WriteFunctions(w);
        w.AddStringsChunk();
        gamepack::Bytes file = w.Finish();

        CodeLinking_RegisterChunkReaders();
        GeneralInfo_Reset();
        // Linking changes `file` in place, so the checks below read the ids out of this same
        // buffer.
        ASSERT_TRUE(Code_Load(file.data(), static_cast<int32_t>(file.size()))) << GameData_LastError();
        ASSERT_TRUE(GameData_ProcessChunks(file.data(), static_cast<int32_t>(file.size()))) << GameData_LastError();
        ASSERT_EQ(Code_EntryCount(), 2u);
        // The operand follows its opcode word: entry 1, offset 40 reads the word at 44 in that
        // entry's bytecode. The top four bits are masked off and not compared.
        auto operand = [&](uint32_t entry, uint32_t at) {
            return Word(file, Code_GetEntry(entry)->bytecodeOffset + at + 4) & 0x0FFFFFFFu;
        };
        // New form: global slot v; old form: the name's global variable id.
        int32_t ids[3];
        const char* const names[3] = {"rt_one", "rt_two", "rt_three"};
        // In the new form rt_three, pushed third with slot 2, expects 100002.
        for (int v = 0; v < 3; ++v) ids[v] = newFormat ? 100000 + v : Variable_FindOrAddGlobal(names[v]);
        for (size_t v = 0; v < 3; ++v)
            for (const gamepack::CodeReference& r : s.variables[v].refs)
                EXPECT_EQ(operand(r.entry, r.offset), static_cast<uint32_t>(ids[v])) << newFormat << " var " << v;
        // Function operands are compared as whole words, without the mask used for variables.
        for (const gamepack::CodeReference& r : s.functions[0].refs)
            EXPECT_EQ(Word(file, Code_GetEntry(r.entry)->bytecodeOffset + r.offset + 4), static_cast<uint32_t>(fn));
        // Old-form bytecode is in the new numbering after the load.
        EXPECT_EQ(Word(file, Code_GetEntry(0)->bytecodeOffset), 0x45050000u);
        // The second pass loads another file in the same process, so the first one's state is
        // dropped here.
        GameData_ResetRegistry();
        CodeLinking_Reset();
        GameData_Forget();
    }
}

}  // namespace
