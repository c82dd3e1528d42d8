// Hostile peers on loopback: empty datagrams, headers announcing 16 MiB,
// peers that never log in, unframed floods, forged acknowledgements and
// replays.
#include <cstdio>
#include <cstring>
#include <thread>

#include "net_fixture.h"

namespace {

using namespace net_test;

// Copies the bytes into a new fixed buffer of exactly their size. The caller owns the id and must
// pass it to Buffer_Free.
int32_t BufferOf(const std::string& bytes) {
    const int32_t id = Buffer_Create(static_cast<int32_t>(bytes.size()), BUFFER_FIXED, 1);
    std::memcpy(Buffer_Get(id)->m_pData, bytes.data(), bytes.size());
    return id;
}

// Resident memory of this process in bytes, from /proc/self/status.
int64_t ResidentBytes() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (f == nullptr) return -1;
    char line[256];
    // If the VmRSS line is not found, this stays -1 and the function returns -1024. The check that
    // the idle figure is above zero stops the test in that case.
    int64_t kb = -1;
    while (std::fgets(line, sizeof line, f) != nullptr)
        if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1) break;
    std::fclose(f);
    return kb * 1024;
}

enum class Receiver { Socket, Server, Reliable };

// On a stream, a receive of zero bytes means the peer has closed. On UDP it is only an empty
// datagram, and more may be queued behind it. A receive loop that stopped there would delay the
// five real datagrams, so the case runs for a plain socket, a server and a socket in reliable
// mode.
TEST_F(NetLoopback, AnEmptyDatagramDoesNotHoldBackTheOnesBehindIt) {
    for (Receiver kind : {Receiver::Socket, Receiver::Server, Receiver::Reliable}) {
        SCOPED_TRACE(static_cast<int>(kind));
        g_events.clear();
        // The reliable-UDP state is not tied to one slot, so it is cleared between rounds.
        // Otherwise sequence numbers 10 to 14 could be judged against an earlier round.
        Rely_Reset();
        const int32_t slot = kind == Receiver::Server ? Network_CreateServer(1, 0, 4, true) : Network_CreateSocketExt(1, 0);
        ASSERT_GE(slot, 0);
        if (kind == Receiver::Reliable) Network_SetConfig(2, slot);
        const int raw = RawUdp();
        RawSendTo(raw, SlotPort(slot), "");
        for (uint32_t i = 0; i < 5; ++i) {
            const std::string body = "d" + std::to_string(i);
            RawSendTo(raw, SlotPort(slot), kind == Receiver::Reliable ? RelyPacket(1, 10 + i, body) : body);
        }
        ASSERT_TRUE(PollUntil([] { return CountType(3) == 5; }));
        // Both the count and the order are checked: d0 to d4 must come out as they were sent.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(g_events[static_cast<size_t>(i)].bytes, "d" + std::to_string(i));
        // The empty datagram itself carries nothing to deliver.
        Network_Poll();
        EXPECT_EQ(CountType(3), 5);
        close(raw);
        // Frees the slot within the loop, so that the next kind of receiver starts with an empty
        // table.
        Network_Shutdown();
    }
    Rely_Reset();
}

TEST_F(NetLoopback, HeadersAnnouncingSixteenMebibytesReserveNothingUntilTheBytesCome) {
    const int32_t server = Network_CreateServer(0, 0, 64, true);
    std::vector<int> peers;
    std::vector<int32_t> slots;
    // The baseline is taken after the server exists and before any peer connects, so the
    // difference covers the connections alone.
    const int64_t idle = ResidentBytes();
    ASSERT_GT(idle, 0);
    // Twelve header bytes and three payload bytes make 15, the m_held value awaited below. The
    // expected total is 16 MiB plus the 12-byte header.
    const std::string header = U32(kNetPacketMagic) + U32(12) + U32(16 * 1024 * 1024) + "abc";
    for (int i = 0; i < 63; ++i) {
        const int fd = RawConnect(SlotPort(server));
        ASSERT_GE(fd, 0);
        peers.push_back(fd);
        // The server is raw, so accepting a peer raises its connect event without a login. Waiting
        // for it before the next connect makes the last event this peer's own, and its slot can be
        // read from there.
        ASSERT_TRUE(PollUntil([i] { return CountType(1) == i + 1; }));
        slots.push_back(g_events.back().socket);
        RawWrite(fd, header);
    }
    // Every peer's header has been read: each has a 16 MiB message under way.
    ASSERT_TRUE(PollUntil([&slots] {
        for (int32_t s : slots) {
            zoSocket* z = Network_SlotSocket(s);
            if (z == nullptr || z->m_reader.m_expected != 16 * 1024 * 1024 + 12 || z->m_reader.m_held != 15) return false;
        }
        return true;
    }));
    // Reserving and filling the announced size for 63 peers would take 63 * 16 = 1008 MiB, far
    // above this limit. Memory allocated but never touched may not count as resident, which is why
    // the buffer sizes are checked as well.
    EXPECT_LT(ResidentBytes() - idle, int64_t{100} * 1024 * 1024);
    for (int32_t s : slots) EXPECT_LE(Network_SlotSocket(s)->m_reader.Size(), 8192);
    EXPECT_EQ(CountType(3), 0);
    for (int fd : peers) close(fd);
    Network_Shutdown();
    (void)server;
}

