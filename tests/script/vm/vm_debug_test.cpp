// Breakpoint patching, stepping, the refusal of malformed bytecode, and
// source lines of the line table.
#include <cstring>
#include <string>

#include "base/text_lines.h"
#include "script/vm/vm_test_support.h"

using namespace vm_test;

namespace {

int g_polls = 0;
double g_conditionValue = 0;
bool g_conditionFails = false;

void CountPoll() { ++g_polls; }
bool Yes() { return true; }
bool No() { return false; }
// The value is written even when the evaluation fails, so the failing case with 0.0 pauses because
// of the false result alone.
bool Condition(const uint8_t*, uint32_t, double* value) {
    *value = g_conditionValue;
    return !g_conditionFails;
}

uint32_t WordAt(const CCode* code, int32_t offset) { return code->m_pVM->WordAt(offset); }

}  // namespace

class VMDebugTest : public VMTest {
protected:
    void SetUp() override {
        VMTest::SetUp();
        g_polls = 0;
        g_conditionValue = 0;
        g_conditionFails = false;
        g_VMHost.debuggerConnected = Yes;
        g_VMHost.pollWhilePaused = CountPoll;
        g_VMHost.evaluateCondition = Condition;
        m_savedFormat = g_NewFormat;
    }
    void TearDown() override {
        g_NewFormat = m_savedFormat;
        g_VMStep = VMStepState{};
        VMTest::TearDown();
    }
    // 1 + 2, with the second push at byte 12.
    CCode* Sum() {
        Asm a;
        a.PushD(1).PushD(2).Op(VM_OP_ADD, VM_T_DOUBLE, VM_T_DOUBLE).Ret(VM_T_DOUBLE);
        CCode* code = Keep(a.Build());
        // A push of a double takes 12 bytes, one word and an 8-byte constant, which puts the add
        // at 24 and the Ret at 28. The code is verified here because breakpoints are written into
        // it before its first run.
        EXPECT_TRUE(VM_Verify(code->m_pVM, 0));
        return code;
    }
    uint8_t m_savedFormat = 0;
};

TEST_F(VMDebugTest, ABreakpointPausesRunsTheCoveredInstructionAndStaysInPlace) {
    CCode* code = Sum();
    uint8_t* at = code->m_pVM->m_pCode + 12;
    Debug_AddBreakpoint(at, 0, nullptr);
    Debug_ApplyPatches();
    EXPECT_EQ(WordAt(code, 12), VM_WORD_BREAKPOINT);
    // Both interpreter loops must handle the patched word. The sum of 3 shows that the covered
    // push of 2 still ran with its constant, and the single poll that it did not pause twice.
    for (bool debugLoop : {false, true}) {
        SCOPED_TRACE(debugLoop);
        g_polls = 0;
        g_VMHost.debuggerActive = debugLoop ? Yes : No;
        EXPECT_DOUBLE_EQ(Run(code).raw().val, 3.0);
        EXPECT_EQ(g_polls, 1);
        EXPECT_EQ(WordAt(code, 12), VM_WORD_BREAKPOINT);
    }
    Debug_RemovePatches();
    EXPECT_NE(WordAt(code, 12), VM_WORD_BREAKPOINT);
    Debug_RemoveBreakpoint(at);
    Debug_ApplyPatches();
    EXPECT_NE(WordAt(code, 12), VM_WORD_BREAKPOINT);
    EXPECT_EQ(TakeError(), "");
}

TEST_F(VMDebugTest, ConditionsDecideWhetherTheBreakpointPauses) {
    CCode* code = Sum();
    static const uint8_t kCondition[4] = {1, 2, 3, 4};
    Debug_AddBreakpoint(code->m_pVM->m_pCode + 12, sizeof kCondition, kCondition);
    Debug_ApplyPatches();
    g_NewFormat = 1;
    struct Case {
        double value;
        bool fails;
        int polls;
    };
    // A value pauses only above 0.5: exactly 0.5 runs on, 0.51 pauses. A condition that cannot be
    // evaluated pauses too, although its value is 0.
    for (const Case& c : {Case{0.5, false, 0}, Case{0.51, false, 1}, Case{0.0, true, 1}}) {
        SCOPED_TRACE(c.value);
        g_polls = 0;
        g_conditionValue = c.value;
        g_conditionFails = c.fails;
        EXPECT_DOUBLE_EQ(Run(code).raw().val, 3.0);
        EXPECT_EQ(g_polls, c.polls);
        EXPECT_EQ(WordAt(code, 12), VM_WORD_BREAKPOINT);
    }
    Debug_RemovePatches();
}

