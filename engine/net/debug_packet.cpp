// Little-endian field access for debugger-link packets.
#include "net/debug_packet.h"

#include <cstring>

// Like the other readers, this goes through Bytes, the one place that checks bounds and moves the
// position. A null from there becomes the value 0.
uint8_t DebugReader::U8() {
    const uint8_t* p = Bytes(1);
    return p ? *p : 0;
}

uint32_t DebugReader::U32() {
    const uint8_t* p = Bytes(4);
    if (!p) return 0;
    // The bytes are widened before shifting, so a high top byte does not shift into a sign bit. 78
    // 56 34 12 reads as 0x12345678.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

uint64_t DebugReader::U64() {
    // Two statements fix the order: in a single expression the halves could be read in either
    // order.
    const uint64_t lo = U32();
    const uint64_t hi = U32();
    return lo | hi << 32;
}

double DebugReader::F64() {
    const uint64_t bits = U64();
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

bool DebugReader::String(std::string* out) {
    const uint32_t n = U32();
    // Failing first makes Bytes return null, so an oversized length and a short packet share one
    // exit.
    if (n > kDebugMaxString) Fail();
    const uint8_t* p = Bytes(n);
    if (!p) {
        out->clear();
        return false;
    }
    // The position has already moved past all n bytes. A field of 4 bytes "ab", NUL, "c" gives
    // "ab", and the next read starts after the "c".
    const void* nul = std::memchr(p, 0, n);
    const size_t len = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - p) : n;
    out->assign(reinterpret_cast<const char*>(p), len);
    return true;
}

const uint8_t* DebugReader::Bytes(size_t n) {
    // Comparing with what is left avoids adding m_pos + n, which could overflow. m_pos never
    // exceeds m_size, so the subtraction cannot wrap.
    if (m_failed || n > m_size - m_pos) {
        m_failed = true;
        return nullptr;
    }
    const uint8_t* p = m_bytes + m_pos;
    m_pos += n;
    return p;
}

void DebugWriter::U16(uint16_t v) {
    U8(static_cast<uint8_t>(v));
    U8(static_cast<uint8_t>(v >> 8));
}

void DebugWriter::U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
}

void DebugWriter::U64(uint64_t v) {
    U32(static_cast<uint32_t>(v));
    U32(static_cast<uint32_t>(v >> 32));
}

void DebugWriter::F32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    U32(bits);
}

void DebugWriter::F64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    U64(bits);
}

void DebugWriter::String(const char* text) {
    if (text == nullptr) text = "<null>";
    const size_t n = std::strlen(text) + 1;
    U32(static_cast<uint32_t>(n));
    Raw(text, n);
}

void DebugWriter::Bytes(const void* data, uint32_t n) {
    U32(n);
    Raw(data, n);
    // For n = 5 three zero bytes follow; for n = 8 the outer % 4 turns 4 into 0. The length word
    // counts only the real bytes.
    for (uint32_t pad = (4 - n % 4) % 4; pad > 0; --pad) U8(0);
}

void DebugWriter::Raw(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    if (n > 0) m_bytes.insert(m_bytes.end(), p, p + n);
}

void DebugWriter::PatchU32(size_t at, uint32_t v) {
    // A place not yet written in full is ignored, so a patch never makes the packet longer.
    if (at + 4 > m_bytes.size()) return;
    for (int i = 0; i < 4; ++i) m_bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

void DebugWriter::BeginReply(uint32_t command) {
    U32(kDebugMagic);
    // Placeholder for the size, at offset 4, where Finish writes the total.
    U32(0);
    U32(command);
}

bool Debug_CheckRequestHeader(const uint8_t* bytes, size_t size, uint32_t* command) {
    if (bytes == nullptr || size < kDebugRequestHeaderSize) return false;
    DebugReader r(bytes, size);
    if (r.U32() != kDebugMagic || r.U32() != kDebugRequestTag) return false;
    if (r.U32() != size) return false;
    *command = r.U32();
    return r.Ok();
}