TEST_F(NetLoopback, PeersThatNeverLogInAreDroppedAndARealClientThenConnects) {
    // The client limit of 1014 is far above the number of slots, so the slot table runs out first
    // and not the server's own limit.
    const int32_t server = Network_CreateServer(0, 0, 1014, false);
    std::vector<int> idle;
    // 63 peers take every free slot and never log in.
    for (int i = 0; i < 63; ++i) {
        const int fd = RawConnect(SlotPort(server));
        ASSERT_GE(fd, 0);
        idle.push_back(fd);
        // Counts the server and the i + 1 peers accepted so far. With i at 62 this reaches 64, the
        // full table.
        ASSERT_TRUE(PollUntil([i] { return SlotsInUse() == i + 2; }));
    }
    EXPECT_EQ(SlotsInUse(), kNetSlotCount);
    const int late = RawConnect(SlotPort(server));
    // The server only runs inside Network_Poll on this same thread, so a blocking read here would
    // stall it. The predicate looks without waiting, and MSG_PEEK leaves the byte in place for the
    // full read below.
    EXPECT_TRUE(PollUntil([late] {
        char c;
        return recv(late, &c, 1, MSG_PEEK | MSG_DONTWAIT) == 1;
    }));
    EXPECT_EQ(RawRead(late, 6), "LW:BYE");  // no free slot
    close(late);
    // The time-out is shortened only once the table is full. Set earlier, it could drop the first
    // peers while the later ones were still connecting.
    g_NetLayer.loginTimeoutMs = 50;
    ASSERT_TRUE(PollUntil([] { return SlotsInUse() == 1; }));
    // Freeing the slots is not enough: the server's own count must return to zero too, or dropped
    // peers would still use up its limit.
    EXPECT_EQ(g_NetSlots[server].server->m_clientCount, 0);
    EXPECT_TRUE(g_events.empty());  // never connected: no events
    for (int fd : idle) {
        EXPECT_EQ(RawRead(fd, sizeof kNetGreeting), std::string(kNetGreeting, sizeof kNetGreeting));
        EXPECT_EQ(RawRead(fd, 1), "");  // then closed by the server
        close(fd);
    }
    // A real client logs in within the time-out.
    g_NetLayer.loginTimeoutMs = 5000;
    const int fd = RawConnect(SlotPort(server));
    ASSERT_TRUE(PollUntil([] { return SlotsInUse() == 2; }));
    EXPECT_EQ(RawRead(fd, sizeof kNetGreeting), std::string(kNetGreeting, sizeof kNetGreeting));
    RawWrite(fd, Login());
    EXPECT_TRUE(PollUntil([] { return CountType(1) == 1; }));
    EXPECT_EQ(RawRead(fd, 12), Ack());
    close(fd);
}

TEST_F(NetLoopback, AnUnframedFloodIsReadAtMostOneBudgetPerPeerAndPass) {
    const int32_t server = Network_CreateServer(0, 0, 4, true);
    const int fd = RawConnect(SlotPort(server));
    ASSERT_TRUE(PollUntil([] { return CountType(1) == 1; }));
    const int32_t client = g_events.back().socket;
    constexpr size_t kFlood = 3 * 1024 * 1024;
    // The writes need their own thread. Three mebibytes can exceed what the socket buffers hold,
    // and a blocking send would then wait for a poll that this thread could no longer make.
    std::thread writer([fd] {
        const std::string chunk(64 * 1024, 'f');
        for (size_t sent = 0; sent < kFlood; sent += chunk.size()) RawWrite(fd, chunk);
    });
    size_t delivered = 0;
    int passes = 0;
    // The limit on passes ends the loop if bytes stop arriving, so a stalled reader fails the test
    // and does not hang this loop.
    for (; passes < 10000 && delivered < kFlood; ++passes) {
        // Events from before this index belong to earlier passes. Only the data events added by
        // the one Network_Poll below count towards this pass.
        size_t before = g_events.size();
        Network_Poll();
        size_t thisPass = 0;
        for (size_t k = before; k < g_events.size(); ++k)
            if (g_events[k].type == 3) thisPass += static_cast<size_t>(g_events[k].size);
        EXPECT_LE(thisPass, static_cast<size_t>(kNetReadBudget));
        EXPECT_LE(Network_SlotSocket(client)->m_reader.LastPassBytes(), kNetReadBudget);
        delivered += thisPass;
        // Sleeps for a millisecond to let the writer refill the socket between passes.
        poll(nullptr, 0, 1);
    }
    writer.join();
    EXPECT_EQ(delivered, kFlood);
    // If no pass delivers more than one budget, the whole flood needs at least this many passes.
    EXPECT_GE(passes, static_cast<int>(kFlood / kNetReadBudget));
    // The buffer grew no further than one pass's bytes.
    EXPECT_LE(Network_SlotSocket(client)->m_reader.Size(), kNetReadBudget);
    close(fd);
}

