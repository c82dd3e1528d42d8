// The value stream over a game buffer.
#include "runner/app/buffer_value_stream.h"

#include <cstring>

#include "data/buffer.h"
#include "script/value/rvalue.h"

namespace {

// Carries typed values to and from a game buffer by wrapping each one in an RValue for the
// buffer's own Write and Read. WriteItem goes from raw bytes to RValue, ReadItem and ReadText go
// back, and IntOf takes the whole number from whichever kind Read delivered. The buffer's
// m_position is the shared cursor, put back after a read that fails part way. Writes return
// nothing, so a failure shows only in m_writeFailed.
int64_t IntOf(const RValue& v) {
    if (v.Kind() == VALUE_INT64) return v.v64;
    if (v.Kind() == VALUE_INT32) return v.v32;
    return static_cast<int64_t>(v.val);
}

}  // namespace

void BufferValueStream::WriteItem(int32_t type, const void* bytes, uint32_t size) {
    RValue v = RValue_MakeUndefined();
    switch (type) {
        case BUFFER_STRING: RValue_SetString(&v, static_cast<const char*>(bytes)); break;
        case BUFFER_S32: {
            int32_t n = 0;
            std::memcpy(&n, bytes, 4);
            RValue_SetReal(&v, n);
            break;
        }
        case BUFFER_U32: {
            uint32_t n = 0;
            std::memcpy(&n, bytes, 4);
            // A real holds every 32-bit integer exactly, so 4294967295 survives the trip.
            RValue_SetReal(&v, n);
            break;
        }
        case BUFFER_F32: {
            float f = 0.0f;
            std::memcpy(&f, bytes, 4);
            RValue_SetReal(&v, f);
            break;
        }
        case BUFFER_F64: {
            double d = 0.0;
            std::memcpy(&d, bytes, 8);
            RValue_SetReal(&v, d);
            break;
        }
        case BUFFER_U64: {
            int64_t n = 0;
            std::memcpy(&n, bytes, 8);
            // Stays an integer because a real is exact only up to 2^53; larger 64-bit values would
            // lose their low bits.
            RValue_SetInt64(&v, n);
            break;
        }
        case BUFFER_S16: {
            int16_t n = 0;
            std::memcpy(&n, bytes, 2);
            RValue_SetReal(&v, n);
            break;
        }
        default: m_writeFailed = true; return;
    }
    (void)size;
    // The flag is only ever set here, so one check after a run of writes covers them all.
    if (m_buffer == nullptr || m_buffer->Write(type, &v) != 0) m_writeFailed = true;
    RValue_Release(&v);
}

// The cursor is saved before Read because both a failed Read and an unsupported type must leave it
// where it was.
bool BufferValueStream::ReadItem(int32_t type, void* out, uint32_t size) {
    if (m_buffer == nullptr) return false;
    const int32_t position = m_buffer->m_position;
    RValue v = RValue_MakeUndefined();
    if (m_buffer->Read(type, &v) != 0) {
        RValue_Release(&v);
        m_buffer->m_position = position;
        return false;
    }
    bool ok = true;
    switch (type) {
        case BUFFER_S32: {
            const auto n = static_cast<int32_t>(IntOf(v));
            std::memcpy(out, &n, 4);
            break;
        }
        case BUFFER_U32: {
            // Going through 64 bits keeps the upper half of the range: 4000000000 does not fit in
            // an int32_t but narrows correctly from an int64_t.
            const auto n = static_cast<uint32_t>(IntOf(v));
            std::memcpy(out, &n, 4);
            break;
        }
        case BUFFER_F32: {
            const auto f = static_cast<float>(v.val);
            std::memcpy(out, &f, 4);
            break;
        }
        case BUFFER_F64: std::memcpy(out, &v.val, 8); break;
        case BUFFER_U64: {
            const int64_t n = IntOf(v);
            std::memcpy(out, &n, 8);
            break;
        }
        case BUFFER_S16: {
            const auto n = static_cast<int16_t>(IntOf(v));
            std::memcpy(out, &n, 2);
            break;
        }
        default: ok = false; break;
    }
    (void)size;
    RValue_Release(&v);
    if (!ok) m_buffer->m_position = position;
    return ok;
}

// The returned pointer refers to m_text, so it holds only until the next successful ReadText or
// the end of the stream.
bool BufferValueStream::ReadText(const char** text) {
    if (m_buffer == nullptr || m_buffer->m_pData == nullptr) return false;
    const int32_t position = m_buffer->m_position;
    const int32_t end = m_buffer->m_usedSize < m_buffer->m_size ? m_buffer->m_usedSize : m_buffer->m_size;
    // Texts are not aligned beyond the buffer's own rounding, which Read
    // applies; the terminator must lie inside the bytes written.
    if (position < 0 || position >= end) return false;
    if (std::memchr(m_buffer->m_pData + position, 0, static_cast<size_t>(end - position)) == nullptr) return false;
    RValue v = RValue_MakeUndefined();
    if (m_buffer->Read(BUFFER_STRING, &v) != 0 || v.Kind() != VALUE_STRING) {
        RValue_Release(&v);
        m_buffer->m_position = position;
        return false;
    }
    const char* s = RValue_GetString(&v);
    // Copied before the release below, because s may point into the string v holds.
    m_text = s != nullptr ? s : "";
    RValue_Release(&v);
    *text = m_text.c_str();
    return true;
}

uint64_t BufferValueStream::Remaining() const {
    // Testing first avoids a wrapped result: size 10 and position 12 would otherwise give -2, a
    // huge unsigned number.
    if (m_buffer == nullptr || m_buffer->m_position >= m_buffer->m_size) return 0;
    return static_cast<uint64_t>(m_buffer->m_size - m_buffer->m_position);
}
