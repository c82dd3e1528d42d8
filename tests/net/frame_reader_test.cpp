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
    int32_t Receive(uint8_t* into, int32_t max) override {
        const int32_t n = std::min<int32_t>(max, static_cast<int32_t>(pending.size()));
        std::copy(pending.begin(), pending.begin() + n, into);
        pending.erase(0, static_cast<size_t>(n));
        return n;
    }
};

bool Collect(void* context, const uint8_t* bytes, int32_t n) {
    const uint8_t* payload = nullptr;
    int32_t length = 0;
    NetPacket_Payload(bytes, n, &payload, &length);
    static_cast<std::vector<std::string>*>(context)->emplace_back(reinterpret_cast<const char*>(payload),
                                                                  static_cast<size_t>(length));
    return true;
}

struct Case {
    const char* name;
    std::vector<std::string> passes;  // bytes arriving before each read pass
    std::vector<std::string> delivered;
    bool refused;
};

TEST(NetFrameReader, DeliversWholeMessagesAndRefusesHostileLengths) {
    const std::string hello = Frame("hello");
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
    source.pending = Frame(std::string(100000, 'z'));
    std::vector<std::string> got;
    reader.Read(source, Collect, &got);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].size(), 100000u);
    EXPECT_EQ(reader.Size(), 100012);
}

TEST(NetPacketPayload, NeverClaimsMoreThanArrived) {
    const std::string truncated = U32(kNetPacketMagic) + U32(12) + U32(100) + "hello";
    const uint8_t* payload = nullptr;
    int32_t length = -1;
    NetPacket_Payload(reinterpret_cast<const uint8_t*>(truncated.data()), static_cast<int32_t>(truncated.size()), &payload,
                      &length);
    EXPECT_EQ(length, 5);
}

}  // namespace
