// SHA-1 message digest (RFC 3174 / FIPS 180) over bytes given in pieces.
// Allocates nothing.
#pragma once
#include <cstdint>

struct SHA1Context {
    uint32_t hash[5];      // the digest once SHA1_Result answered 1
    uint32_t lengthLow;    // message length in bits
    uint32_t lengthHigh;
    uint8_t block[64];
    int32_t blockIndex;
    int32_t computed;
    int32_t corrupted;
};

void SHA1_Reset(SHA1Context* context);
// Adds count bytes. Input after the result was taken, or a message longer
// than 2^64 bits, marks the context corrupted.
void SHA1_Input(SHA1Context* context, const void* bytes, uint32_t count);
// 0 for a corrupted context; otherwise pads the message (first call only)
// and answers 1, the digest being context->hash.
int32_t SHA1_Result(SHA1Context* context);
