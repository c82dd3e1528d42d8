/*
 * Feeds bytes through a reflected CRC-32 register, using constant tables built at compile time.
 * Text goes byte by byte through Step up to its zero byte; buffers take sixteen bytes at a time on
 * little-endian machines and finish with Step, with the same result. Since the register is
 * returned as it stands, it can be passed as the next start value to continue over further data.
 */
#include "base/crc32.h"

#include <array>
#include <bit>
#include <cstring>

namespace crc32_detail {

constexpr uint32_t kPolynomial = 0xEDB88320u;

constexpr uint32_t TableEntry(uint32_t i) {
    uint32_t c = i;
    // One shift per bit, low bit first: 128 shifts down to 1 in seven rounds, and the eighth gives
    // the polynomial itself.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ kPolynomial : c >> 1;
    return c;
}

// kTables[0] is the classic byte table; kTables[1..15] let the buffer loop
// consume sixteen bytes per step (the same register, computed faster).
using Tables = std::array<std::array<uint32_t, 256>, 16>;
constexpr Tables MakeTables() {
    Tables t{};
    for (uint32_t i = 0; i < 256; ++i) t[0][i] = TableEntry(i);
    // Entry i of table k is entry i of table 0 carried through k further zero bytes.
    for (int k = 1; k < 16; ++k)
        for (uint32_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    return t;
}

constinit const Tables kTables = MakeTables();

inline uint32_t Step(uint32_t reg, uint8_t b) { return (reg >> 8) ^ kTables[0][(reg ^ b) & 0xFF]; }

inline uint32_t Load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

}  // namespace crc32_detail

void CRC32_BuildTable() {}

bool CRC32_CheckTable() {
    for (uint32_t i = 0; i < 256; ++i)
        if (crc32_detail::kTables[0][i] != crc32_detail::TableEntry(i)) return false;
    return true;
}

uint32_t CRC32_TextFrom(const char* text, uint32_t start) {
    uint32_t reg = start;
    if (!text) return reg;
    for (auto* p = reinterpret_cast<const uint8_t*>(text); *p; ++p) reg = crc32_detail::Step(reg, *p);
    return reg;
}

uint32_t CRC32_String(const char* text) { return CRC32_TextFrom(text, 0xFFFFFFFFu); }
uint32_t CRC32_Text(const char* text) { return CRC32_TextFrom(text, 0xFFFFFFFFu); }

uint32_t CRC32_BufferFrom(const void* bytes, int32_t count, uint32_t start) {
    using namespace crc32_detail;
    uint32_t reg = start;
    if (!bytes || count <= 0) return reg;
    auto* p = static_cast<const uint8_t*>(bytes);
    size_t n = static_cast<size_t>(count);
    // The table order below needs the first byte in the low bits of each word; other machines use
    // the byte loop for the whole buffer.
    if constexpr (std::endian::native == std::endian::little) {
        const auto& t = kTables;
        for (; n >= 16; n -= 16, p += 16) {
            uint32_t w0 = Load32(p) ^ reg, w1 = Load32(p + 4), w2 = Load32(p + 8), w3 = Load32(p + 12);
            // The first byte has fifteen bytes after it and so uses table 15; the last uses table
            // 0.
            reg = t[15][w0 & 0xFF] ^ t[14][(w0 >> 8) & 0xFF] ^ t[13][(w0 >> 16) & 0xFF] ^ t[12][w0 >> 24] ^
                  t[11][w1 & 0xFF] ^ t[10][(w1 >> 8) & 0xFF] ^ t[9][(w1 >> 16) & 0xFF] ^ t[8][w1 >> 24] ^
                  t[7][w2 & 0xFF] ^ t[6][(w2 >> 8) & 0xFF] ^ t[5][(w2 >> 16) & 0xFF] ^ t[4][w2 >> 24] ^
                  t[3][w3 & 0xFF] ^ t[2][(w3 >> 8) & 0xFF] ^ t[1][(w3 >> 16) & 0xFF] ^ t[0][w3 >> 24];
        }
    }
    for (; n > 0; --n, ++p) reg = Step(reg, *p);
    return reg;
}

uint32_t CRC32_Buffer(const void* bytes, int32_t count) { return CRC32_BufferFrom(bytes, count, 0xFFFFFFFFu); }
