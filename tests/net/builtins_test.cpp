// Slot allocation, argument checks and configuration of the network built-ins.
#include "net_fixture.h"

namespace {

using namespace net_test;

TEST_F(NetLoopback, SlotsAreReusedLowestFirstAndCapped) {
    EXPECT_EQ(Network_CreateSocket(0), 0);
    EXPECT_EQ(Network_CreateSocket(0), 1);
    // Slot 1 stays taken while slot 0 is freed, so the next create must return 0. An allocator
    // that only counted upwards would return 2.
    Network_DestroySlot(0);
    EXPECT_EQ(Network_CreateSocket(0), 0);
    // Servers and both socket types used here share one table. Slots 0 and 1 are taken, so this
    // loop fills the rest, and both creates below must return -1.
    for (int i = 2; i < kNetSlotCount; ++i) EXPECT_EQ(Network_CreateSocket(1), i);
    EXPECT_EQ(Network_CreateSocket(0), -1);
    EXPECT_EQ(Network_CreateServer(0, 0, 4, false), -1);
}

TEST_F(NetLoopback, ServerLimitsAndConfigOptions) {
    struct Row {
        int32_t limit;
        bool ok;
    } rows[] = {{0, false}, {1, true}, {1014, true}, {1015, false}};
    for (const Row& r : rows) {
        // Port 0 lets the system pick a free port, so the rows cannot collide with each other or
        // with other programs.
        const int32_t s = Network_CreateServer(0, 0, r.limit, false);
        EXPECT_EQ(s >= 0, r.ok) << r.limit;
        // For the refused rows s is negative, so this call also covers destroying a slot that was
        // never given out.
        Network_DestroySlot(s);
    }
    EXPECT_EQ(Network_SetConfig(7, 0), -1);
    // Options 2-4 on a server slot act on its listening socket.
    const int32_t server = Network_CreateServer(1, 0, 4, false);
    EXPECT_EQ(Network_SetConfig(2, server), 0);
    EXPECT_TRUE(Network_SlotSocket(server)->m_reliable);
    EXPECT_EQ(Network_SetConfig(3, server), 0);
    EXPECT_FALSE(Network_SlotSocket(server)->m_reliable);
    EXPECT_EQ(Network_SetConfig(4, 40), 0);  // free slot: nothing
}

TEST_F(NetLoopback, SendSizesAreCheckedAgainstTheBuffer) {
    const int32_t s = Network_CreateSocket(1);
    const int32_t buffer = Buffer_Create(4, BUFFER_FIXED, 1);
    // The buffer holds 4 bytes, so 5 is the smallest size that overruns it. The four send calls
    // must agree on each bad size.
    struct Row {
        int32_t size;
        int32_t expected;
    } rows[] = {{5, -1}, {-1, -1}, {1000000, -1}};
    for (const Row& r : rows) {
        EXPECT_EQ(Network_SendPacket(s, buffer, r.size), r.expected);
        EXPECT_EQ(Network_SendRaw(s, buffer, r.size), r.expected);
        EXPECT_EQ(Network_SendUdp(s, "127.0.0.1", 9, buffer, r.size), r.expected);
        EXPECT_EQ(Network_SendUdpRawBuffer(s, "127.0.0.1", 9, buffer, r.size), r.expected);
    }
    EXPECT_EQ(Network_SendPacket(s, buffer + 1, 1), -1);
    // This test takes a single slot, so 63 is in the table's range but free.
    EXPECT_EQ(Network_SendPacket(63, buffer, 1), -1);
    Buffer_Free(buffer);
    EXPECT_EQ(Network_Resolve("localhost"), "127.0.0.1");
}

}  // namespace
