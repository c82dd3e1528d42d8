// Putting stream messages together. A framed message is a 12-byte header
// (0xDEADC0DE, 12, payload length; little-endian) and its payload; a debugger
// request starts 0xBE11C0DE, 44 and gives its whole length in the third word;
// anything else is unframed and delivered as it comes. Lengths come from the
// peer, who is not trusted: they are checked in 64 bits and a frame outside
// the caps refuses the connection. An announced length is only a limit: the
// buffer grows with the bytes that actually arrive (at most doubling), so a
// header alone reserves nothing. One read pass takes at most kNetReadBudget
// bytes and kNetReadIterations turns from one peer, so a flood cannot hold
// a step; the rest waits for the next pass.
#pragma once
#include <cstdint>
#include <vector>

constexpr uint32_t kNetPacketMagic = 0xDEADC0DEu;
constexpr uint32_t kNetPacketHeaderSize = 12;
constexpr uint32_t kNetDebugMagic = 0xBE11C0DEu;
constexpr uint32_t kNetDebugTag = 44;
constexpr uint32_t kNetDebugHeaderSize = 16;
constexpr int64_t kNetMaxPayload = 16 * 1024 * 1024;    // framed payload cap
constexpr int64_t kNetMaxDebugPacket = 1024 * 1024;     // debugger request cap
constexpr int64_t kNetMaxUnframed = 16 * 1024 * 1024;   // unframed bytes held at once
constexpr int64_t kNetReadBudget = 256 * 1024;          // bytes read from one peer per pass
constexpr int32_t kNetReadIterations = 1024;            // receives and deliveries per pass

// Where the reader's bytes come from (a socket, or memory in tests).
struct NetByteSource {
    virtual ~NetByteSource() = default;
    virtual int32_t Available() = 0;
    virtual int32_t Receive(uint8_t* into, int32_t max) = 0;
};

enum class NetReadResult {
    Nothing,  // readable, but nothing could be read (the peer closed)
    Read,     // something was read (a message may still be under way)
    Refused,  // the peer announced a frame outside the caps
};

class NetFrameReader {
public:
    // Delivery of one whole message (header included) or of unframed bytes.
    // Answers false when the receiver went away during the delivery (the
    // reader then stops at once).
    using Deliver = bool (*)(void* context, const uint8_t* bytes, int32_t n);

    void Allocate(int32_t size);
    bool HasBuffer() const { return !m_buffer.empty(); }
    uint8_t* Data() { return m_buffer.data(); }
    int32_t Size() const { return static_cast<int32_t>(m_buffer.size()); }
    // Grows the buffer to at least size bytes (datagram readers).
    void GrowTo(int64_t size);

    NetReadResult Read(NetByteSource& source, Deliver deliver, void* context);
    // Bytes received by the latest Read (what the budget bounds).
    int64_t LastPassBytes() const { return m_passBytes; }

    int64_t m_expected = 0;  // 0 none under way, -1 unframed, n framed (header included)
    int64_t m_held = 0;

private:
    NetReadResult ReadHeader(NetByteSource& source, bool* any);
    // Makes room for more of the message under way, growing with what has
    // arrived; false when the buffer may not grow (unframed bytes at the cap).
    bool MakeRoom(int64_t available);
    int64_t m_passBytes = 0;
    std::vector<uint8_t> m_buffer;
};

inline uint32_t Net_ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
inline void Net_WriteU32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

// The payload of a delivered message: behind a 12-byte packet header the
// header's length, but never more than actually arrived; else all n bytes.
void NetPacket_Payload(const uint8_t* bytes, int32_t n, const uint8_t** payload, int32_t* length);
