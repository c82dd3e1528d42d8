/*
 * Computes SHA-1 digests piece by piece. SHA1_Reset must run first; SHA1_Input then gathers bytes
 * in the context's block and has ProcessBlock fold each full 64 bytes into the hash. SHA1_Result
 * pads and folds in the tail, after which the context takes no more input until the next reset.
 * All state lives in the caller's context.
 */
#include "base/sha1.h"

namespace sha1_detail {

// s must stay within 1..31, because a shift by 32 is undefined for a 32-bit value.
inline uint32_t Rotl(uint32_t x, int s) { return (x << s) | (x >> (32 - s)); }

void ProcessBlock(SHA1Context* c) {
    uint32_t w[80];
    // Words are read big-endian whatever the host order: bytes 61 62 63 80 become 0x61626380.
    for (int t = 0; t < 16; ++t)
        w[t] = (uint32_t(c->block[4 * t]) << 24) | (uint32_t(c->block[4 * t + 1]) << 16) |
               (uint32_t(c->block[4 * t + 2]) << 8) | uint32_t(c->block[4 * t + 3]);
    for (int t = 16; t < 80; ++t) w[t] = Rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
    uint32_t a = c->hash[0], b = c->hash[1], cc = c->hash[2], d = c->hash[3], e = c->hash[4];
    for (int t = 0; t < 80; ++t) {
        uint32_t f, k;
        if (t < 20) {
            f = (b & cc) | (~b & d);
            k = 0x5A827999;
        } else if (t < 40) {
            f = b ^ cc ^ d;
            k = 0x6ED9EBA1;
        } else if (t < 60) {
            f = (b & cc) | (b & d) | (cc & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ cc ^ d;
            k = 0xCA62C1D6;
        }
        uint32_t temp = Rotl(a, 5) + f + e + w[t] + k;
        e = d;
        d = cc;
        cc = Rotl(b, 30);
        b = a;
        a = temp;
    }
    c->hash[0] += a;
    c->hash[1] += b;
    c->hash[2] += cc;
    c->hash[3] += d;
    c->hash[4] += e;
    c->blockIndex = 0;
}

void PadMessage(SHA1Context* c) {
    c->block[c->blockIndex++] = 0x80;
    // The length needs the last 8 bytes. A 55-byte tail leaves the index at exactly 56 and fits; a
    // 56-byte tail makes it 57 and costs an extra block.
    if (c->blockIndex > 56) {
        while (c->blockIndex < 64) c->block[c->blockIndex++] = 0;
        ProcessBlock(c);
    }
    while (c->blockIndex < 56) c->block[c->blockIndex++] = 0;
    for (int i = 0; i < 4; ++i) {
        c->block[56 + i] = uint8_t(c->lengthHigh >> (24 - 8 * i));
        c->block[60 + i] = uint8_t(c->lengthLow >> (24 - 8 * i));
    }
    ProcessBlock(c);
}

}  // namespace sha1_detail

void SHA1_Reset(SHA1Context* context) {
    context->hash[0] = 0x67452301;
    context->hash[1] = 0xEFCDAB89;
    context->hash[2] = 0x98BADCFE;
    context->hash[3] = 0x10325476;
    context->hash[4] = 0xC3D2E1F0;
    context->lengthLow = context->lengthHigh = 0;
    context->blockIndex = 0;
    context->computed = 0;
    context->corrupted = 0;
}

void SHA1_Input(SHA1Context* context, const void* bytes, uint32_t count) {
    if (count == 0) return;
    if (context->computed || context->corrupted) {
        context->corrupted = 1;
        return;
    }
    auto* in = static_cast<const uint8_t*>(bytes);
    for (uint32_t i = 0; i < count; ++i) {
        context->block[context->blockIndex++] = in[i];
        context->lengthLow += 8;
        // The low word grows in steps of 8, so it passes through exactly 0 when it wraps, at 2^29
        // bytes; that is the moment to carry.
        if (context->lengthLow == 0 && ++context->lengthHigh == 0) {
            context->corrupted = 1;  // the bit length no longer fits 64 bits
            return;
        }
        if (context->blockIndex == 64) sha1_detail::ProcessBlock(context);
    }
}

int32_t SHA1_Result(SHA1Context* context) {
    if (context->corrupted) return 0;
    // Padding alters the hash, so it runs once; repeated calls find the same digest.
    if (!context->computed) {
        sha1_detail::PadMessage(context);
        context->computed = 1;
    }
    return 1;
}
