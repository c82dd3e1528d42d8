// Filling a buffer range with a repeated value. See buffer.h.
#include <cstring>

#include "data/buffer.h"
#include "data/buffer_values.h"
#include "script/vm/arguments.h"

namespace buffer_fill_detail {

// The bytes a fill leaves behind at a logical position.
enum class Put { kValue, kZero, kKeep };

// Covers n bytes at the logical position p (taken modulo the size for a wrap
// buffer, going on at the start past the end): stores the value's bytes,
// zeroes them or keeps them; the used size is raised over them either way.
void Store(IBuffer& b, int64_t p, const uint8_t* bytes, int64_t n, Put put) {
    bool wrap = b.m_kind == BUFFER_WRAP;
    while (n > 0) {
        int32_t at = wrap ? buffer_values::Mod(p, b.m_size) : static_cast<int32_t>(p);
        int64_t piece = b.m_size - at;
        if (piece > n) piece = n;
        if (put == Put::kValue) {
            std::memcpy(b.m_pData + at, bytes, static_cast<size_t>(piece));
            bytes += piece;
        } else if (put == Put::kZero) {
            std::memset(b.m_pData + at, 0, static_cast<size_t>(piece));
        }
        if (at + piece > b.m_usedSize) b.m_usedSize = static_cast<int32_t>(at + piece);
        p += piece;
        n -= piece;
    }
}

int64_t RoundUp(int64_t p, int32_t alignment) { return (p + alignment - 1) / alignment * alignment; }

}  // namespace buffer_fill_detail

void IBuffer::Fill(int32_t offset, int32_t size, int32_t type, const RValue* value, int32_t stride, bool zeroGaps) {
    namespace d = buffer_fill_detail;
    if (m_size < 1 || m_pData == nullptr || type < 1 || type > 13 || type == BUFFER_U64) return;
    ArgumentTextScope scope;
    buffer_values::Encoded e;
    if (!buffer_values::Encode(type, value, &e, true) || e.count < 1) return;
    const uint8_t* bytes = buffer_values::Bytes(e);

    int64_t count = size < 0 ? m_size : size;
    int64_t start = offset;
    if (m_kind == BUFFER_WRAP) {
        start = buffer_values::Mod(offset, m_size);
    } else {
        if (offset < 0 || offset >= m_size) return;
        if (count > m_size - offset) count = m_size - offset;
    }
    int64_t length = stride >= 1 && stride < e.count ? stride : e.count;
    int64_t end = start + count;
    int64_t pos = start;
    int64_t done = 0;
    bool first = true;
    while (done < count) {
        int64_t valueStart = pos;
        bool wrote = false;
        bool placed = stride >= 1 || !first || pos % m_alignment == 0;
        if (count - done >= length && placed) {
            d::Store(*this, pos, bytes, length, d::Put::kValue);
            pos += length;
            done += length;
            wrote = true;
        }
        first = false;
        int64_t next = stride >= 1 ? valueStart + stride : d::RoundUp(pos, m_alignment);
        if (next > end) next = end;
        int64_t gap = next - pos;
        if (gap <= 0) {
            if (!wrote) break;
            continue;
        }
        d::Store(*this, pos, nullptr, gap, zeroGaps ? d::Put::kZero : d::Put::kKeep);
        pos = next;
        done += gap;
    }
}