TEST_F(VMDebugTest, TheTableIgnoresDuplicatesTheLastEntryAndAddressesOutsideCode) {
    Asm a;
    // PushI keeps its number inside the instruction word, so base + 4 * k is the start of
    // instruction k and the loop below offers distinct valid addresses.
    for (int32_t k = 0; k < 300; ++k) a.PushI(1);
    CCode* code = Keep(a.Build());
    ASSERT_TRUE(VM_Verify(code->m_pVM, 0));
    uint8_t* base = code->m_pVM->m_pCode;
    Debug_AddBreakpoint(base, 0, nullptr);
    Debug_AddBreakpoint(base, 0, nullptr);
    for (int32_t k = 1; k < 300; ++k) Debug_AddBreakpoint(base + 4 * k, 0, nullptr);
    int32_t used = 0;
    for (const VMBreakpoint& b : g_Breakpoints) used += (b.m_address != VM_BREAKPOINT_FREE && b.m_address != 0) ? 1 : 0;
    // 300 distinct addresses and one repeat were offered; once 255 entries are used, further
    // addresses are dropped.
    EXPECT_EQ(used, 255);
    Debug_ResetBreakpoints();
    // Inside an operand, past the end, or in no buffer: nothing is written.
    CCode* sum = Sum();
    uint8_t stray[8] = {};
    // In order: the constant of the first push, the middle of its instruction word, the first byte
    // after the code, and a local buffer that belongs to no code.
    for (uint8_t* p : {sum->m_pVM->m_pCode + 4, sum->m_pVM->m_pCode + 2, sum->m_pVM->m_pCode + sum->m_pVM->m_size, stray}) {
        Debug_AddBreakpoint(p, 0, nullptr);
    }
    Debug_ApplyPatches();
    EXPECT_EQ(std::memcmp(stray, "\0\0\0\0\0\0\0\0", 8), 0);
    EXPECT_DOUBLE_EQ(Run(sum).raw().val, 3.0);
    Debug_RemoveBreakpoint(stray);  // no entry: nothing happens
}

TEST_F(VMDebugTest, ABreakRequestPausesTheDebugLoopBeforeTheNextInstruction) {
    CCode* code = Sum();
    g_VMHost.debuggerActive = Yes;
    g_VMStep.m_breakRequest = true;
    EXPECT_DOUBLE_EQ(Run(code).raw().val, 3.0);
    EXPECT_EQ(g_polls, 1);
    EXPECT_FALSE(g_VMStep.m_breakRequest);
    EXPECT_EQ(g_VMStep.m_mode, -1);
}

