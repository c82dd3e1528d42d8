// Code linking: the old opcode translation, reference chains patched with the
// right ids, and damaged chains refused without writing outside the code.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gamedata/code_linking.h"
#include "gamedata/game_file.h"
#include "gamedata/general_info.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/runtime_error.h"
#include "script/vm/variable_names.h"

namespace {

// Stores v lowest byte first, so 0x45050000 becomes the bytes 00 00 05 45. The vector is not
// grown: all four bytes from at on must already exist.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t Get32(const uint8_t* p) { return ReadLE32(p); }

// The opcode is the low five bits of the top byte, so 0x41 is opcode 1 with bit 30 set and becomes
// 0x45. Old opcodes 17 to 22 are six comparisons that share new opcode 21; the old opcode less 16
// goes into bits 8-15 and replaces what was there, so 0x11ABCDEF loses its CD and gets 01.
TEST(CodeLinkingTest, OldOpcodesTranslateByTheTable) {
    const struct {
        uint32_t oldWord, newWord;
    } cases[] = {
        {0x00000000u, 0x00000000u},   // 0 stays 0
        {0x01123456u, 0x05123456u},   // 1 -> 5, low bits kept
        {0x0F000000u, 0x13000000u},   // 15 -> 19
        {0x10000000u, 0x14000000u},   // 16 -> 20
        {0x11ABCDEFu, 0x15AB01EFu},   // 17 -> compare, kind 1 in bits 8-15
        {0x14AB00EFu, 0x15AB04EFu},   // 20 -> compare, kind 4
        {0x160000FFu, 0x150006FFu},   // 22 -> compare, kind 6
        {0x17000000u, 0x16000000u},   // 23 -> 22
        {0x1F000000u, 0x1F000000u},   // 31 -> 31
        {0x41050000u, 0x45050000u},   // bit 30 and the data type are kept
        {0xE3000001u, 0xE7000001u},   // the top three bits are kept
    };
    for (const auto& c : cases)
        EXPECT_EQ(Code_TranslateOldWord(c.oldWord), c.newWord) << std::hex << c.oldWord;
    // Indexed by old opcode. Entries 17 to 22 all hold 21, so the table alone cannot tell the
    // comparisons apart and the kind has to come from the old opcode. Further on the numbers shift
    // down by one: 23 gives 22, 30 gives 29, but 31 stays 31.
    const uint8_t expected[32] = {0,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                  20, 21, 21, 21, 21, 21, 21, 22, 23, 24, 25, 26, 27, 28, 29, 31};
    EXPECT_EQ(std::memcmp(g_OldOpcodeMap, expected, sizeof expected), 0);
}

TEST(CodeLinkingTest, InstructionSizeFollowsTheOperandType) {
    const struct {
        uint32_t word, size;
    } cases[] = {
        {0x05000000u, 4}, {0x45000000u, 12}, {0x45010000u, 8}, {0x45020000u, 8}, {0x45030000u, 12},
        {0x45040000u, 8}, {0x45050000u, 8},  {0x45060000u, 8}, {0x45070000u, 4}, {0x450F0000u, 4},
        {0x45130000u, 12},  // only the low four bits of the type count
    };
    // Bit 30 says that an operand follows the four-byte word, and bits 16-19 choose its size:
    // types 0 and 3 add eight bytes, types 1, 2, 4, 5 and 6 add four, types 7 and 15 add none. In
    // 0x45130000 the type is 0x13 & 15 = 3, hence 12.
    for (const auto& c : cases) EXPECT_EQ(Code_InstructionSize(c.word), c.size) << std::hex << c.word;
}

// Five instructions with operands at code offsets 0, 8, 16, 24, 32, between guard bytes.
struct CodeBuffer {
    // Eight guard bytes, 40 bytes of code, eight guard bytes. kBegin and kEnd are offsets into the
    // whole vector and kEnd is one past the code, so the guards take 0-7 and 48-55.
    std::vector<uint8_t> b = std::vector<uint8_t>(8 + 40 + 8, 0xEE);
    static constexpr uint32_t kBegin = 8, kEnd = 48;
    CodeBuffer() {
        for (uint32_t i = 0; i < 5; ++i) {
            Put32(b, kBegin + 8 * i, 0x45050000u);
            Put32(b, kBegin + 8 * i + 4, 0);
        }
    }
    uint32_t Operand(uint32_t instruction) const { return Get32(b.data() + kBegin + 8 * instruction + 4); }
    void SetOperand(uint32_t instruction, uint32_t v) { Put32(b, kBegin + 8 * instruction + 4, v); }
    bool GuardsIntact() const {
        for (uint32_t i = 0; i < 8; ++i)
            if (b[i] != 0xEE || b[kEnd + i] != 0xEE) return false;
        return true;
    }
};

TEST(CodeLinkingTest, ChainsPatchEveryReferenceWithTheId) {
    const struct {
        const char* name;
        ReferenceChain kind;
        // The distance is signed within this mask: -16 is 0x1FFFFFF0 in 29 bits and 0x0FFFFFF0 in
        // 28. Bits outside the mask are no part of the step.
        uint32_t distanceBits;   // mask of the distance field
        uint32_t keptBits;       // operand bits that the patch leaves alone
        uint32_t topBits;        // set above the distance before the patch
        int32_t value;
    } cases[] = {
        // Old form: the distance has 29 bits but the id replaces only 28, so
        // bit 28 of a backward distance stays.
        {"variable, old form", ReferenceChain::VariableOld, 0x1FFFFFFFu, 0xF0000000u, 0xA0000000u, 100003},
        {"variable, new form", ReferenceChain::VariableNew, 0x0FFFFFFFu, 0xF0000000u, 0x30000000u, 100000},
        {"function", ReferenceChain::Function, 0xFFFFFFFFu, 0, 0, 42},
    };
    for (const auto& c : cases) {
        CodeBuffer code;
        // Chain 2 -> 0 -> 4 -> 1: backwards and forwards; 3 is not on it.
        const int32_t order[] = {2, 0, 4, 1};
        uint32_t before[5] = {};
        for (int k = 0; k < 4; ++k) {
            // Each operand holds the byte distance to the next reference: -16, 32 and -24 here,
            // then 0 for the last, where the count of 4 ends the walk. In the old form the first
            // operand is 0xA0000000 | 0x1FFFFFF0 = 0xBFFFFFF0, and the patch must leave 0xB0000000
            // | 100003 = 0xB00186A3.
            int32_t distance = k < 3 ? 8 * (order[k + 1] - order[k]) : 0;
            before[order[k]] = c.topBits | (static_cast<uint32_t>(distance) & c.distanceBits);
            code.SetOperand(order[k], before[order[k]]);
        }
        code.SetOperand(3, 0x12345678u);
        std::string why;
        // The chain starts at the offset of instruction 2's opcode word; its operand is found four
        // bytes further on.
        ASSERT_TRUE(Code_PatchReferenceChain(code.b.data(), CodeBuffer::kBegin, CodeBuffer::kEnd,
                                             CodeBuffer::kBegin + 16, 4, c.value, c.kind, why))
            << c.name << ": " << why;
        for (int i : {0, 1, 2, 4})
            EXPECT_EQ(code.Operand(i), (before[i] & c.keptBits) | static_cast<uint32_t>(c.value))
                << c.name << " instruction " << i;
        EXPECT_EQ(code.Operand(0) & 0xF0000000u, c.keptBits ? c.topBits : 0u) << c.name;   // forward step
        EXPECT_EQ(code.Operand(3), 0x12345678u) << c.name;
        for (int i = 0; i < 5; ++i) EXPECT_EQ(Get32(code.b.data() + CodeBuffer::kBegin + 8 * i), 0x45050000u);
        EXPECT_TRUE(code.GuardsIntact()) << c.name;
    }
}

// Each row breaks one limit of the walk. At offset 44 the instruction word still fits, but its
// operand would take 48-51, in the guard. From 8 a step of 40 lands on 48, and from 16 a step of
// -16 lands on 0. Forty bytes of code hold at most 5 references of 8 bytes, so higher counts are
// refused.
TEST(CodeLinkingTest, DamagedChainsAreRefusedInsideTheCode) {
    const struct {
        const char* name;
        uint32_t first;
        uint32_t count;
        int32_t distance;   // written into every operand
        const char* why;
    } cases[] = {
        {"first before the code", 0, 1, 0, "outside the code"},
        {"operand past the end", CodeBuffer::kEnd - 4, 1, 0, "outside the code"},
        {"step past the end", CodeBuffer::kBegin, 3, 40, "outside the code"},
        {"step before the start", CodeBuffer::kBegin + 8, 2, -16, "outside the code"},
        {"huge offset", 0xFFFFFFF0u, 1, 0, "outside the code"},
        {"loop on itself", CodeBuffer::kBegin, 3, 0, "stops"},
        {"count beyond the code", CodeBuffer::kBegin, 6, 8, "at most 5"},
        {"endless count", CodeBuffer::kBegin, 0xFFFFFFFFu, 8, "at most 5"},
    };
    for (const auto& c : cases) {
        CodeBuffer code;
        // With 8 in every operand, a walk with too high a count would end in "outside the code".
        // The expected "at most 5" therefore shows that the count is checked first.
        for (int i = 0; i < 5; ++i) code.SetOperand(i, static_cast<uint32_t>(c.distance));
        std::string why;
        EXPECT_FALSE(Code_PatchReferenceChain(code.b.data(), CodeBuffer::kBegin, CodeBuffer::kEnd, c.first, c.count,
                                              7, ReferenceChain::Function, why))
            << c.name;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
        EXPECT_TRUE(code.GuardsIntact()) << c.name;
    }
}

void TestBuiltin(RValue*, CInstance*, CInstance*, int32_t, RValue*) {}

// A whole image: names, then CODE, VARI and FUNC in the new form, read by the
// chunk readers as the loader calls them.
class CodeChunksTest : public ::testing::Test {
public:
    void SetUp() override {
        saved = g_GeneralInfo;
        g_GeneralInfo.newBytecode = true;
        g_Error.headless = true;
    }
    // g_GameData points into image, which is destroyed with the fixture after this, so the linking
    // state and the loaded file are dropped while the vector still lives.
    void TearDown() override {
        g_GeneralInfo = saved;
        g_Error.headless = false;
        Error_ResetForRelaunch();
        CodeLinking_Reset();
        GameData_Forget();
    }

