// How buffer data types become bytes and back: the size table, the
// little-endian packing and the value conversions shared by the typed
// transfers, peek, poke and fill.
#pragma once
#include <cstdint>

#include "script/value/rvalue.h"

namespace buffer_values {

// Byte size of each type 0..13 (0 for texts and non-types).
inline constexpr int32_t kSizes[14] = {0, 1, 1, 2, 2, 4, 4, 2, 4, 8, 1, 0, 8, 0};

// A value converted for storage: up to 8 bytes, or a borrowed text.
struct Encoded {
    uint8_t bytes[8] = {};
    const char* text = nullptr;
    int32_t count = 0;
};

// False for no type or a value that gives no text. Texts are borrowed: the
// caller keeps an ArgumentTextScope open while it uses them. With
// `signedWords`, u16 and u32 go through the 32-bit signed conversion (fill).
bool Encode(int32_t type, const RValue* value, Encoded* e, bool signedWords = false);
inline const uint8_t* Bytes(const Encoded& e) {
    return e.text ? reinterpret_cast<const uint8_t*>(e.text) : e.bytes;
}
// The bytes of a numeric type (1..12 other than the texts) as a value.
void Decode(int32_t type, const uint8_t* bytes, RValue* out);

// a modulo m in 0..m-1 (m > 0), for negative a too.
inline int32_t Mod(int64_t a, int32_t m) {
    int64_t r = a % m;
    return static_cast<int32_t>(r < 0 ? r + m : r);
}

}  // namespace buffer_values
