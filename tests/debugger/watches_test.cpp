// Watches and breakpoint conditions: IDE-compiled bytecode with its name
// tables resolved, run in a frame of its own; and the UDP ping.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/text_lines.h"
#include "debugger/debug_test_support.h"
#include "net/debug_commands.h"
#include "net/debug_link.h"
#include "net/network_slots.h"
#include "script/vm/vm_test_support.h"

namespace watches_test {

namespace {

using namespace debug_test;

// Assembles the code only to copy out its bytes. The copy stays valid after the code object is
// freed at the end of the function.
std::string CodeOf(vm_test::Asm& a) {
    std::unique_ptr<CCode> code(a.Build("expression"));
    return std::string(reinterpret_cast<const char*>(code->m_pVM->m_pCode), static_cast<size_t>(code->m_pVM->m_size));
}

// One compiled expression: name, code, variable, function and string tables, end marks.
std::string Expression(const std::string& code, const std::string& variables = U32(0),
                       const std::string& functions = U32(0), const std::string& strings = U32(0),
                       const std::string& marks = U32(0)) {
    // The code is preceded by its size in bytes. Each table left at its default is a count of 0.
    return Str("expr") + U32(static_cast<uint32_t>(code.size())) + code + variables + functions + strings + marks;
}

// A watch that cannot be evaluated still gets an answer in its place, an ordinary text value, so
// the other watches in the reply are unaffected.
const std::string kUnable = U32(VALUE_STRING) + Str("Unable to evaluate");

// Counts the calls of the paused-poll hook, which is how the tests see whether a breakpoint
// stopped the game.
int g_polls = 0;

class DebugWatchTest : public VMTest {
protected:
    void SetUp() override {
        VMTest::SetUp();
        m_savedFormat = g_NewFormat;
        g_NewFormat = 1;
        Variable_InitTables(4, 4);
        Variable_AddName("score", VARIABLE_KIND_GLOBAL, 0);
        g_pGlobalVariables->m_slots[0] = RValue_MakeReal(2.5);
        m_seven = vm_test::TestBuiltin("vm_test_seven", vm_test::Seven, 0);
        g_polls = 0;
        // The VM sees a connected debugger without a real link. The poll hook only counts, and
        // breakpoint conditions run through the evaluator that the link itself provides.
        g_VMHost.debuggerConnected = [] { return true; };
        g_VMHost.pollWhilePaused = [] { ++g_polls; };
        g_VMHost.evaluateCondition = Debug_EvaluateExpressions;
    }
    void TearDown() override {
        Debug_ClearBreakpoints();
        // Unlinks the codes that a test put into the global list before the base teardown runs.
        // Walking by the address of each link removes the first entry the same way as a later one.
        for (CCode* c : m_listed)
            for (CCode** p = &g_pCodeList; *p != nullptr; p = &(*p)->m_pNext)
                if (*p == c) {
                    *p = c->m_pNext;
                    break;
                }
        g_NewFormat = m_savedFormat;
        VMTest::TearDown();
    }
    int32_t m_seven = -1;
    std::vector<CCode*> m_listed;
    uint8_t m_savedFormat = 0;
};

TEST_F(DebugWatchTest, WatchesReadValuesThroughTheirNameTables) {
    vm_test::Asm global, call, text, bad, outside;
    global.PushGlobal(0).Ret(VM_T_VARIABLE);
    call.Call(0, 0).Ret(VM_T_VARIABLE);
    // The operand 0 picks the first text of the expression's own table, "hello", and not an entry
    // of the game's strings.
    text.Raw(vm_test::Word(VM_OP_PUSH, 7), 0).Ret(VM_T_STRING);
    bad.Call(0, 0).Ret(VM_T_VARIABLE);
    outside.PushGlobal(0).Ret(VM_T_VARIABLE);
    const std::string globalCode = CodeOf(global);
    struct Case {
        const char* what;
        std::string expression;
        std::string value;
    };
    // The last word of a variable or function entry is the byte offset of the instruction to
    // resolve. Offset 0 is the first instruction, while 400 lies beyond these few bytes of code
    // and must be refused.
    const Case cases[] = {
        {"a global by name", Expression(globalCode, U32(1) + Str("score") + U32(1) + U32(-5) + U32(0)), Real(2.5)},
        {"a built-in function by name", Expression(CodeOf(call), U32(0), U32(1) + Str("vm_test_seven") + U32(1) + U32(0)),
         Real(7)},
        {"a text of the expression's own table",
         Expression(CodeOf(text), U32(0), U32(0), U32(1) + Str("hello")), U32(VALUE_STRING) + Str("hello")},
        {"an unknown function: the run fails",
         Expression(CodeOf(bad), U32(0), U32(1) + Str("no_such_function") + U32(1) + U32(0)), kUnable},
        {"a reference outside the code",
         Expression(CodeOf(outside), U32(1) + Str("score") + U32(1) + U32(-5) + U32(400)), kUnable},
    };
    std::string request = U32(static_cast<uint32_t>(std::size(cases)));
    // The reply also opens with the number of watches, so it starts as a copy of the request.
    std::string expected = request;
    uint32_t id = 10;
    for (const Case& c : cases) {
        // The ids run from 10 to 14 and differ from the positions 0 to 4, so an answer sent under
        // its position would be caught.
        request += U32(id) + c.expression;
        expected += U32(id) + c.value;
        ++id;
    }
    const std::string reply = Handle(Request(10, request));
    ASSERT_GE(reply.size(), 12u);
    EXPECT_EQ(Hex(reply.substr(12)), Hex(expected));
    // Two of the five runs failed on purpose. They must leave no current frame, no error and no
    // quiet mode behind for the game's own scripts.
    EXPECT_EQ(g_pCurrentExec, nullptr);
    EXPECT_FALSE(g_Error.flag);
    EXPECT_FALSE(g_Error.quietMode);
    // Tables that run past the packet: no reply.
    EXPECT_EQ(Handle(Request(10, U32(1) + U32(1) + Str("w") + U32(64) + "abcd")), "");
    // The variable table claims nine entries, but only three more words follow in the packet.
    EXPECT_EQ(Handle(Request(10, U32(1) + U32(1) + Expression(globalCode, U32(9)))), "");
}

TEST_F(DebugWatchTest, ABreakpointConditionStopsTheGameOnlyAboveOneHalfOrOnAnError) {
    vm_test::Asm sum;
    sum.PushD(1).PushD(2).Op(VM_OP_ADD, VM_T_DOUBLE, VM_T_DOUBLE).Ret(VM_T_DOUBLE);
    CCode* code = Keep(sum.Build("gml_Script_sum"));
    ASSERT_TRUE(VM_Verify(code->m_pVM, 0));
    // The code is given an index and entered in the global list so that a breakpoint address can
    // be matched to it. The teardown takes it out again.
    code->m_index = 0;
    code->m_pNext = g_pCodeList;
    g_pCodeList = code;
    m_listed.push_back(code);
    // The first push takes 12 bytes, so this is the address of the second push.
    const uint64_t at = Debug_CodeHandle(code->m_pVM) + 12;
    auto condition = [](double value) {
        vm_test::Asm a;
        a.PushD(value).Ret(VM_T_DOUBLE);
        return Expression(CodeOf(a));
    };
    vm_test::Asm failing;
    failing.Call(0, 0).Ret(VM_T_VARIABLE);
    // 0.5 itself does not stop the game, 0.51 does, and a condition that fails to run stops it
    // too.
    const std::pair<std::string, int> cases[] = {
        {condition(0.5), 0},
        {condition(0.51), 1},
        {Expression(CodeOf(failing), U32(0), U32(1) + Str("no_such_function") + U32(1) + U32(0)), 1},
    };
    for (const auto& c : cases) {
        g_polls = 0;
        // One breakpoint: its address, a 1 to set it, the length of the condition and the
        // condition itself.
        Handle(Request(9, U32(1) + U64(at) + U32(1) + U32(static_cast<uint32_t>(c.first.size())) + c.first));
        Debug_ApplyPatches();
        // The sum still comes to 1 + 2 = 3 with the breakpoint in place, so the replaced
        // instruction is carried out as well.
        EXPECT_DOUBLE_EQ(Run(code).raw().val, 3.0);
        Debug_RemovePatches();
        EXPECT_EQ(g_polls, c.second);
        // The same request with 0 in place of the 1 removes the breakpoint. Without this, the next
        // case would keep the old condition.
        Handle(Request(9, U32(1) + U64(at) + U32(0) + U32(0)));
    }
    // A second breakpoint at the same address keeps the first condition.
    Handle(Request(9, U32(1) + U64(at) + U32(1) + U32(static_cast<uint32_t>(condition(0.5).size())) + condition(0.5)));
    // A condition of 1 would stop the game and 0.5 does not, so zero polls below prove that the
    // first one stayed.
    Handle(Request(9, U32(1) + U64(at) + U32(1) + U32(static_cast<uint32_t>(condition(1).size())) + condition(1)));
    g_polls = 0;
    Debug_ApplyPatches();
    Run(code);
    Debug_RemovePatches();
    EXPECT_EQ(g_polls, 0);
}

TEST(DebugPing, AnnouncesTheLinkToALoopbackIdeOnlyEveryHalfSecond) {
    EXPECT_FALSE(DebugLink_SetPingTarget("10.1.2.3", 7000));
    EXPECT_FALSE(DebugLink_SetPingTarget("localhost.example", 7000));
    const int ide = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port was left at 0, so the system picks a free one, which getsockname reads back.
    ASSERT_EQ(bind(ide, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t len = sizeof a;
    getsockname(ide, reinterpret_cast<sockaddr*>(&a), &len);
    const uint32_t port = ntohs(a.sin_port);
    Network_Init();
    ASSERT_TRUE(DebugLink_SetPingTarget("127.0.0.1", port));
    DebuggerCreateIPSocket();
    ASSERT_TRUE(Debug_PingActive());
    PingIP();
    PingIP();  // within half a second of the first: nothing
    // A marker sent after both calls arrives right behind the one ping.
    const int marker = socket(AF_INET, SOCK_DGRAM, 0);
    // Both senders use loopback to the same socket, so a second ping would sit in the queue ahead
    // of this marker and show up as the second datagram.
    sendto(marker, "mark", 4, 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
    std::string got[2];
    for (std::string& g : got) {
        pollfd p{ide, POLLIN, 0};
        // Waits up to three seconds for each datagram, so a ping that never comes fails the test
        // instead of blocking it in recv.
        ASSERT_EQ(poll(&p, 1, 3000), 1);
        char buf[64];
        const ssize_t n = recv(ide, buf, sizeof buf, 0);
        g.assign(buf, n > 0 ? static_cast<size_t>(n) : 0);
    }
    // Three words and then the eight characters of the text, without a NUL.
    EXPECT_EQ(Hex(got[0]), Hex(U32(0xDEADC0DE) + U32(12) + U32(8) + "LWS:Ping"));
    EXPECT_EQ(got[1], "mark");
    DebuggerDestroyIPSocket();
    EXPECT_FALSE(Debug_PingActive());
    // Clears the target so that later tests in this process send no pings.
    DebugLink_SetPingTarget(nullptr, 0);
    close(marker);
    close(ide);
    Network_Shutdown();
}

}  // namespace

}  // namespace watches_test