    // Lays out FORM, a chunk of names, CODE (one entry: five instructions),
    // VARI and FUNC; answers false when the first pass refuses it.
    void Build() {
        image.assign(8, 0);
        std::copy_n("FORM", 4, image.begin());
        std::vector<uint8_t> names;
        // Returns the file offset of the text it appends. The 16 is the FORM header plus the NAME
        // header, so NAME must stay the first chunk; the four names start at 16, 33, 39 and 49.
        auto name = [&](const char* text) {
            uint32_t at = 16 + static_cast<uint32_t>(names.size());
            names.insert(names.end(), text, text + std::strlen(text) + 1);
            return at;
        };
        nameEntry = name("lwl_Script_scr_a");
        nameScore = name("score");
        nameArguments = name("arguments");
        nameFunction = name("h12_linked_function");
        while (names.size() % 4) names.push_back(0);
        Chunk("NAME", names);
        // Where the CODE body will start once Chunk has written its 8-byte header. It is needed
        // beforehand because the entry offset inside the body counts from the start of the file.
        const uint32_t codeData = static_cast<uint32_t>(image.size()) + 8;
        std::vector<uint8_t> code(4 + 4 + 40 + 20, 0);
        Put32(code, 0, 1);
        Put32(code, 4, codeData + 48);   // the entry, after the bytecode
        for (uint32_t i = 0; i < 5; ++i) Put32(code, 8 + 8 * i, 0x45050000u);
        // Variable chain 0 -> 8 -> 16 (top bits 0xA on the middle one);
        // function chain 32 -> 24.
        Put32(code, 8 + 4, 8);
        Put32(code, 8 + 12, 0xA0000000u | 8);
        Put32(code, 8 + 36, static_cast<uint32_t>(-8));
        Put32(code, 48, nameEntry);
        Put32(code, 52, 40);
        // The value counts from the field's own place: at body offset 60, -52 leads back to 8, the
        // first instruction.
        Put32(code, 60, static_cast<uint32_t>(8 - 60));   // bytecode offset from this field
        Chunk("CODE", code);
        bytecode = codeData + 8;
        std::vector<uint8_t> vari(12 + 40, 0);
        Put32(vari, 0, 1);
        Put32(vari, 4, 1);
        uint32_t e = 12;
        // The index expression advances e but writes at its old value, so the fields go to 12, 16,
        // 20, 24 and 28: the name, a word that is -5 here and -1 in the next entry, the slot, the
        // number of references and the file offset of the first.
        for (uint32_t v : {nameScore, static_cast<uint32_t>(-5), 0u, 3u, bytecode}) Put32(vari, (e += 4) - 4, v);
        for (uint32_t v : {nameArguments, static_cast<uint32_t>(-1), static_cast<uint32_t>(-6), 0u, 0u})
            Put32(vari, (e += 4) - 4, v);
        variData = Chunk("VARI", vari);
        std::vector<uint8_t> func(4 + 12 + 4, 0);
        Put32(func, 0, 1);
        Put32(func, 4, nameFunction);
        Put32(func, 8, 2);
        Put32(func, 12, bytecode + 32);
        funcData = Chunk("FUNC", func);
        Put32(image, 4, static_cast<uint32_t>(image.size() - 8));
    }
    // Returns the file offset of the body, not a pointer: the resize may move the image's storage.
    // For the same reason UseImage has to follow the last chunk.
    uint32_t Chunk(const char* tag, const std::vector<uint8_t>& body) {
        size_t at = image.size();
        image.resize(at + 8 + body.size());
        std::copy_n(tag, 4, image.begin() + static_cast<std::ptrdiff_t>(at));
        Put32(image, at + 4, static_cast<uint32_t>(body.size()));
        std::copy(body.begin(), body.end(), image.begin() + static_cast<std::ptrdiff_t>(at + 8));
        return static_cast<uint32_t>(at + 8);
    }
    // The loaded image as the passes leave it (without running them: the
    // readers are called one by one below).
    void UseImage() {
        GameData_Forget();
        g_GameData.base = image.data();
        g_GameData.size = static_cast<uint32_t>(image.size());
    }
    // Each size comes from the header word four bytes before the body. The first reader that fails
    // stops the others, so the last error holds its reason. CodeLinking_FinishPatches is not
    // called, as chains this short are patched without it.
    bool ReadAll() {
        UseImage();
        const uint8_t* base = image.data();
        uint32_t codeData = bytecode - 8;
        return VARI_Load(base + variData, ReadLE32(base + variData - 4), base) &&
               Code_ReadCodeChunk(base + codeData, ReadLE32(base + codeData - 4), base) &&
               Code_LinkFunctions(base + funcData, ReadLE32(base + funcData - 4), base);
    }
    uint32_t Operand(uint32_t instruction) const { return ReadLE32(image.data() + bytecode + 8 * instruction + 4); }

