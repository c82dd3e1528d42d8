// Stream message assembly over any byte source.
#include "net/frame_reader.h"

#include <algorithm>

// Cuts a byte stream into messages and hands each to a callback. Read drives the work: ReadHeader
// classifies the first bytes and sets m_expected, MakeRoom enlarges the buffer, and m_held counts
// the bytes gathered so far. Both fields outlive a call, so a frame cut short continues in the
// next Read. Allocate discards such a partial message.
void NetFrameReader::Allocate(int32_t size) {
    m_buffer.assign(static_cast<size_t>(std::max(size, 16)), 0);
    m_expected = m_held = 0;
}

// Only ever enlarges. Held bytes are kept, but the storage may move, so pointers taken from Data()
// earlier must not be used afterwards.
void NetFrameReader::GrowTo(int64_t size) {
    if (size > static_cast<int64_t>(m_buffer.size())) m_buffer.resize(static_cast<size_t>(size));
}

NetReadResult NetFrameReader::ReadHeader(NetByteSource& source, bool* any) {
    if (source.Available() < 1) return NetReadResult::Nothing;
    const int32_t got = source.Receive(m_buffer.data(), static_cast<int32_t>(kNetPacketHeaderSize));
    if (got < 1) return NetReadResult::Nothing;
    *any = true;
    m_held = got;
    m_passBytes += got;
    if (got < static_cast<int32_t>(kNetPacketHeaderSize)) {
        m_expected = -1;
        return NetReadResult::Read;
    }
    const uint32_t magic = Net_ReadU32(m_buffer.data()), tag = Net_ReadU32(m_buffer.data() + 4);
    // Widened to 64 bits so that adding the header size cannot wrap: a length of 0xFFFFFFFF stays
    // above the cap and is refused.
    const int64_t word = Net_ReadU32(m_buffer.data() + 8);
    if (magic == kNetPacketMagic && tag == kNetPacketHeaderSize) {
        if (word > kNetMaxPayload) return NetReadResult::Refused;
        m_expected = word + kNetPacketHeaderSize;
    } else if (magic == kNetDebugMagic && tag == kNetDebugTag) {
        // This length already includes the header, so nothing is added. A value of 16 leaves 4
        // bytes to read after the 12 held.
        if (word < kNetDebugHeaderSize || word > kNetMaxDebugPacket) return NetReadResult::Refused;
        m_expected = word;
    } else {
        m_expected = -1;
    }
    // Nothing is reserved for the announced size here: MakeRoom grows the
    // buffer as the bytes come.
    return NetReadResult::Read;
}

bool NetFrameReader::MakeRoom(int64_t available) {
    const int64_t size = static_cast<int64_t>(m_buffer.size());
    if (m_held < size) return true;
    if (m_expected >= 1) {
        // With 4096 bytes held and read in a full 4096-byte buffer, 50000 available and 100000
        // expected, arriving is 54096. That exceeds the doubled 8192, so the buffer grows to
        // 54096.
        const int64_t arriving = m_held + std::min(available, std::max<int64_t>(kNetReadBudget - m_passBytes, 0));
        GrowTo(std::min(m_expected, std::max(size * 2, arriving)));
        return true;
    }
    if (m_held >= kNetMaxUnframed) return false;  // deliver what is held
    GrowTo(std::min<int64_t>(size * 2, kNetMaxUnframed));
    return true;
}

NetReadResult NetFrameReader::Read(NetByteSource& source, Deliver deliver, void* context) {
    if (m_buffer.empty()) Allocate(4096);
    bool any = false;
    m_passBytes = 0;
    for (int32_t turn = 0; turn < kNetReadIterations; ++turn) {
        if (m_expected == 0) {
            if (m_passBytes >= kNetReadBudget) break;
            const NetReadResult r = ReadHeader(source, &any);
            if (r == NetReadResult::Refused) return r;
            if (r == NetReadResult::Nothing) break;
        }
        const bool framed = m_expected >= 1;
        // Tested before asking the source for more, so a packet with an empty payload (expected
        // 12, held 12) is delivered at once.
        if (framed && m_held >= m_expected) {
            const int32_t n = static_cast<int32_t>(m_expected);
            // The state is reset before the callback, because after a false answer no member may
            // be touched.
            m_expected = m_held = 0;
            if (!deliver(context, m_buffer.data(), n)) return NetReadResult::Read;
            continue;
        }
        if (m_passBytes >= kNetReadBudget) break;
        const int32_t available = source.Available();
        // Nothing more now: unframed bytes are flushed below, a short frame
        // waits for the rest.
        if (available < 1) break;
        if (!MakeRoom(available)) break;
        const int64_t size = static_cast<int64_t>(m_buffer.size());
        // A framed read stops at the end of its message, which leaves the next header in the
        // source.
        const int64_t end = framed ? std::min(m_expected, size) : size;
        const int64_t wanted = std::min(end - m_held, kNetReadBudget - m_passBytes);
        if (wanted < 1) break;
        const int32_t got = source.Receive(m_buffer.data() + m_held, static_cast<int32_t>(wanted));
        if (got < 1) break;
        m_held += got;
        m_passBytes += got;
        any = true;
    }
    if (m_expected > 0 && m_held >= m_expected) {
        // Completed on the last turn: delivered now, since no more bytes may
        // come to wake the next pass.
        const int32_t n = static_cast<int32_t>(m_expected);
        m_expected = m_held = 0;
        deliver(context, m_buffer.data(), n);
        return NetReadResult::Read;
    }
    // An unfinished frame keeps m_expected and m_held for the next pass; only unframed bytes are
    // flushed below.
    if (m_expected > 0) return any ? NetReadResult::Read : NetReadResult::Nothing;
    if (m_held > 0) {
        const int32_t n = static_cast<int32_t>(m_held);
        m_expected = m_held = 0;
        deliver(context, m_buffer.data(), n);
    }
    return any ? NetReadResult::Read : NetReadResult::Nothing;
}

void NetPacket_Payload(const uint8_t* bytes, int32_t n, const uint8_t** payload, int32_t* length) {
    // With n of 20, a header length of 5 gives 5 and a length of 100 gives 8. Debugger requests do
    // not match and come back whole, header included.
    if (n >= static_cast<int32_t>(kNetPacketHeaderSize) && Net_ReadU32(bytes) == kNetPacketMagic &&
        Net_ReadU32(bytes + 4) == kNetPacketHeaderSize) {
        const int64_t word = Net_ReadU32(bytes + 8);
        *payload = bytes + kNetPacketHeaderSize;
        *length = static_cast<int32_t>(std::min<int64_t>(word, n - static_cast<int32_t>(kNetPacketHeaderSize)));
        return;
    }
    *payload = bytes;
    *length = n;
}