TEST_F(NetLoopback, AForgedAcknowledgementFromAnotherPortLeavesThePeersRecordPending) {
    // The host is given once as an address and once as a name. The record of the sent packet must
    // match the real peer's acknowledgement in both cases.
    for (const char* host : {"127.0.0.1", "localhost"}) {
        SCOPED_TRACE(host);
        Rely_Reset();
        const int32_t s = Network_CreateSocket(1);
        Network_SetConfig(2, s);
        const int peer = RawUdp(), forger = RawUdp();
        const int32_t buffer = BufferOf("data");
        // The result counts the 4 payload bytes only. On the wire the packet is 16 bytes, with
        // checksum, type and sequence number taking 12.
        ASSERT_EQ(Network_SendUdp(s, host, LocalPort(peer), buffer, 4), 4);
        ASSERT_EQ(RawRead(peer, 16).size(), 16u);
        // Rely_Reset starts the numbering afresh, so the first packet sent in each round has
        // sequence number 1.
        ASSERT_TRUE(Rely_IsPending(1));
        // The forger names sequence 1 from its own port.
        RawSendTo(forger, SlotPort(s), RelyPacket(2, 500, U32(1)));
        // Checking straight after the send would prove little, as the forged packet might not have
        // been read yet. Hence the wait before the pending record is looked at.
        ASSERT_TRUE(PollUntil([] { return Rely_PeerCount() == 1; }));
        EXPECT_TRUE(Rely_IsPending(1));
        // The real peer's acknowledgement clears it.
        RawSendTo(peer, SlotPort(s), RelyPacket(2, 900, U32(1)));
        EXPECT_TRUE(PollUntil([] { return !Rely_IsPending(1); }));
        Buffer_Free(buffer);
        close(peer);
        close(forger);
        Network_Shutdown();
    }
    Rely_Reset();
}

TEST_F(NetLoopback, AReliablePacketReplayedAfterManyNewerOnesIsNotDeliveredAgain) {
    Rely_Reset();
    const int32_t receiver = Network_CreateSocketExt(1, 0);
    Network_SetConfig(2, receiver);
    const int raw = RawUdp();
    RawSendTo(raw, SlotPort(receiver), RelyPacket(1, 1, "first"));
    ASSERT_TRUE(PollUntil([] { return CountType(3) == 1; }));
    // 300 newer packets, in batches the socket buffer holds.
    for (uint32_t n = 2; n <= 301; n += 50) {
        // The batches start at 2, 52, 102, 152, 202 and 252, which gives sequence numbers 2 to
        // 301. After the first batch the wanted count is 2 + 49 = 51: the first packet and 50
        // newer ones.
        for (uint32_t k = n; k < n + 50; ++k) RawSendTo(raw, SlotPort(receiver), RelyPacket(1, k, "newer"));
        const int want = static_cast<int>(n + 49);
        ASSERT_TRUE(PollUntil([want] { return CountType(3) == want; }));
    }
    RawSendTo(raw, SlotPort(receiver), RelyPacket(1, 1, "first"));
    // This packet marks the end of the sequence. It is sent after the replay from the same socket,
    // so once it has been delivered the replay has had its turn and the counts can be judged.
    RawSendTo(raw, SlotPort(receiver), RelyPacket(1, 400, "last"));
    ASSERT_TRUE(PollUntil([] { return !g_events.empty() && g_events.back().bytes == "last"; }));
    int firsts = 0;
    for (const Event& e : g_events) firsts += e.bytes == "first";
    EXPECT_EQ(firsts, 1);
    // One first, 300 newer and one last packet make 302. A replay delivered again would make it
    // 303.
    EXPECT_EQ(CountType(3), 302);
    close(raw);
    Rely_Reset();
}

}  // namespace