    GeneralInfo saved;
    std::vector<uint8_t> image;
    uint32_t nameEntry = 0, nameScore = 0, nameArguments = 0, nameFunction = 0;
    uint32_t bytecode = 0, variData = 0, funcData = 0;
};

TEST_F(CodeChunksTest, LinksVariablesAndFunctionsIntoTheBytecode) {
    Function_Add("h12_linked_function", TestBuiltin, 1, 0);
    int32_t functionIndex = -1;
    // An unregistered name fails the load, so the function is added before ReadAll; the table
    // chooses the index, so the test asks for it.
    ASSERT_TRUE(Function_Find("h12_linked_function", &functionIndex));
    Build();
    ASSERT_TRUE(ReadAll()) << GameData_LastError();
    EXPECT_EQ(Operand(0), 100000u);
    EXPECT_EQ(Operand(1), 0xA0000000u | 100000u);
    EXPECT_EQ(Operand(2), 100000u);
    EXPECT_EQ(Operand(3), static_cast<uint32_t>(functionIndex));
    EXPECT_EQ(Operand(4), static_cast<uint32_t>(functionIndex));
    // This entry has slot -6 and no references. Its name is looked up as 10000000, not as 100000
    // plus the slot, which is how score gets its id.
    EXPECT_EQ(Variable_FindInstanceName("arguments"), 10000000);
    EXPECT_EQ(g_VariableCounts.globals, 1u);
    EXPECT_EQ(g_VariableCounts.instances, 1u);
    ASSERT_EQ(Code_EntryCount(), 1u);
    EXPECT_STREQ(Code_GetEntry(0)->name, "lwl_Script_scr_a");
    EXPECT_EQ(Code_GetEntry(0)->bytecodeOffset, bytecode);
    EXPECT_EQ(Code_GetEntry(0)->length, 40u);
}

TEST_F(CodeChunksTest, DamagedChunksFailTheLoadWithAReason) {
    Function_Add("h12_linked_function", TestBuiltin, 1, 0);
    const struct {
        const char* name;
        // In the entry at variData + 12, the slot is at +8, the reference count at +12 and the
        // first reference at +16. The code entry is at bytecode + 40, with its length at +4. The
        // limit of 8 references is the 68-byte CODE body divided by 8, rounded down. Slot
        // 2147483642 plus 100000 would exceed the largest int32_t.
        void (*damage)(CodeChunksTest&);
        const char* reason;
    } cases[] = {
        {"variable chain leaves the code", [](CodeChunksTest& t) { Put32(t.image, t.variData + 12 + 16, 4); },
         "outside the code"},
        {"variable chain too long", [](CodeChunksTest& t) { Put32(t.image, t.variData + 12 + 12, 1000); },
         "at most 8"},
        {"unknown function", [](CodeChunksTest& t) { Put32(t.image, t.funcData + 4, t.nameScore); },
         "unable to find function score"},
        {"function count beyond the chunk", [](CodeChunksTest& t) { Put32(t.image, t.funcData, 99); },
         "lists 99 functions"},
        {"name offset outside the file", [](CodeChunksTest& t) { Put32(t.image, t.funcData + 4, 0x7FFFFFF0u); },
         "bad name offset"},
        {"bytecode outside the chunk", [](CodeChunksTest& t) { Put32(t.image, t.bytecode + 40 + 4, 4000); },
         "outside the CODE chunk"},
        {"global count beyond the entries", [](CodeChunksTest& t) { Put32(t.image, t.variData, 0x40000000u); },
         "counts 1073741824 global"},
        {"slot past the last variable id", [](CodeChunksTest& t) { Put32(t.image, t.variData + 12 + 8, 0x7FFFFFFAu); },
         "slot 2147483642 is not a variable slot"},
        {"negative slot", [](CodeChunksTest& t) { Put32(t.image, t.variData + 12 + 8, static_cast<uint32_t>(-2)); },
         "slot -2 is not a variable slot"},
    };
    for (const auto& c : cases) {
        // Built anew for each case, because the damage and any chain already patched stay in the
        // bytes.
        Build();
        c.damage(*this);
        Error_ResetForRelaunch();
        EXPECT_FALSE(ReadAll()) << c.name;
        EXPECT_NE(std::string(GameData_LastError()).find(c.reason), std::string::npos)
            << c.name << ": " << GameData_LastError();
    }
}

TEST_F(CodeChunksTest, OldFormCodeIsTranslatedInstructionByInstruction) {
    g_GeneralInfo.newBytecode = false;
    // One old entry: a push with an 8-byte operand whose bytes look like
    // opcodes (they must stay), then an old comparison (20) and an old 16.
    std::vector<uint8_t> names = {'o', 'l', 'd', 0};
    image.assign(8, 0);
    std::copy_n("FORM", 4, image.begin());
    Chunk("NAME", names);
    std::vector<uint8_t> code(4 + 4 + 8 + 20, 0);
    Put32(code, 0, 1);
    const uint32_t codeData = static_cast<uint32_t>(image.size()) + 8;
    Put32(code, 4, codeData + 8);
    Put32(code, 8, 16);        // name at file offset 16
    Put32(code, 12, 20);       // bytecode length
    // Old opcode 1 with bit 30 and type 0 takes 12 bytes, so the next instruction is at 28. Read
    // as instructions, the operand words would turn into 0x15000400 and 0x15000100.
    Put32(code, 16, 0x41000000u);
    Put32(code, 20, 0x14000000u);
    Put32(code, 24, 0x11000000u);
    Put32(code, 28, 0x14001234u);
    Put32(code, 32, 0x10000000u);
    uint32_t data = Chunk("CODE", code);
    Put32(image, 4, static_cast<uint32_t>(image.size() - 8));
    UseImage();
    ASSERT_TRUE(Code_ReadCodeChunk(image.data() + data, static_cast<uint32_t>(code.size()), image.data()))
        << GameData_LastError();
    const uint8_t* b = image.data() + data + 16;
    EXPECT_EQ(ReadLE32(b), 0x45000000u);
    EXPECT_EQ(ReadLE32(b + 4), 0x14000000u);
    EXPECT_EQ(ReadLE32(b + 8), 0x11000000u);
    EXPECT_EQ(ReadLE32(b + 12), 0x15000434u);
    EXPECT_EQ(ReadLE32(b + 16), 0x14000000u);
}

// A file whose one variable has a chain of 40,000 references: left for the
// load's check, which walks it (or fails with the broken chain); a reset
// before the check drops it, the image untouched.
TEST_F(CodeChunksTest, ALongChainIsWalkedByTheLoadsCheck) {
    constexpr uint32_t kRefs = 40000;
    const struct {
        const char* name;
        bool broken, reset;
    } cases[] = {
        {"whole chain", false, false},
        {"broken chain", true, false},
        {"reset before the check", false, true},
    };
    for (const auto& c : cases) {
        image.assign(8, 0);
        std::copy_n("FORM", 4, image.begin());
        std::vector<uint8_t> names = {'s', 'c', 'o', 'r', 'e', 0, 0, 0};
        Chunk("NAME", names);
        std::vector<uint8_t> code(4 + 8 * kRefs, 0);
        for (uint32_t i = 0; i < kRefs; ++i) {
            Put32(code, 4 + 8 * i, 0x45050000u);
            Put32(code, 8 + 8 * i, i + 1 < kRefs ? 8 : 0);
        }
        // The broken chain jumps out of the code before its last reference.
        if (c.broken) Put32(code, 8 + 8 * (kRefs - 2), 0x00FFFFF0u);
        const uint32_t first = Chunk("CODE", code) + 4;
        std::vector<uint8_t> vari(12 + 20, 0);
        Put32(vari, 0, 1);
        Put32(vari, 4, 1);
        uint32_t e = 12;
        for (uint32_t v : {16u, static_cast<uint32_t>(-5), 0u, kRefs, first}) Put32(vari, (e += 4) - 4, v);
        variData = Chunk("VARI", vari);
        Put32(image, 4, static_cast<uint32_t>(image.size() - 8));
        UseImage();
        Error_ResetForRelaunch();
        ASSERT_TRUE(VARI_Load(image.data() + variData, static_cast<uint32_t>(vari.size()), image.data()))
            << c.name << ": " << GameData_LastError();
        // The operand still holds its distance: VARI_Load has only noted the chain. The image must
        // therefore stay in place until CodeLinking_FinishPatches walks it or CodeLinking_Reset
        // drops it.
        EXPECT_EQ(ReadLE32(image.data() + first + 4), 8u) << c.name << ": walked before the check";
        if (c.reset) CodeLinking_Reset();
        EXPECT_EQ(CodeLinking_FinishPatches(), !c.broken) << c.name;
        if (c.broken) {
            EXPECT_NE(std::string(GameData_LastError()).find("VARI entry score: reference 40000 of 40000"),
                      std::string::npos)
                << GameData_LastError();
        } else {
            const uint32_t last = c.reset ? 0u : 100000u, before = c.reset ? 8u : 100000u;
            for (uint32_t i = 0; i < kRefs; ++i)
                ASSERT_EQ(ReadLE32(image.data() + first + 8 * i + 4), i + 1 < kRefs ? before : last)
                    << c.name << ": reference " << i;
        }
        // A second walk would take the id 100000 for a distance: it would pass references 12500,
        // 25000 and 37500 and then leave the code. A broken chain is likewise given up after its
        // one failure.
        EXPECT_TRUE(CodeLinking_FinishPatches()) << c.name;  // walked once only
    }
}

}  // namespace
