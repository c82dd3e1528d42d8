// Buffer type conversions. See buffer_values.h.
#include "data/buffer_values.h"

#include <cstring>

#include "base/half_float.h"
#include "data/buffer.h"
#include "script/vm/arguments.h"

namespace buffer_values {
namespace {

// Shifting puts the low byte first whatever the host's byte order, and bytes above n are dropped:
// 0x1234 with n = 2 is stored as 34 12.
void PutLE(uint8_t* out, uint64_t v, int32_t n) {
    for (int32_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint64_t GetLE(const uint8_t* in, int32_t n) {
    uint64_t v = 0;
    // The cast comes before the shift because a plain byte is promoted to int, which cannot be
    // shifted by 32 or more.
    for (int32_t i = 0; i < n; ++i) v |= static_cast<uint64_t>(in[i]) << (8 * i);
    return v;
}

}  // namespace

// Numeric cases fill the bytes and take their count from kSizes at the end; texts set their own
// count and return early. On false the count is not set, so callers must check the answer first.
bool Encode(int32_t type, const RValue* value, Encoded* e, bool signedWords) {
    switch (type) {
        case BUFFER_U8:
        // Both byte types keep just the low 8 bits, so 300 is stored as 44 and -1 as 255; the sign
        // matters only in Decode.
        case BUFFER_S8: PutLE(e->bytes, static_cast<uint32_t>(ZoGetInt32(value, 0)), 1); break;
        case BUFFER_U16:
            PutLE(e->bytes, signedWords ? static_cast<uint32_t>(ZoGetInt32(value, 0)) : ZoGetUint32(value, 0), 2);
            break;
        case BUFFER_S16: PutLE(e->bytes, static_cast<uint32_t>(ZoGetInt32(value, 0)), 2); break;
        case BUFFER_U32:
            PutLE(e->bytes, signedWords ? static_cast<uint32_t>(ZoGetInt32(value, 0)) : ZoGetUint32(value, 0), 4);
            break;
        case BUFFER_S32: PutLE(e->bytes, static_cast<uint32_t>(ZoGetInt32(value, 0)), 4); break;
        case BUFFER_F16: PutLE(e->bytes, Half_FromFloat(ZoGetFloat(value, 0)), 2); break;
        case BUFFER_F32: {
            float f = ZoGetFloat(value, 0);
            uint32_t bits;
            // memcpy takes the bit pattern without breaking the aliasing rules: 1.0 becomes
            // 0x3F800000, stored as 00 00 80 3F.
            std::memcpy(&bits, &f, 4);
            PutLE(e->bytes, bits, 4);
            break;
        }
        case BUFFER_F64: {
            double d = ZoGetReal(value, 0);
            uint64_t bits;
            std::memcpy(&bits, &d, 8);
            PutLE(e->bytes, bits, 8);
            break;
        }
        case BUFFER_BOOL: e->bytes[0] = ZoGetBool(value, 0) ? 1 : 0; break;
        case BUFFER_U64: PutLE(e->bytes, static_cast<uint64_t>(ZoGetInt64(value, 0)), 8); break;
        case BUFFER_STRING:
        case BUFFER_TEXT: {
            e->text = ZoGetString(value, 0);
            if (e->text == nullptr) return false;
            // A string's terminator is part of its data and a text's is not: "abc" counts 4 or 3.
            // An empty text therefore succeeds with a count of 0, which Fill tests for separately.
            size_t len = std::strlen(e->text) + (type == BUFFER_STRING ? 1 : 0);
            if (len > 0x7FFFFFFF) return false;
            e->count = static_cast<int32_t>(len);
            return true;
        }
        default: return false;
    }
    e->count = kSizes[type];
    return true;
}

void Decode(int32_t type, const uint8_t* b, RValue* out) {
    // The range test keeps the kSizes index in bounds. Types outside it read no bytes at all and
    // end in the default case as 0.0.
    uint64_t v = GetLE(b, type >= 1 && type <= 12 ? kSizes[type] : 0);
    switch (type) {
        case BUFFER_U8: RValue_SetInt32(out, static_cast<int32_t>(v & 0xFF)); break;
        // The narrowing cast brings the sign back: byte 0xFF reads as -1 here and as 255 for u8.
        case BUFFER_S8: RValue_SetInt32(out, static_cast<int8_t>(v)); break;
        case BUFFER_U16: RValue_SetInt32(out, static_cast<int32_t>(v & 0xFFFF)); break;
        case BUFFER_S16: RValue_SetInt32(out, static_cast<int16_t>(v)); break;
        // Values above 2147483647 do not fit an int32, so u32 answers an int64: 0xFFFFFFFF gives
        // 4294967295.
        case BUFFER_U32: RValue_SetInt64(out, static_cast<int64_t>(v & 0xFFFFFFFFu)); break;
        case BUFFER_S32: RValue_SetInt32(out, static_cast<int32_t>(static_cast<uint32_t>(v))); break;
        case BUFFER_F16: RValue_SetReal(out, Half_ToFloat(static_cast<uint16_t>(v))); break;
        case BUFFER_F32: {
            uint32_t bits = static_cast<uint32_t>(v);
            float f;
            std::memcpy(&f, &bits, 4);
            RValue_SetReal(out, f);
            break;
        }
        case BUFFER_F64: {
            double d;
            std::memcpy(&d, &v, 8);
            RValue_SetReal(out, d);
            break;
        }
        // Encode stores only 0 or 1, but bytes from other sources may hold more; any non-zero byte
        // reads as 1.
        case BUFFER_BOOL: RValue_SetInt32(out, (v & 0xFF) != 0 ? 1 : 0); break;
        // Values of 2^63 and up come out negative, since the result is signed.
        case BUFFER_U64: RValue_SetInt64(out, static_cast<int64_t>(v)); break;
        default: RValue_SetReal(out, 0.0); break;
    }
}

}  // namespace buffer_values
