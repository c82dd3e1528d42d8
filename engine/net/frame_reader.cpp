// Stream message assembly over any byte source.
#include "net/frame_reader.h"

#include <algorithm>

void NetFrameReader::Allocate(int32_t size) {
    m_buffer.assign(static_cast<size_t>(std::max(size, 16)), 0);
    m_expected = m_held = 0;
}

void NetFrameReader::GrowTo(int64_t size) {
    if (size > static_cast<int64_t>(m_buffer.size())) m_buffer.resize(static_cast<size_t>(size));
}

NetReadResult NetFrameReader::ReadHeader(NetByteSource& source, bool* any) {
    if (source.Available() < 1) return NetReadResult::Nothing;
    const int32_t got = source.Receive(m_buffer.data(), static_cast<int32_t>(kNetPacketHeaderSize));
    if (got < 1) return NetReadResult::Nothing;
    *any = true;
    m_held = got;
    if (got < static_cast<int32_t>(kNetPacketHeaderSize)) {
        m_expected = -1;
        return NetReadResult::Read;
    }
    const uint32_t magic = Net_ReadU32(m_buffer.data()), tag = Net_ReadU32(m_buffer.data() + 4);
    const int64_t word = Net_ReadU32(m_buffer.data() + 8);
    if (magic == kNetPacketMagic && tag == kNetPacketHeaderSize) {
        if (word > kNetMaxPayload) return NetReadResult::Refused;
        m_expected = word + kNetPacketHeaderSize;
    } else if (magic == kNetDebugMagic && tag == kNetDebugTag) {
        if (word < kNetDebugHeaderSize || word > kNetMaxDebugPacket) return NetReadResult::Refused;
        m_expected = word;
    } else {
        m_expected = -1;
    }
    GrowTo(m_expected);
    return NetReadResult::Read;
}

NetReadResult NetFrameReader::Read(NetByteSource& source, Deliver deliver, void* context) {
    if (m_buffer.empty()) Allocate(4096);
    bool any = false;
    for (;;) {
        if (m_expected == 0) {
            const NetReadResult r = ReadHeader(source, &any);
            if (r == NetReadResult::Refused) return r;
            if (r == NetReadResult::Nothing) break;
        }
        const bool framed = m_expected >= 1;
        const int64_t wanted = (framed ? m_expected : static_cast<int64_t>(m_buffer.size())) - m_held;
        bool complete = framed && m_held >= m_expected;
        if (!complete && source.Available() > 0 && wanted > 0) {
            const int32_t got = source.Receive(m_buffer.data() + m_held, static_cast<int32_t>(wanted));
            if (got < 1) break;
            m_held += got;
            any = true;
            complete = framed && m_held >= m_expected;
        } else if (!complete) {
            if (!framed) break;  // unframed: flush below
            break;                 // framed message still short: wait for the rest
        }
        if (complete) {
            const int32_t n = static_cast<int32_t>(m_expected);
            m_expected = m_held = 0;
            if (!deliver(context, m_buffer.data(), n)) return NetReadResult::Read;
            continue;
        }
        if (m_held >= static_cast<int64_t>(m_buffer.size())) {
            if (!framed && m_held >= kNetMaxUnframed) break;  // deliver what is held
            GrowTo(std::min<int64_t>(static_cast<int64_t>(m_buffer.size()) * 2, kNetMaxUnframed));
        }
    }
    if (m_expected > 0) return any ? NetReadResult::Read : NetReadResult::Nothing;
    if (m_held > 0) {
        const int32_t n = static_cast<int32_t>(m_held);
        m_expected = m_held = 0;
        deliver(context, m_buffer.data(), n);
    }
    return any ? NetReadResult::Read : NetReadResult::Nothing;
}

void NetPacket_Payload(const uint8_t* bytes, int32_t n, const uint8_t** payload, int32_t* length) {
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
