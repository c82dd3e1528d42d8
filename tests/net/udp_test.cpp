// Datagram sockets and reliable UDP over loopback.
#include "base/crc32.h"
#include "net_fixture.h"

namespace udp_test {

namespace {

using namespace net_test;

// Drives the UDP side of the network layer, with a raw socket playing the remote end wherever
// exact wire bytes matter. Outgoing payloads are copied into a buffer by BufferOf, and the test
// that asked for the id frees it. Incoming data is observed by polling until the expected number
// of type 3 events has been recorded in g_events. The reliable tests call Rely_Reset at both ends,
// so that sequence numbers and peers do not carry over from one to the next.
int32_t BufferOf(const std::string& bytes) {
    const int32_t id = Buffer_Create(static_cast<int32_t>(bytes.size()), BUFFER_FIXED, 1);
    std::memcpy(Buffer_Get(id)->m_pData, bytes.data(), bytes.size());
    return id;
}

TEST_F(NetLoopback, UdpDeliversWithTheHeaderStripped) {
    const int32_t receiver = Network_CreateSocketExt(1, 0);
    const int32_t sender = Network_CreateSocket(1);
    const int32_t buffer = BufferOf("hello");
    // The plain send answers the bytes on the wire: a 12-byte header plus 5 of payload gives 17.
    EXPECT_EQ(Network_SendUdp(sender, "127.0.0.1", SlotPort(receiver), buffer, 5), 17);
    ASSERT_TRUE(PollUntil([] { return CountType(3) == 1; }));
    EXPECT_EQ(g_events.back().bytes, "hello");
    EXPECT_EQ(g_events.back().size, 5);
    EXPECT_EQ(g_events.back().ip, "127.0.0.1");
    // A header claiming more than arrived delivers only what arrived.
    const int raw = RawUdp();
    // The header gives its own size as 12 and a payload of 1000, but only three bytes follow, so
    // the event must report 3.
    RawSendTo(raw, SlotPort(receiver), U32(kNetPacketMagic) + U32(12) + U32(1000) + "abc");
    ASSERT_TRUE(PollUntil([] { return CountType(3) == 2; }));
    EXPECT_EQ(g_events.back().size, 3);
    close(raw);
    Buffer_Free(buffer);
}

TEST_F(NetLoopback, ReliableUdpDeliversADuplicateOnceAndAcknowledges) {
    Rely_Reset();
    Rely_SetOption("ack_send_time", "0");
    const int32_t receiver = Network_CreateSocketExt(1, 0);
    Network_SetConfig(2, receiver);
    const int raw = RawUdp();
    const std::string packet = RelyPacket(1, 77, "data");
    RawSendTo(raw, SlotPort(receiver), packet);
    RawSendTo(raw, SlotPort(receiver), packet);
    std::string plain = U32(0) + U32(0) + "plain";
    // The checksum covers what follows its own four bytes, so it is computed over the packet from
    // offset 4 and then replaces the zero placeholder. The second zero word makes this type 0,
    // which carries no sequence number and is delivered as it is.
    plain = U32(CRC32_Buffer(plain.data() + 4, static_cast<int32_t>(plain.size()) - 4)) + plain.substr(4);
    RawSendTo(raw, SlotPort(receiver), plain);
    RawSendTo(raw, SlotPort(receiver), "bad" + packet.substr(3));  // wrong checksum: dropped
    ASSERT_TRUE(PollUntil([] { return CountType(3) == 2; }));
    // One more poll gives a wrongly accepted duplicate or damaged packet the chance to show up
    // before the count is checked again.
    Network_Poll();
    ASSERT_EQ(CountType(3), 2);
    EXPECT_EQ(g_events[0].bytes, "data");
    EXPECT_EQ(g_events[0].size, 4);
    EXPECT_EQ(g_events[1].bytes, "plain");
    // The acknowledgement: checksum, type 2, its own sequence number, then 77.
    const std::string ack = RawRead(raw, 16);
    ASSERT_EQ(ack.size(), 16u);
    EXPECT_EQ(Net_ReadU32(reinterpret_cast<const uint8_t*>(ack.data())),
              CRC32_Buffer(ack.data() + 4, static_cast<int32_t>(ack.size()) - 4));
    EXPECT_EQ(ack[4], 2);
    EXPECT_EQ(Net_ReadU32(reinterpret_cast<const uint8_t*>(ack.data()) + 8), 1u);
    EXPECT_EQ(Net_ReadU32(reinterpret_cast<const uint8_t*>(ack.data()) + 12), 77u);
    close(raw);
    Rely_Reset();
}

TEST_F(NetLoopback, ReliableSendAnswersThePayloadSize) {
    Rely_Reset();
    const int32_t s = Network_CreateSocket(1);
    Network_SetConfig(2, s);
    const int raw = RawUdp();
    const int32_t buffer = BufferOf(std::string(100, 'q'));
    // Unlike the plain send, the reliable one answers the payload alone: 100, although 112 bytes
    // travel.
    EXPECT_EQ(Network_SendUdp(s, "127.0.0.1", LocalPort(raw), buffer, 100), 100);
    const std::string got = RawRead(raw, 112);
    ASSERT_EQ(got.size(), 112u);
    EXPECT_EQ(Net_ReadU32(reinterpret_cast<const uint8_t*>(got.data()) + 8), 1u);  // first sequence number
    // The raw socket never acknowledges, so the packet stays pending.
    EXPECT_EQ(Rely_PendingCount(), 1u);
    Buffer_Free(buffer);
    close(raw);
    Rely_Reset();
}

TEST_F(NetLoopback, ReliablePeersAreCappedAndAcknowledgedAt254) {
    Rely_Reset();
    const int32_t s = Network_CreateSocket(1);
    for (uint32_t port = 1; port <= 2000; ++port) Rely_TrackReceived(s, "10.0.0.1", port, 5);
    EXPECT_LE(Rely_PeerCount(), kRelyMaxPeers);
    Rely_Reset();
    // 254 numbers pending from one peer are acknowledged at once.
    const int raw = RawUdp();
    // No poll runs here: tracking the 254th number must itself send the acknowledgement, 12 bytes
    // of header and 254 numbers of 4 bytes, 1028 in all.
    for (uint32_t n = 1; n <= 254; ++n) Rely_TrackReceived(s, "127.0.0.1", LocalPort(raw), n);
    const std::string ack = RawRead(raw, 12 + 254 * 4);
    EXPECT_EQ(ack.size(), 12u + 254u * 4u);
    close(raw);
    Rely_Reset();
}

}  // namespace

}  // namespace udp_test
