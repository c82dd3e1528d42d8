// The debugger link over loopback: login with the token, replies to a peer
// thread, pause and resume, a disconnect while paused, a refused login.
#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>

#include "debugger/debug_test_support.h"
#include "net/debug_commands.h"
#include "net/debug_hooks.h"
#include "script/vm/vm_debug.h"

namespace {

using namespace debug_test;

class DebugLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        DebugLink_SetTokenForTest(kToken);
        // A port of this process's own, so that parallel test programs differ.
        ASSERT_TRUE(DebugLink_Enable(40000 + static_cast<uint32_t>(getpid() % 20000), false));
        g_DebugLinkHooks.setPaused(false);
    }
    void TearDown() override {
        DebugLink_Disable();
        g_DebugLinkHooks.setPaused(false);
    }
};

TEST_F(DebugLinkTest, LoginThenAliveBatchAndDebugInformationReplies) {
    std::string alive, batch, info, frame;
    bool loggedIn = false;
    ASSERT_TRUE(RunPeer([&] {
        Peer p;
        if (!p.Connect(DebugLink_Port()) || !(loggedIn = p.Login(kToken))) return;
        p.Write(Request(15));
        alive = p.Reply();
        p.Write(Request(19, U32(2) + U32(15) + U32(3)));
        batch = p.Reply();
        p.Write(Request(21));
        info = p.Reply();
        p.Write(Request(1, U32(77) + U32(0)));
        frame = p.Reply();
    }));
    EXPECT_TRUE(loggedIn);
    EXPECT_EQ(Hex(alive), "DEC011BE100000000F000000FFFFFFFF");
    // The batch answers 15 and lists 3 alone (it does not pause from a batch).
    EXPECT_EQ(batch, U32(kDebugMagic) + U32(28) + U32(19) + U32(2) + U32(15) + U32(0xFFFFFFFF) + U32(3));
    EXPECT_FALSE(g_DebugLinkHooks.isPaused());
    EXPECT_EQ(info, U32(kDebugMagic) + U32(12) + U32(0));
    ASSERT_GE(frame.size(), 24u);
    EXPECT_EQ(ReadU32(frame, 8), 1u);
    EXPECT_EQ(ReadU32(frame, 12), 0u);   // not paused
    EXPECT_EQ(ReadU32(frame, 16), 77u);  // the echo
    EXPECT_EQ(ReadU32(frame, 4), frame.size());
}

TEST_F(DebugLinkTest, PauseResumeAndADisconnectWhilePausedResumesAndClearsBreakpoints) {
    std::string pausedFrame, resumedFrame;
    // The peer's socket stays open until the paused state has been read: its
    // close must not reach the server while the peer's routine winds down.
    auto peer = std::make_unique<Peer>();
    ASSERT_TRUE(RunPeer([&] {
        Peer& p = *peer;
        if (!p.Connect(DebugLink_Port()) || !p.Login(kToken)) return;
        p.Write(Request(3));
        p.Write(Request(1, U32(1) + U32(0)));
        pausedFrame = p.Reply();
        p.Write(Request(4));
        p.Write(Request(1, U32(2) + U32(0)));
        resumedFrame = p.Reply();
        p.Write(Request(3));
        p.Write(Request(15));
        p.Reply();
    }));
    ASSERT_GE(pausedFrame.size(), 16u);
    ASSERT_GE(resumedFrame.size(), 16u);
    EXPECT_EQ(ReadU32(pausedFrame, 12), 1u);
    EXPECT_EQ(ReadU32(resumedFrame, 12), 0u);
    EXPECT_TRUE(g_DebugLinkHooks.isPaused());
    EXPECT_TRUE(Debug_IsConnected());
    // An entry over a word of our own, which the disconnect must drop.
    static uint32_t word = 0x12345678;
    g_Breakpoints[0].m_address = reinterpret_cast<uintptr_t>(&word);
    g_Breakpoints[0].m_savedWord = word;
    // The peer closes its socket: the next passes see it.
    peer.reset();
    for (int i = 0; i < 200 && Debug_IsConnected(); ++i) {
        Debug_PollServer();
        poll(nullptr, 0, 5);
    }
    EXPECT_FALSE(Debug_IsConnected());
    EXPECT_FALSE(g_DebugLinkHooks.isPaused());
    for (const VMBreakpoint& b : g_Breakpoints) EXPECT_EQ(b.m_address, VM_BREAKPOINT_FREE);
}

TEST_F(DebugLinkTest, AWrongTokenIsRefusedAndNothingIsServed) {
    std::string after;
    bool acked = true;
    ASSERT_TRUE(RunPeer([&] {
        Peer p;
        if (!p.Connect(DebugLink_Port())) return;
        acked = p.Login("ffffffffffffffffffffffffffffffff");
        p.Write(Request(15));
        after = p.Read(16);
    }));
    EXPECT_FALSE(acked);
    EXPECT_TRUE(after.empty());
    EXPECT_FALSE(Debug_IsConnected());
}

}  // namespace
