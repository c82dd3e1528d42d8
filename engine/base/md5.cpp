/*
 * Computes an MD5 digest over input fed in pieces of any size. The context carries the chaining
 * state, a 64-bit count of message bits and a buffer for bytes that do not yet fill a 64-byte
 * block. MD5_Init comes first, then the MD5_Update calls, then MD5_Final, which pads through
 * MD5_Update and so changes the state: another message needs MD5_Init again.
 */
#include "base/md5.h"

#include <cstring>

namespace md5_detail {

inline uint32_t Rotl(uint32_t x, int s) { return (x << s) | (x >> (32 - s)); }

// Per-round shift amounts and the sine-derived constants of the standard.
constexpr int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                            5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                            4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                            6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

void Transform(uint32_t state[4], const uint8_t block[64]) {
    uint32_t x[16];
    // Shifts build the words little-endian whatever the host's byte order or the block's
    // alignment: 01 02 03 04 becomes 0x04030201.
    for (int i = 0; i < 16; ++i)
        x[i] = uint32_t(block[4 * i]) | (uint32_t(block[4 * i + 1]) << 8) | (uint32_t(block[4 * i + 2]) << 16) |
               (uint32_t(block[4 * i + 3]) << 24);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (b & d) | (c & ~d);
            g = (5 * i + 1) & 15;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) & 15;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) & 15;
        }
        // The order matters: b's new value needs the old a and b, so a is assigned last, and t
        // keeps d before c overwrites it.
        uint32_t t = d;
        d = c;
        c = b;
        b = b + Rotl(a + f + kSine[i] + x[g], kShift[i]);
        a = t;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

}  // namespace md5_detail

void MD5_Init(MD5Context* context) {
    context->bitCount[0] = context->bitCount[1] = 0;
    context->state[0] = 0x67452301;
    context->state[1] = 0xefcdab89;
    context->state[2] = 0x98badcfe;
    context->state[3] = 0x10325476;
}

void MD5_Update(MD5Context* context, const void* bytes, uint32_t count) {
    if (count == 0) return;
    auto* in = static_cast<const uint8_t*>(bytes);
    // Taken before the count grows: the bytes already waiting in the buffer.
    uint32_t used = (context->bitCount[0] >> 3) & 63;
    uint32_t lowBits = count << 3;
    context->bitCount[0] += lowBits;
    // A sum below its addend means the low word wrapped. The next line adds the three bits that
    // count << 3 pushed out.
    if (context->bitCount[0] < lowBits) ++context->bitCount[1];
    context->bitCount[1] += count >> 29;

    uint32_t room = 64 - used;
    uint32_t i = 0;
    if (count >= room) {
        std::memcpy(context->buffer + used, in, room);
        md5_detail::Transform(context->state, context->buffer);
        // Runs while a whole block remains: with 10 bytes buffered and count 130, 54 fill the
        // buffer, 64 are hashed from the input and 12 are kept.
        for (i = room; i + 63 < count; i += 64) md5_detail::Transform(context->state, in + i);
        used = 0;
    }
    std::memcpy(context->buffer + used, in + i, count - i);
}

void MD5_Final(MD5Context* context) {
    uint8_t length[8];
    // Saved before padding, since MD5_Update counts the padding too.
    for (int i = 0; i < 8; ++i) length[i] = uint8_t(context->bitCount[i / 4] >> (8 * (i % 4)));
    static const uint8_t kPadding[64] = {0x80};
    uint32_t used = (context->bitCount[0] >> 3) & 63;
    // Leaves 8 bytes of a block for the length: 55 used takes 1 byte of padding, 56 takes 64. The
    // second update thus completes the last block.
    uint32_t padLen = used < 56 ? 56 - used : 120 - used;
    MD5_Update(context, kPadding, padLen);
    MD5_Update(context, length, 8);
    for (int i = 0; i < 16; ++i) context->digest[i] = uint8_t(context->state[i / 4] >> (8 * (i % 4)));
}
