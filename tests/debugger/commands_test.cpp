// Request dispatch without a socket: exact replies, hostile packets refused,
// breakpoints by code handle stopping interpreted bytecode, the game
// structure of a small set of code objects and scripts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>

#include "debugger/debug_test_support.h"
#include "base/text_lines.h"
#include "gamedata/scripts.h"
#include "net/debug_commands.h"
#include "net/debug_hooks.h"
#include "script/vm/vm_test_support.h"

namespace {

using namespace debug_test;

// Exercises the debugger's request dispatcher in process: a packet goes in as bytes, and the reply
// is compared byte for byte or field by field. The first tests cover replies, refused packets and
// absent handles, and need no running script. The breakpoint tests build small bytecode objects,
// put them on the global code list and name positions in them by a handle plus a byte offset. One
// of them repeats the stop over a loopback connection, with the IDE side on its own thread. The
// breakpoint table, code list, host hooks and frame format are process-wide, so what a test
// changes is put back before the next one.
TEST(DebugCommands, RepliesAreByteExact) {
    struct Case {
        const char* what;
        std::string request;
        std::string reply;
    };
    // A reply starts with the magic, its total size and the command. "alive" is therefore 16
    // bytes: a 12-byte header and one word. The debug information reply is the exception, since
    // its third word is 0 and not 21. An empty string stands for no reply.
    const Case cases[] = {
        {"alive", Request(15), U32(kDebugMagic) + U32(16) + U32(15) + U32(0xFFFFFFFF)},
        {"debug information without a side file", Request(21), U32(kDebugMagic) + U32(12) + U32(0)},
        {"empty batch", Request(19, U32(0)), U32(kDebugMagic) + U32(16) + U32(19) + U32(0)},
        {"unknown command 5", Request(5), ""},
        {"command above 21", Request(22), ""},
        {"pause has no reply", Request(3), ""},
        {"resume has no reply", Request(4), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Hex(Handle(c.request)), Hex(c.reply)) << c.what;
    // The table really pauses and resumes through the dispatcher, so the flag is cleared in case a
    // row left it set.
    g_DebugLinkHooks.setPaused(false);
}

TEST(DebugCommands, HostilePacketsAreRefused) {
    // The length word says 16 while 20 bytes arrive.
    std::string longer = Request(15);
    longer += "xxxx";  // four bytes beyond what the length word says
    std::string shortLength = Request(15);
    // Offset 8 is the low byte of the length word, after the magic and the tag. 12 is less than
    // the 16-byte request header.
    shortLength[8] = 12;  // a length below the header
    std::string wrongTag = Request(15);
    wrongTag[4] = 45;
    // Counts and lengths come from the peer and must be checked against the bytes present before
    // they are used. The instances count 0x40000000 is chosen for its size: at four bytes an id it
    // makes 2^32, which a 32-bit product would turn into 0. The last row shows that one malformed
    // sub-command leaves the whole batch without a reply.
    const std::pair<const char*, std::string> cases[] = {
        {"length word above the bytes", longer},
        {"length word below the header", shortLength},
        {"wrong tag", wrongTag},
        {"truncated header", Request(15).substr(0, 12)},
        {"batch count past the packet", Request(19, U32(1000))},
        {"batch sub-command without its fields", Request(19, U32(1) + U32(1))},
        {"instances count past the packet", Request(7, U32(0x40000000))},
        {"object members count past the packet", Request(8, U32(3) + U64(1))},
        {"arrays count past the packet", Request(12, U32(2) + U64(1) + U32(0))},
        {"frame data without its fields", Request(1, U32(1))},
        {"step without its mode", Request(6)},
        {"watches count past the packet", Request(10, U32(2) + U32(1))},
        {"watch code longer than the packet", Request(10, U32(1) + U32(1) + Str("w") + U32(1000) + "xx")},
        {"data structures count past the packet", Request(13, U32(5) + U32(0) + U32(0) + U32(0))},
        {"buffer pages count past the packet", Request(16, U32(3) + U32(0) + U32(0))},
        {"set value without its value", Request(17, U32(0) + U32(0) + U32(0) + U32(0) + U32(0))},
        {"images count past the packet", Request(18, U32(9) + U32(1) + U32(1))},
        {"runtime state without its flags", Request(11)},
        {"batch holding a short watch request", Request(19, U32(1) + U32(10) + U32(1))},
    };
    for (const auto& c : cases) EXPECT_EQ(Handle(c.second), "") << c.first;
}

// A well-formed request for something that does not exist still gets a reply, unlike a malformed
// packet. The handle or id is echoed so the IDE can match the answer, and zero counts follow.
TEST(DebugCommands, UnknownObjectAndArrayHandlesAnswerTheAbsentForms) {
    const std::string members = Handle(Request(8, U32(1) + U64(0x1234567890ull)));
    EXPECT_EQ(members, U32(kDebugMagic) + U32(28) + U32(8) + U32(1) + U64(0x1234567890ull) + U32(0));
    // The size 36 is the 12-byte header, the count, the 8-byte handle and three words: row total,
    // first row and rows sent. The requested first row -1 comes back as 0.
    const std::string arrays = Handle(Request(12, U32(1) + U64(99) + U32(static_cast<uint32_t>(-1))));
    EXPECT_EQ(arrays, U32(kDebugMagic) + U32(36) + U32(12) + U32(1) + U64(99) + U32(0) + U32(0) + U32(0));
    const std::string instances = Handle(Request(7, U32(1) + U32(100001)));
    EXPECT_EQ(instances, U32(kDebugMagic) + U32(24) + U32(7) + U32(1) + U32(100001) + U32(0));
}

int g_polls = 0;
// Only counts and does not resume anything. The tests expect one call for a stop, with the code
// running on once the hook returns.
void CountPoll() { ++g_polls; }
bool Connected() { return true; }

class DebugBreakpointTest : public VMTest {
protected:
    void SetUp() override {
        VMTest::SetUp();
        g_polls = 0;
        g_VMHost.debuggerConnected = Connected;
        g_VMHost.pollWhilePaused = CountPoll;
        // The format flag is global and changes the layout of frame data, so the previous value is
        // kept for TearDown.
        m_savedFormat = g_NewFormat;
        g_NewFormat = 1;
    }
    void TearDown() override {
        // Breakpoint entries refer to words inside the bytecode, so they are dropped while the
        // code objects are still listed.
        Debug_ClearBreakpoints();
        for (CCode* c : m_listed) Unlist(c);
        g_NewFormat = m_savedFormat;
        // Clears pause and step state, which would otherwise carry over into the next test's code.
        g_VMStep = VMStepState{};
        VMTest::TearDown();
    }
    // 1 + 2, listed among the game's code objects; the second push at byte 12.
    CCode* Sum(const char* name) {
        vm_test::Asm a;
        // A push is a 4-byte instruction word followed by an 8-byte double: the first occupies
        // bytes 0 to 11, which puts the second at 12.
        a.PushD(1).PushD(2).Op(VM_OP_ADD, VM_T_DOUBLE, VM_T_DOUBLE).Ret(VM_T_DOUBLE);
        CCode* code = Keep(a.Build(name));
        EXPECT_TRUE(VM_Verify(code->m_pVM, 0));
        // Indices follow creation order, 0 then 1, but the list grows at its head, so the newest
        // object is found first.
        code->m_index = static_cast<int32_t>(m_listed.size());
        code->m_pNext = g_pCodeList;
        g_pCodeList = code;
        m_listed.push_back(code);
        return code;
    }
    // Walks the links themselves and not the nodes, so removing the head needs no special case. A
    // code object that is no longer listed is left alone, which lets a test unlist one before
    // TearDown does it again.
    static void Unlist(CCode* code) {
        for (CCode** p = &g_pCodeList; *p != nullptr; p = &(*p)->m_pNext)
            if (*p == code) {
                *p = code->m_pNext;
                return;
            }
    }
    // One breakpoint entry: `set` is 1 to place it and 0 to remove it.
    static std::string SetBreakpoint(uint64_t address, uint32_t set) {
        return Request(9, U32(1) + U64(address) + U32(set) + U32(0));
    }
    std::vector<CCode*> m_listed;
    uint8_t m_savedFormat = 0;
};

TEST_F(DebugBreakpointTest, ABreakpointByCodeHandleStopsInterpretedBytecode) {
    CCode* code = Sum("gml_Script_sum");
    // The low 32 bits of a handle are zero, so adding a byte offset gives the address of an
    // instruction without disturbing the id in the high word.
    const uint64_t handle = Debug_CodeHandle(code->m_pVM);
    EXPECT_EQ(handle & 0xFFFFFFFFu, 0u);  // a table id, not an address
    EXPECT_EQ(Handle(SetBreakpoint(handle + 12, 1)), "");
    // The request comes first, then the patches, then the run. For the removal below, the patches
    // are taken out before the table changes and applied again afterwards.
    Debug_ApplyPatches();
    // 3.0 shows that the push under the breakpoint was still executed after the stop; losing it
    // would spoil the sum.
    EXPECT_DOUBLE_EQ(Run(code).raw().val, 3.0);
    EXPECT_EQ(g_polls, 1);
    // Removing it lets the code run through.
    Debug_RemovePatches();
    Handle(SetBreakpoint(handle + 12, 0));
    Debug_ApplyPatches();
    EXPECT_DOUBLE_EQ(Run(code).raw().val, 3.0);
    EXPECT_EQ(g_polls, 1);
    Debug_RemovePatches();
}

TEST_F(DebugBreakpointTest, AddressesOutsideKnownInstructionStartsAreRefused) {
    CCode* code = Sum("gml_Script_sum");
    const uint64_t handle = Debug_CodeHandle(code->m_pVM);
    // The offsets are measured against the layout of Sum: 4 falls in the first push's double, 13
    // is one byte past the second push, and m_size is the first byte after the code. Adding 50 to
    // the high word keeps a valid offset but names an id that was not issued.
    const std::pair<const char*, uint64_t> cases[] = {
        {"misaligned", handle + 13},
        {"inside an operand", handle + 4},
        {"past the end", handle + static_cast<uint64_t>(code->m_pVM->m_size)},
        {"unknown handle", handle + (uint64_t{50} << 32) + 12},
        {"a raw address", reinterpret_cast<uintptr_t>(code->m_pVM->m_pCode) + 12},
        {"handle 0", 12},
    };
    for (const auto& c : cases) {
        Handle(SetBreakpoint(c.second, 1));
        // The whole table is searched, because an accepted address could have gone into any slot.
        for (const VMBreakpoint& b : g_Breakpoints) EXPECT_EQ(b.m_address, VM_BREAKPOINT_FREE) << c.first;
        EXPECT_EQ(Debug_ResolveCodeAddress(c.second), nullptr) << c.first;
    }
    // A code object that is gone takes its handle with it.
    Unlist(code);
    EXPECT_EQ(Debug_ResolveCodeAddress(handle + 12), nullptr);
}

TEST_F(DebugBreakpointTest, TheGameStructureListsCodeScriptsAndNamesUnderTheirTags) {
    CCode* one = Sum("gml_Script_one");
    Sum("gml_Object_obj_Create_0");
    Script_Define(0, "one", nullptr)->m_pCode = nullptr;
    // The script has no code pointer, only an index, so the handles expected further down must be
    // found by looking up that index among the listed code.
    Script_Get(0)->m_codeIndex = one->m_index;
    const std::string r = Handle(Request(2));
    ASSERT_GE(r.size(), 24u);
    EXPECT_EQ(ReadU32(r, 0), kDebugMagic);
    EXPECT_EQ(ReadU32(r, 4), r.size());
    EXPECT_EQ(ReadU32(r, 8), 2u);
    EXPECT_EQ(ReadU32(r, 12), 0x5645525Fu);
    EXPECT_EQ(ReadU32(r, 16), 9u);
    EXPECT_EQ(ReadU32(r, 20), 1u);
    EXPECT_EQ(ReadU32(r, 24), 0x434F4445u);
    // Counted from the live list and not assumed to be 2, so code listed by other set-up does not
    // matter.
    uint32_t codes = 0;
    for (CCode* c = g_pCodeList; c != nullptr; c = c->m_pNext) ++codes;
    EXPECT_EQ(ReadU32(r, 28), codes);
    // The first record is the newest code object: index, name, bytecode.
    EXPECT_EQ(ReadU32(r, 32), 1u);
    const std::string name = "gml_Object_obj_Create_0";
    EXPECT_EQ(ReadU32(r, 36), name.size() + 1);
    EXPECT_EQ(r.substr(40, name.size()), name);
    for (uint32_t tag : {0x4F424A5Fu, 0x53435254u, 0x46554E43u, 0x43434F44u, 0x544D4C4Eu})
        EXPECT_NE(r.find(U32(tag)), std::string::npos) << std::hex << tag;
    // The script entry: code index, code handle, entry handle, name.
    const size_t scripts = r.find(U32(0x53435254u));
    ASSERT_NE(scripts, std::string::npos);
    const uint64_t handle = Debug_CodeHandle(one->m_pVM);
    // These 24 bytes after the tag are one script, code index 0 and the same 8-byte handle twice,
    // as code and as entry.
    EXPECT_EQ(r.substr(scripts + 4, 4 + 4 + 16), U32(1) + U32(0) + U64(handle) + U64(handle));
    Script_FreeAll();
}

TEST_F(DebugBreakpointTest, OverTheLinkABreakpointHoldsTheStepUntilTheIdeResumes) {
    CCode* code = Sum("gml_Script_sum");
    const uint64_t handle = Debug_CodeHandle(code->m_pVM);
    DebugLink_SetTokenForTest(kToken);
    ASSERT_TRUE(DebugLink_Enable(40000 + static_cast<uint32_t>(getpid() % 20000), false));
    // The real link functions replace the stubs from SetUp, so a stop now lasts until the peer
    // resumes it.
    g_VMHost.debuggerConnected = Debug_IsConnected;
    g_VMHost.pollWhilePaused = [] { Debug_PollWhilePaused(); };
    // Written on the peer's thread and read on the serving thread, hence atomic. `ran` and
    // `result` are touched by the serving thread alone until RunPeer returns.
    std::atomic<bool> set{false};
    std::atomic<int> pausedSeen{0};
    double result = 0;
    bool ran = false;
    const bool finished = RunPeer(
        [&] {
            Peer p;
            if (!p.Connect(DebugLink_Port()) || !p.Login(kToken)) return;
            p.Write(SetBreakpoint(handle + 12, 1));
            // Setting a breakpoint has no reply. Requests on one connection are handled in order,
            // so the answer to this one proves the breakpoint was taken before the code may run.
            p.Write(Request(15));
            p.Reply();
            set = true;
            // Wait until the game reports itself paused at the breakpoint.
            for (int i = 0; i < 500 && pausedSeen == 0; ++i) {
                // Word 12 of a frame reply is the paused flag. The loop gives up after 500 tries,
                // so a missed stop fails the test and does not hang it.
                p.Write(Request(1, U32(0) + U32(0)));
                const std::string frame = p.Reply();
                if (frame.size() >= 16 && ReadU32(frame, 12) == 1) pausedSeen = 1;
            }
            p.Write(Request(4));
            // Waiting for this answer ensures the resume was handled while still connected; a
            // disconnect also resumes and would hide a resume that did nothing.
            p.Write(Request(15));
            p.Reply();
        },
        [&] {
            if (set && !ran) {
                ran = true;
                // Blocks at the breakpoint inside the pause hook, which serves the peer from there
                // until the resume. Debug_Update is not reached in the meantime.
                result = Run(code).raw().val;
            } else {
                Debug_Update();
            }
        });
    EXPECT_TRUE(finished);
    EXPECT_TRUE(ran);
    EXPECT_EQ(pausedSeen, 1);
    EXPECT_DOUBLE_EQ(result, 3.0);
    EXPECT_FALSE(g_DebugLinkHooks.isPaused());
    DebugLink_Disable();
}

TEST(DebugFrameData, OldFormatAverageWithNoFramesIsZeroAndTagsGoOnce) {
    const uint8_t saved = g_NewFormat;
    Debug_ResetFrameData();
    g_NewFormat = 0;
    std::string r = Handle(Request(1, U32(9) + U32(0)));
    ASSERT_GE(r.size(), 24u);
    EXPECT_EQ(ReadU32(r, 20), 0u);  // the average of no frames
    Debug_RecordFrame(30.0f);
    Debug_RecordFrame(40.0f);
    r = Handle(Request(1, U32(9) + U32(0)));
    // (30 + 40) / 2 = 35, sent as a whole number in the old format.
    EXPECT_EQ(ReadU32(r, 20), 35u);
    g_NewFormat = 1;
    Debug_RecordFrame(60.0f);
    Debug_AddEventTag(2, "Room switch from %s to %s", "a", "b");
    r = Handle(Request(1, U32(9) + U32(0)));
    // In the new format this word is a count. Only the 60.0 frame is in it, not the two recorded
    // under the old format.
    EXPECT_EQ(ReadU32(r, 20), 1u);  // one frame time
    // The NUL is part of the field: 23 characters plus 1 make the length 24, stored in the word
    // just before the text.
    const std::string tag = std::string("Room switch from a to b") + '\0';
    const size_t at = r.find(tag);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(ReadU32(r, at - 4), tag.size());
    // The reply above already delivered the tag, so a second request must not repeat it.
    r = Handle(Request(1, U32(9) + U32(0)));
    EXPECT_EQ(r.find(tag), std::string::npos);
    g_NewFormat = saved;
    Debug_ResetFrameData();
}

}  // namespace
