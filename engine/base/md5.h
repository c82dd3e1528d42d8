// MD5 message digest (RFC 1321) over bytes given in pieces. Allocates nothing.
#pragma once
#include <cstdint>

struct MD5Context {
    uint32_t bitCount[2];  // message length in bits, low word first
    uint32_t state[4];
    uint8_t buffer[64];    // bytes of the block not yet processed
    uint8_t digest[16];    // written by MD5_Final
};
static_assert(sizeof(MD5Context) == 104);

void MD5_Init(MD5Context* context);
void MD5_Update(MD5Context* context, const void* bytes, uint32_t count);
// Pads the message and writes the 16-byte digest into context->digest.
void MD5_Final(MD5Context* context);
