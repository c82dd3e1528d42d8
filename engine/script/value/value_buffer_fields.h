// The fixed-size fields of saved-game records over a value buffer: writers,
// and a reader whose failure sticks (after the first short read every later
// read fails), with counts bounded by the bytes that remain.
#pragma once
#include <cstdint>

#include "script/value/value_serialise.h"

inline void Fields_PutS32(IValueBuffer* b, int32_t v) { b->WriteItem(BUFFER_S32, &v, 4); }
inline void Fields_PutU32(IValueBuffer* b, uint32_t v) { b->WriteItem(BUFFER_U32, &v, 4); }
inline void Fields_PutF32(IValueBuffer* b, float v) { b->WriteItem(BUFFER_F32, &v, 4); }

struct FieldReader {
    IValueBuffer* b;
    bool ok = true;
    int32_t S32() {
        int32_t v = 0;
        ok = ok && b->ReadItem(BUFFER_S32, &v, 4);
        return v;
    }
    uint32_t U32() {
        uint32_t v = 0;
        ok = ok && b->ReadItem(BUFFER_U32, &v, 4);
        return v;
    }
    float F32() {
        float v = 0.0f;
        ok = ok && b->ReadItem(BUFFER_F32, &v, 4);
        return v;
    }
    bool Bool() { return S32() > 0; }
    uint8_t Flag() { return S32() != 0 ? 1 : 0; }
    // A count of items of at least `bytes` bytes each, bounded by what remains.
    bool Count(int32_t& n, uint64_t bytes) {
        n = S32();
        ok = ok && n >= 0 && static_cast<uint64_t>(n) <= b->Remaining() / bytes;
        return ok;
    }
};
