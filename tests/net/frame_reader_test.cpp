// The stream message reader over memory: framing, splitting, unframed bytes
// and hostile lengths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/frame_reader.h"
#include "net_test_support.h"

namespace {

using net_test::Frame;
using net_test::U32;

// Hands out the chunks one read pass at a time.
struct ChunkSource : NetByteSource {
    std::string pending;
    int32_t Available() override { return static_cast<int32_t>(pending.size()); }
    // Gives at most max bytes and keeps the rest pending, so a reader with little room has to call
    // again to get the remainder, as with a real socket.
    int32_t Receive(uint8_t* into, int32_t max) override {
        const int32_t n = std::min<int32_t>(max, static_cast<int32_t>(pending.size()));
        std::copy(pending.begin(), pending.begin() + n, into);
        pending.erase(0, static_cast<size_t>(n));
        return n;
    }
};

// Stores the payload as NetPacket_Payload reports it: a framed message loses its 12-byte header,
// while unframed bytes are kept whole.
bool Collect(void* context, const uint8_t* bytes, int32_t n) {
    const uint8_t* payload = nullptr;
    int32_t length = 0;
    NetPacket_Payload(bytes, n, &payload, &length);
    static_cast<std::vector<std::string>*>(context)->emplace_back(reinterpret_cast<const char*>(payload),
                                                                  static_cast<size_t>(length));
    return true;
}

// One reader is used for all passes of a case, so bytes held after one pass must still be there
// for the next.
struct Case {
    const char* name;
    std::vector<std::string> passes;  // bytes arriving before each read pass
    std::vector<std::string> delivered;
    bool refused;
};

TEST(NetFrameReader, DeliversWholeMessagesAndRefusesHostileLengths) {
    const std::string hello = Frame("hello");
    // Frame("hello") is 12 header bytes plus 5 payload bytes, so a cut at 14 leaves the header
    // whole and the message waits for the second pass. A cut at 3 leaves too little to recognise a
    // header, and both pieces come out as unframed bytes. A length of 2^32-1 plus the 12-byte
    // header would wrap to 11 in 32 bits, so it must be refused before such a sum is trusted.
    // Exactly 16 MiB is accepted, and one byte more is refused.
    const Case cases[] = {
        {"one frame", {hello}, {"hello"}, false},
        {"two frames in one write", {hello + Frame("world!")}, {"hello", "world!"}, false},
        {"frame split over two passes", {hello.substr(0, 14), hello.substr(14)}, {"hello"}, false},
        {"header split", {hello.substr(0, 3), hello.substr(3)}, {std::string("\xDE\xC0\xAD", 3), hello.substr(3)}, false},
        {"raw bytes", {"abc", "defgh"}, {"abc", "defgh"}, false},
        {"empty frame", {Frame("")}, {""}, false},
        {"length 2^32-1", {U32(kNetPacketMagic) + U32(12) + U32(0xFFFFFFFFu) + "x"}, {}, true},
        {"length above the cap", {U32(kNetPacketMagic) + U32(12) + U32(16 * 1024 * 1024 + 1)}, {}, true},
        {"debugger length 0", {U32(kNetDebugMagic) + U32(44) + U32(0)}, {}, true},
        {"debugger length 11", {U32(kNetDebugMagic) + U32(44) + U32(11)}, {}, true},
        {"debugger length above 1 MiB", {U32(kNetDebugMagic) + U32(44) + U32(1024 * 1024 + 1)}, {}, true},
        {"16 MiB announced, three bytes sent", {U32(kNetPacketMagic) + U32(12) + U32(16 * 1024 * 1024) + "abc"}, {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetFrameReader reader;
        reader.Allocate(4096);
        ChunkSource source;
        std::vector<std::string> got;
        bool refused = false;
        for (const std::string& bytes : c.passes) {
            source.pending += bytes;
            // Once a pass is refused, the short-circuit keeps the reader from being called again
            // and the result stays true.
            refused = refused || reader.Read(source, Collect, &got) == NetReadResult::Refused;
        }
        EXPECT_EQ(got, c.delivered);
        EXPECT_EQ(refused, c.refused);
        EXPECT_LE(reader.Size(), 4096 + 64);  // nothing hostile grew the buffer
    }
}

TEST(NetFrameReader, LargeFrameGrowsTheBufferToItsSize) {
    NetFrameReader reader;
    reader.Allocate(4096);
    ChunkSource source;
    // The frame is far larger than the 4096 bytes allocated, yet a single Read has to deliver it.
    // The final size is exact: 100000 payload bytes plus the 12-byte header make 100012.
    source.pending = Frame(std::string(100000, 'z'));
    std::vector<std::string> got;
    reader.Read(source, Collect, &got);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].size(), 100000u);
    EXPECT_EQ(reader.Size(), 100012);
}

// A peer that never stops sending: every receive fills what it is given.
struct EndlessSource : NetByteSource {
    std::string start;  // bytes handed out before the endless filler
    // Runs on across calls and passes, and doubles as the index into start. Once it passes the end
    // of start, the source yields only 'x'.
    int64_t received = 0;
    int32_t calls = 0;
    int32_t Available() override { return 1 << 20; }
    // Fills the whole request whatever its size, so the source never ends a pass by running dry.
    // Only the reader's own limits can stop it.
    int32_t Receive(uint8_t* into, int32_t max) override {
        ++calls;
        for (int32_t i = 0; i < max; ++i, ++received)
            into[i] = received < static_cast<int64_t>(start.size()) ? static_cast<uint8_t>(start[received]) : 'x';
        return max;
    }
};

// Adds the full size handed over, headers included, since it does not call NetPacket_Payload.
bool Count(void* context, const uint8_t*, int32_t n) {
    *static_cast<int64_t*>(context) += n;
    return true;
}

TEST(NetFrameReader, OnePassReadsAtMostItsBudgetFromAnEndlessPeer) {
    const struct {
        const char* name;
        std::string start;
    } cases[] = {
        {"unframed", ""},
        {"one huge frame", U32(kNetPacketMagic) + U32(12) + U32(16 * 1024 * 1024)},
        {"empty frames", [] {
             std::string s;
             // Each empty frame is only its 12-byte header, so this builds 2,400,000 bytes of
             // messages. They carry no payload, so a limit that counted payload bytes alone would
             // never be reached.
             for (int i = 0; i < 200000; ++i) s += U32(kNetPacketMagic) + U32(12) + U32(0);
             return s;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NetFrameReader reader;
        reader.Allocate(4096);
        EndlessSource source;
        source.start = c.start;
        // Three passes over the same reader show that the limits hold again when a pass starts
        // with bytes left from the one before.
        for (int pass = 0; pass < 3; ++pass) {
            const int64_t before = source.received;
            const int32_t callsBefore = source.calls;
            int64_t delivered = 0;
            reader.Read(source, Count, &delivered);
            EXPECT_LE(source.received - before, kNetReadBudget);
            EXPECT_EQ(reader.LastPassBytes(), source.received - before);
            // Bytes and receive calls are bounded separately, because many small receives could
            // keep a pass busy long before the byte budget is spent.
            EXPECT_LE(source.calls - callsBefore, kNetReadIterations + 1);
            // A reader that read nothing would meet all the upper bounds, so each pass must also
            // make progress.
            EXPECT_GT(source.received - before, 0);
            EXPECT_LE(reader.Size(), 2 * reader.m_held + kNetReadBudget);
        }
        // The buffer follows what has arrived, never the announced size.
        EXPECT_LE(reader.Size(), 2 * reader.m_held + kNetReadBudget);
    }
}

TEST(NetPacketPayload, NeverClaimsMoreThanArrived) {
    // The header announces 100 bytes but only 17 have arrived: 12 of header and 5 of payload. The
    // reported length must be 5, or a caller would read past the end of the data.
    const std::string truncated = U32(kNetPacketMagic) + U32(12) + U32(100) + "hello";
    const uint8_t* payload = nullptr;
    // Starting at -1 makes an output that was never written show up as a failure.
    int32_t length = -1;
    NetPacket_Payload(reinterpret_cast<const uint8_t*>(truncated.data()), static_cast<int32_t>(truncated.size()), &payload,
                      &length);
    EXPECT_EQ(length, 5);
}

}  // namespace
