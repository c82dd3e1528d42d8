// Feeds arbitrary bytes, in chunks whose sizes the input picks, to the stream
// message reader, and each message to the payload and reliable-UDP readers:
// never a crash, never a read past the bytes, never a buffer beyond the caps
// or beyond what has arrived.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "net/frame_reader.h"
#include "net/reliable_udp.h"

namespace {

struct FuzzSource : NetByteSource {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    size_t chunkEnd = 0;
    int32_t Available() override { return static_cast<int32_t>(chunkEnd - at); }
    int32_t Receive(uint8_t* into, int32_t max) override {
        const size_t n = std::min(static_cast<size_t>(max), chunkEnd - at);
        for (size_t i = 0; i < n; ++i) into[i] = data[at + i];
        at += n;
        return static_cast<int32_t>(n);
    }
};

bool Check(void*, const uint8_t* bytes, int32_t n) {
    const uint8_t* payload = nullptr;
    int32_t length = 0;
    NetPacket_Payload(bytes, n, &payload, &length);
    if (length < 0 || payload < bytes || payload + length > bytes + n) std::abort();
    volatile uint8_t sink = 0;
    for (int32_t i = 0; i < length; ++i) sink = sink ^ payload[i];
    Rely_Receive(-1, bytes, n, "127.0.0.1", 1);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1 << 20) return 0;
    const size_t step = 1 + data[0] % 64;
    FuzzSource source;
    source.data = data + 1;
    source.size = size - 1;
    NetFrameReader reader;
    reader.Allocate(64);
    while (source.chunkEnd < source.size) {
        source.chunkEnd = std::min(source.size, source.chunkEnd + step);
        if (reader.Read(source, Check, nullptr) == NetReadResult::Refused) break;
        if (reader.Size() > kNetMaxPayload + 12) std::abort();
        // The buffer follows the bytes that came, never an announced size,
        // and one pass stays within its budget.
        if (reader.Size() > 2 * reader.m_held + kNetReadBudget + 64) std::abort();
        if (reader.LastPassBytes() > kNetReadBudget) std::abort();
    }
    Rely_Reset();
    return 0;
}