TEST_F(VMTest, MalformedBytecodeIsRefusedBeforeAnythingRuns) {
    const int32_t record = TestBuiltin("vm_test_record_self", RecordSelf, 0);
    struct Case {
        const char* what;
        std::vector<uint32_t> words;
        int32_t start;
        const char* reason;
    };
    // Every case opens with a valid call of the recording built-in, so an empty visit list proves
    // that the refusal came before the first instruction ran.
    const uint32_t call = Word(VM_OP_CALL, VM_T_INT32) | VM_WORD_HAS_OPERAND;
    const uint32_t pushDouble = Word(VM_OP_PUSH, VM_T_DOUBLE) | VM_WORD_HAS_OPERAND;
    // Branch offsets count words from the branch itself, in 23 bits. 0x7FFFFF is -1: from the
    // branch at word 2 it lands on word 1, the operand of the call. An offset of 5 leads to word 7
    // of a three-word buffer.
    const Case cases[] = {
        {"operand past the end", {call, static_cast<uint32_t>(record), pushDouble, 0}, 0, "runs past the end"},
        {"branch into an operand", {call, static_cast<uint32_t>(record), Word(VM_OP_B) | 0x7FFFFF}, 0, "no instruction"},
        {"branch before the code", {call, static_cast<uint32_t>(record), Word(VM_OP_B) | (0x7FFFFF & static_cast<uint32_t>(-100))}, 0, "no instruction"},
        {"branch past the end", {call, static_cast<uint32_t>(record), Word(VM_OP_BT) | 5}, 0, "no instruction"},
        {"with into an operand", {call, static_cast<uint32_t>(record), Word(VM_OP_PUSHENV) | 0x7FFFFF}, 0, "no instruction"},
        {"string outside the table", {call, static_cast<uint32_t>(record), Word(VM_OP_PUSH, VM_T_STRING) | VM_WORD_HAS_OPERAND, 8}, 0, "string 8"},
        {"missing constant", {call, static_cast<uint32_t>(record), Word(VM_OP_PUSH, VM_T_DOUBLE)}, 0, "lacks its constant"},
        {"unknown built-in", {call, static_cast<uint32_t>(record), call, 99999}, 0, "does not exist"},
        {"wrong argument count", {call, static_cast<uint32_t>(record), call | 2, static_cast<uint32_t>(record)}, 0, "arguments"},
        {"negative argument count", {call, static_cast<uint32_t>(record), (Word(VM_OP_CALL, VM_T_INT32, 0, 0xFFFF)) | VM_WORD_HAS_OPERAND, 100000}, 0, "passes -1"},
        {"local slot below the locals", {call, static_cast<uint32_t>(record), Word(VM_OP_PUSHLOCAL, VM_T_VARIABLE) | VM_WORD_HAS_OPERAND, 5}, 0, "slot"},
        {"local push without operand", {call, static_cast<uint32_t>(record), Word(VM_OP_PUSHLOCAL, VM_T_VARIABLE)}, 0, "4-byte operand"},
        {"start inside an operand", {call, static_cast<uint32_t>(record)}, 4, "starts at byte 4"},
        {"start past the end", {call, static_cast<uint32_t>(record)}, 12, "starts at byte 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Asm a;
        for (uint32_t w : c.words) a.Raw(w);
        CCode* code = Keep(a.Build());
        code->m_startOffset = c.start;
        Visits().clear();
        Run(code);
        EXPECT_TRUE(ErrorHas("bytecode refused"));
        EXPECT_TRUE(Visits().empty());
        EXPECT_NE(code->m_pVM->m_refusal.find(c.reason), std::string::npos) << code->m_pVM->m_refusal;
    }
    // A size that is no whole number of words.
    auto* odd = new VMBuffer(new uint8_t[6](), 6, true);
    EXPECT_FALSE(VM_Verify(odd, 0));
    delete odd;
}

TEST_F(VMTest, RuntimeErrorsNameTheSourceLineOfTheRunningCode) {
    Asm a;
    a.PushD(1).PushS(kAb).Op(VM_OP_SUB, VM_T_STRING, VM_T_DOUBLE).Exit();
    CCode* code = Keep(a.Build("gml_Script_scr_sub"));
    static int32_t pairs[] = {0, 0, 12, 6};
    code->m_pLineTable = new VMBuffer(reinterpret_cast<uint8_t*>(pairs), sizeof pairs, false);
    code->m_pSource = "x = 1\ny = 1 - \"ab\"\n";
    Run(code);
    EXPECT_TRUE(ErrorHas(" at gml_Script_scr_sub (line 2) - y = 1 - \"ab\"\n"));
}

TEST(VMSourceLines, LinesCountFromTheStartOrTheLastMarker) {
    const char* text = "a\nbb\nccc\n#line scr_thing 40\nx\ny";
    int32_t pairs[] = {0, 0, 8, 3, 16, 6, 24, 29, 32, 31};
    VMBuffer table(reinterpret_cast<uint8_t*>(pairs), sizeof pairs, false);
    // An offset gets the last entry that starts at or before it: 9 falls between 8 and 16 and gets
    // the entry for 8. Before the first entry there is none, hence null.
    EXPECT_EQ(VM_FindLineEntry(&table, -1), nullptr);
    EXPECT_EQ(VM_FindLineEntry(&table, 9), pairs + 2);
    EXPECT_EQ(VM_FindLineEntry(&table, 100), pairs + 8);
    EXPECT_EQ(VM_FindSourceLine(nullptr, text, nullptr), -1);
    EXPECT_EQ(VM_FindSourceLine(pairs, text, nullptr), 1);
    EXPECT_EQ(VM_FindSourceLine(pairs + 2, text, nullptr), 2);
    EXPECT_EQ(VM_FindSourceLine(pairs + 4, text, nullptr), 3);
    char* name = nullptr;
    // The marker gives its number, 40, to the line after it. Position 29 ends that line, and 31 is
    // one line break later, which makes 41. The caller owns the returned name and releases it with
    // std::free.
    EXPECT_EQ(VM_FindSourceLine(pairs + 6, text, &name), 40);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "scr_thing");
    std::free(name);
    EXPECT_EQ(VM_FindSourceLine(pairs + 8, text, nullptr), 41);
    EXPECT_STREQ(VM_SourceLineText(nullptr, text), "<unknown source line>");
    EXPECT_STREQ(VM_SourceLineText(pairs + 4, text), "ccc");
    const std::string longLine(400, 'q');
    const int32_t at[2] = {0, 10};
    EXPECT_EQ(std::strlen(VM_SourceLineText(at, longLine.c_str())), 255u);
}

TEST_F(VMDebugTest, StepModeZeroBreaksAtTheNextSourceLine) {
    CCode* code = Sum();
    static int32_t pairs[] = {0, 0, 12, 4};
    code->m_pLineTable = new VMBuffer(reinterpret_cast<uint8_t*>(pairs), sizeof pairs, false);
    code->m_pSource = "a=1\nb=2\n";
    g_VMHost.debuggerActive = Yes;
    // Remembered: line 1 of this text, so the first pause comes at line 2.
    g_VMStep.m_mode = 0;
    g_VMStep.m_line = 1;
    g_VMStep.m_pSource = code->m_pSource;
    EXPECT_DOUBLE_EQ(Run(code).raw().val, 3.0);
    EXPECT_EQ(g_polls, 1);
    EXPECT_EQ(g_VMStep.m_mode, -1);
}
