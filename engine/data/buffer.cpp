// The buffer object: construction, typed transfers, cursor, resizing and the
// copy rule. See buffer.h.
#include "data/buffer.h"

#include <cstring>

#include "base/memory_manager.h"
#include "data/buffer_values.h"
#include "script/vm/arguments.h"

namespace buffer_detail {

using buffer_values::Mod;

// The shared copy rule. `grow` may resize through `owner` (null for plain blocks).
int32_t CopyCore(IBuffer* owner, uint8_t* dst, int32_t dstSize, const uint8_t* src, int32_t srcSize,
                 int32_t srcOffset, int32_t count, int32_t dstOffset, bool grow, bool wrapDst, bool wrapSrc) {
    // Failures answer -1 or -2, while success answers a position of 0 or more, so callers can test
    // the sign.
    if (src == nullptr || srcSize < 1) return -1;
    int64_t n = count < 0 ? srcSize : count;
    int32_t s;
    // A wrapping source does not limit the count: 3 bytes ABC from offset 1 with count 5 give
    // BCABC. Otherwise the start is clamped to the last byte and the count cut to what follows it.
    if (wrapSrc) {
        s = Mod(srcOffset, srcSize);
    } else {
        s = srcOffset < 0 ? 0 : (srcOffset > srcSize - 1 ? srcSize - 1 : srcOffset);
        if (n > srcSize - s) n = srcSize - s;
    }
    int64_t d = dstOffset < 0 ? 0 : dstOffset;
    // Growth comes before any wrapping or cutting of the destination, so a growing copy keeps its
    // full count.
    if (grow && owner != nullptr && d + n > dstSize) {
        // Leaves room for the alignment padding that Resize adds, so the block size stays within
        // 31 bits.
        if (d + n > 0x7FFFFFFF - BUFFER_MAX_ALIGNMENT) return -2;
        // The source may live in the destination's block: keep its offset.
        bool selfSource = src >= owner->m_pData && src < owner->m_pData + owner->m_size;
        // Resize frees the old block, which would leave src dangling when a buffer is copied into
        // itself. The offset is taken now and applied to the new block.
        ptrdiff_t srcShift = selfSource ? src - owner->m_pData : 0;
        owner->Resize(static_cast<int32_t>(d + n));
        // Resize reports a refusal by leaving the size as it was, so the size itself is compared.
        if (owner->m_size != d + n) return -2;
        dst = owner->m_pData;
        dstSize = owner->m_size;
        if (selfSource) src = owner->m_pData + srcShift;
    } else {
        if (dstSize < 1 || dst == nullptr) return -1;
        if (wrapDst) {
            d = Mod(d, dstSize);
        } else {
            // Without wrapping, a start past the end is refused, but a copy that merely runs over
            // the end is shortened.
            if (d >= dstSize) return -1;
            if (n > dstSize - d) n = dstSize - d;
        }
    }
    if (n <= 0) return static_cast<int32_t>(d);
    int64_t end;
    if (wrapDst || wrapSrc) {
        int64_t left = n;
        bool wrapped = false;
        while (left > 0) {
            // Each piece ends at the nearer of the two block ends. With 8 destination bytes, d = 6
            // and n = 4, two bytes go to 6 and 7, then two to 0 and 1; the answer is 2.
            int64_t piece = left;
            if (piece > dstSize - d) piece = dstSize - d;
            if (piece > srcSize - s) piece = srcSize - s;
            std::memmove(dst + d, src + s, static_cast<size_t>(piece));
            left -= piece;
            d += piece;
            s += static_cast<int32_t>(piece);
            if (d >= dstSize) {
                d = 0;
                wrapped = true;
            }
            if (s >= srcSize) s = 0;
        }
        // Once the end has been reached, the whole block counts as used, although d may be small
        // again.
        end = wrapped ? dstSize : d;
    } else {
        // memmove, because source and destination ranges may overlap within one buffer.
        std::memmove(dst + d, src + s, static_cast<size_t>(n));
        d += n;
        end = d;
    }
    if (owner != nullptr) {
        // The used size only rises here and stays within the buffer's size.
        int64_t used = owner->m_usedSize > end ? owner->m_usedSize : end;
        owner->m_usedSize = static_cast<int32_t>(used > owner->m_size ? owner->m_size : used);
    }
    return static_cast<int32_t>(d);
}

}  // namespace buffer_detail

// The range test keeps a bad type from indexing outside the size table.
int32_t Buffer_SizeOf(int32_t type) { return type >= 1 && type <= 13 ? buffer_values::kSizes[type] : 0; }

// Doubles from 1: 5 gives 8, 0 or a negative request gives 1, and 5000 stops at 1024.
// AlignCursor's mask relies on the result being a power of two.
int32_t Buffer_RoundAlignment(int32_t alignment) {
    int32_t a = 1;
    while (a < alignment && a < BUFFER_MAX_ALIGNMENT) a <<= 1;
    return a;
}

IBuffer::IBuffer() { m_scratch = RValue_MakeUndefined(); }

IBuffer::IBuffer(int32_t size, int32_t kind, int32_t alignment) {
    // Gives the scratch value a defined state, since the destructor releases it.
    m_scratch = RValue_MakeUndefined();
    m_kind = kind;
    m_alignment = Buffer_RoundAlignment(alignment);
    if (size < 0) size = 0;
    // The extra bytes let m_pData move forward to an aligned address and still have size bytes
    // after it.
    uint64_t bytes = static_cast<uint64_t>(size) + m_alignment;
    m_pBlock = static_cast<uint8_t*>(MemoryManager::Alloc(bytes, __FILE__, __LINE__, true));
    if (m_pBlock == nullptr) size = 0;  // out of memory: an empty buffer
    m_blockSize = m_pBlock ? static_cast<uint32_t>(bytes) : 0;
    uintptr_t p = reinterpret_cast<uintptr_t>(m_pBlock);
    // With alignment 16 and a block address 8 past a multiple, the data starts 8 bytes in. The
    // outer remainder turns a full step of 16 into 0 when the address is already aligned.
    m_pData = m_pBlock ? m_pBlock + ((m_alignment - (p % m_alignment)) % m_alignment) : nullptr;
    m_size = size;
    // A new buffer counts as fully used, so string reads may scan all of it.
    m_usedSize = size;
}

IBuffer::~IBuffer() {
    ReleaseBlock();
    RValue_Release(&m_scratch);
}

// Memory that is not owned is only forgotten, not freed. Sizes are not reset, so a caller that
// goes on using the buffer must set them.
void IBuffer::ReleaseBlock() {
    if (m_ownsBlock && m_pBlock != nullptr) MemoryManager::Free(m_pBlock);
    m_pBlock = nullptr;
    m_pData = nullptr;
}

// Data starts exactly at the given address; the alignment affects cursor positions only. Memory
// passed with owns set is later freed through MemoryManager, so it must come from there.
void IBuffer::InitWrapping(void* memory, int32_t size, int32_t kind, int32_t alignment, bool owns) {
    ReleaseBlock();
    m_pBlock = static_cast<uint8_t*>(memory);
    m_pData = m_pBlock;
    m_size = memory != nullptr && size > 0 ? size : 0;
    m_blockSize = static_cast<uint32_t>(m_size);
    m_kind = kind;
    m_alignment = Buffer_RoundAlignment(alignment);
    m_position = 0;
    m_alignPhase = 0;
    m_usedSize = m_size;
    m_ownsBlock = owns ? 1 : 0;
}

// The used size is a high-water mark: a smaller end changes nothing, and an end past the buffer is
// capped at m_size.
void IBuffer::RaiseUsed(int64_t end) {
    if (end > m_usedSize) m_usedSize = static_cast<int32_t>(end > m_size ? m_size : end);
}

// For a wrap buffer, alignment follows the endless stream rather than the offset in the block.
// m_alignPhase carries what the earlier laps add to it, modulo the alignment.
void IBuffer::AlignCursor() {
    // The alignment is a power of two: rounding up is a mask.
    int64_t a = m_alignment;
    int64_t p = ((m_alignPhase + static_cast<int64_t>(m_position) + a - 1) & ~(a - 1)) - m_alignPhase;
    if (m_kind == BUFFER_WRAP && m_size > 0) {
        // With size 10, alignment 4, phase 0 and cursor 9, p is 12. One lap back gives cursor 2
        // and phase 2, whose sum of 4 is still aligned.
        while (p >= m_size) {
            m_alignPhase = static_cast<int32_t>((m_alignPhase + static_cast<int64_t>(m_size)) & (a - 1));
            p -= m_size;
        }
    }
    // A cursor sought near the top of the range stays there rather than overflow.
    m_position = p > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(p);
}

int32_t IBuffer::Write(int32_t type, const RValue* value) {
    namespace d = buffer_values;
    // The cursor stays aligned even when the write then fails.
    AlignCursor();
    bool wrap = m_kind == BUFFER_WRAP;
    // Room is tested before the type, so a bad type on a full fixed buffer answers -2, not -1.
    if (m_position >= m_size && m_kind != BUFFER_GROW) return -2;
    if (type < 1 || type > 13) return -1;
    ArgumentTextScope scope;
    d::Encoded e;
    if (!d::Encode(type, value, &e)) return -1;
    const uint8_t* bytes = d::Bytes(e);
    int64_t end = static_cast<int64_t>(m_position) + e.count;
    if (wrap) {
        if (m_size < 1 || m_pData == nullptr) return -2;
        for (int32_t i = 0; i < e.count; ++i) {
            m_pData[m_position] = bytes[i];
            // Wrapping is checked after each byte, so a value can straddle the end. The phase
            // takes in the lap just finished so that the next value aligns correctly.
            if (++m_position >= m_size) {
                m_position = 0;
                m_alignPhase = static_cast<int32_t>((m_alignPhase + static_cast<int64_t>(m_size)) % m_alignment);
            }
        }
        RaiseUsed(m_position);
        return 0;
    }
    if (end > m_size) {
        if (m_kind != BUFFER_GROW) return -2;
        if (end > 0x7FFFFFFF - BUFFER_MAX_ALIGNMENT) return -2;
        // Doubling keeps many small writes cheap: size 10 with end 25 goes to 20, then 40. An
        // empty buffer starts from 1, as doubling 0 would never finish.
        int64_t grown = m_size > 0 ? m_size : 1;
        while (grown < end) grown *= 2;
        // When doubling overshoots the limit, the exact size is used instead; end itself was
        // checked above.
        if (grown > 0x7FFFFFFF - BUFFER_MAX_ALIGNMENT) grown = end;
        Resize(static_cast<int32_t>(grown));
        // Resize may refuse because the buffer is in use or memory ran out; nothing has been
        // written by then.
        if (m_size < end) return -2;
    }
    // Resize moves m_pData, so the address is formed only now. The cursor survived the growth
    // because it lies below end when there are bytes to write.
    if (e.count > 0) std::memcpy(m_pData + m_position, bytes, static_cast<size_t>(e.count));
    m_position = static_cast<int32_t>(end);
    RaiseUsed(end);
    return 0;
}

int32_t IBuffer::Read(int32_t type, RValue* out) {
    namespace d = buffer_values;
    // The out value is reset first, so a failed read leaves 0 or -3 in it and not an old value.
    RValue_Release(out);
    RValue_SetReal(out, 0.0);
    AlignCursor();
    bool wrap = m_kind == BUFFER_WRAP;
    if (m_position >= m_size || m_pData == nullptr) {
        RValue_SetReal(out, -3.0);
        return -1;
    }
    if (type == BUFFER_STRING || type == BUFFER_TEXT) {
        int32_t len = 0;
        // Strings are looked for only within the used size; a cursor at or past it gives an empty
        // text.
        if (m_position < m_usedSize) {
            const uint8_t* start = m_pData + m_position;
            const void* zero = std::memchr(start, 0, static_cast<size_t>(m_usedSize - m_position));
            len = zero ? static_cast<int32_t>(static_cast<const uint8_t*>(zero) - start)
                       : m_usedSize - m_position;
        }
        // The extra byte is the terminator. memcpy does not write it, so it depends on the
        // clearing requested by the last argument; Resize passes false there and clears by itself.
        char* text = static_cast<char*>(MemoryManager::Alloc(static_cast<uint64_t>(len) + 1, __FILE__, __LINE__, true));
        if (text == nullptr) return -1;
        if (len > 0) std::memcpy(text, m_pData + m_position, static_cast<size_t>(len));
        RValue_SetString(out, text);
        MemoryManager::Free(text);
        // Steps over the terminator. The step is taken even when none was found: cursor 2 and used
        // size 5 with no zero give length 3 and cursor 6.
        int64_t p = static_cast<int64_t>(m_position) + len + 1;
        m_position = static_cast<int32_t>(p > 0x7FFFFFFF ? 0x7FFFFFFF : p);
        return 0;
    }
    int32_t n = type >= 1 && type <= 12 ? d::kSizes[type] : 0;
    uint8_t bytes[8] = {};
    // A value that would run over the end is refused whole, and the cursor stays at its aligned
    // position.
    if (static_cast<int64_t>(m_position) + n > m_size) {
        if (!wrap) {
            RValue_SetReal(out, -3.0);
            return -1;
        }
    }
    if (wrap) {
        for (int32_t i = 0; i < n; ++i) {
            bytes[i] = m_pData[m_position];
            if (++m_position >= m_size) {
                m_position = 0;
                m_alignPhase = static_cast<int32_t>((m_alignPhase + static_cast<int64_t>(m_size)) % m_alignment);
            }
        }
    } else {
        if (n > 0) std::memcpy(bytes, m_pData + m_position, static_cast<size_t>(n));
        m_position += n;
    }
    // An unknown type has size 0, so no bytes were taken and the out value is still 0.
    if (n == 0) return -1;
    d::Decode(type, bytes, out);
    return 0;
}

// Base 0 counts from the start, 1 from the cursor and 2 back from the end. Any other base moves
// nothing and just answers the position.
int32_t IBuffer::Seek(int32_t base, int32_t offset) {
    switch (base) {
        case 0:
            // The offset is not limited to the size: a later write there extends a grow buffer and
            // answers -2 on a fixed one.
            m_position = offset < 0 ? 0 : offset;
            m_alignPhase = 0;
            break;
        case 1: {
            int64_t p = static_cast<int64_t>(m_position) + offset;
            if (m_kind == BUFFER_WRAP && m_size > 0) {
                int64_t a = m_alignment;
                // Going back over the start takes a lap out of the phase. Size 10, alignment 4,
                // phase 0, cursor 2 and offset -5 give cursor 7 and phase 2.
                while (p < 0) {
                    p += m_size;
                    m_alignPhase = static_cast<int32_t>((m_alignPhase + a - (m_size % a)) % a);
                }
                while (p >= m_size) {
                    p -= m_size;
                    m_alignPhase = static_cast<int32_t>((m_alignPhase + static_cast<int64_t>(m_size)) % a);
                }
            } else if (p < 0) {
                p = 0;
            }
            m_position = static_cast<int32_t>(p > 0x7FFFFFFF ? 0x7FFFFFFF : p);
            break;
        }
        case 2: {
            // With size 10, offset 3 gives cursor 7, while 0 or a negative offset gives the end,
            // 10.
            int32_t o = offset < 0 ? 0 : (offset > m_size ? m_size : offset);
            m_position = m_size - o;
            m_alignPhase = 0;
            break;
        }
        default: break;
    }
    return m_position;
}

// Works at the raw offset: the cursor neither moves nor aligns. An offset that does not fit leaves
// out untouched, while a type without a size sets it to 0.
void IBuffer::Peek(int32_t offset, int32_t type, RValue* out) {
    namespace d = buffer_values;
    int32_t n = type >= 1 && type <= 12 ? d::kSizes[type] : 0;
    if (offset < 0 || m_pData == nullptr) return;
    bool wrap = m_kind == BUFFER_WRAP;
    if (wrap) {
        if (m_size < 1) return;
        offset %= m_size;
    } else if (static_cast<int64_t>(offset) > static_cast<int64_t>(m_size) - n) {
        return;
    }
    RValue_Release(out);
    RValue_SetReal(out, 0.0);
    if (n == 0) return;
    uint8_t bytes[8] = {};
    // In the non-wrap case the modulus changes nothing, since the check above keeps every index
    // below m_size.
    for (int32_t i = 0; i < n; ++i) bytes[i] = m_pData[(static_cast<int64_t>(offset) + i) % (wrap ? m_size : 0x7FFFFFFF)];
    d::Decode(type, bytes, out);
}

void IBuffer::Poke(int32_t offset, int32_t type, const RValue* value) {
    namespace d = buffer_values;
    if (offset < 0 || type < 1 || type > 13 || type == BUFFER_U64) return;
    if (m_pData == nullptr) return;
    ArgumentTextScope scope;
    d::Encoded e;
    // Encoding comes before the bounds check because the length of a text is known only
    // afterwards.
    if (!d::Encode(type, value, &e)) return;
    bool wrap = m_kind == BUFFER_WRAP;
    if (wrap) {
        if (m_size < 1) return;
        offset %= m_size;
    } else if (static_cast<int64_t>(offset) > static_cast<int64_t>(m_size) - e.count) {
        return;
    }
    // A wrapped poke raises the mark to the full size: 4 bytes at offset 8 of 10 end at 12, capped
    // to 10, and land on 8, 9, 0 and 1.
    RaiseUsed(static_cast<int64_t>(offset) + e.count);
    const uint8_t* bytes = d::Bytes(e);
    if (wrap) {
        int32_t p = offset;
        for (int32_t i = 0; i < e.count; ++i) {
            m_pData[p] = bytes[i];
            if (++p >= m_size) p = 0;
        }
    } else if (e.count > 0) {
        std::memcpy(m_pData + offset, bytes, static_cast<size_t>(e.count));
    }
}

// The new block is built completely before the old one is released, so running out of memory
// leaves the buffer as it was.
int32_t IBuffer::Resize(int32_t newSize) {
    // The mixer reads the block of a buffer that a playing sound holds, and a
    // wrap buffer needs at least one byte to wrap around.
    if (!CanResizeTo(newSize)) return m_size;
    if (newSize < 0) newSize = 0;
    if (newSize > 0x7FFFFFFF - BUFFER_MAX_ALIGNMENT) return m_size;
    uint64_t bytes = static_cast<uint64_t>(newSize) + m_alignment;
    uint8_t* block = static_cast<uint8_t*>(MemoryManager::Alloc(bytes, __FILE__, __LINE__, false));
    if (block == nullptr) return m_size;
    uintptr_t p = reinterpret_cast<uintptr_t>(block);
    uint8_t* data = block + ((m_alignment - (p % m_alignment)) % m_alignment);
    int32_t keep = m_size < newSize ? m_size : newSize;
    if (m_pData == nullptr) keep = 0;
    // Only the bytes not copied are cleared: growing by doubling then costs
    // one pass over the new block.
    std::memset(block, 0, static_cast<size_t>(data - block));
    if (keep > 0) std::memcpy(data, m_pData, static_cast<size_t>(keep));
    // Clears everything after the kept bytes, including the spare alignment bytes at the end of
    // the block.
    std::memset(data + keep, 0, static_cast<size_t>(block + bytes - (data + keep)));
    ReleaseBlock();
    m_pBlock = block;
    m_blockSize = static_cast<uint32_t>(bytes);
    m_pData = data;
    // The new block belongs to the buffer even if it replaces wrapped memory that did not.
    m_ownsBlock = 1;
    m_size = newSize;
    // A cursor on or past the new end goes back to the start, not to the end. Code that grows the
    // buffer to write must therefore ask for more than the cursor position.
    if (m_position >= newSize) {
        m_position = 0;
        m_alignPhase = 0;
    }
    // Bytes before the cursor count as used, within the new size.
    if (m_usedSize < m_position) m_usedSize = m_position;
    if (m_usedSize > newSize) m_usedSize = newSize;
    return newSize;
}

bool IBuffer::CanResizeTo(int32_t newSize) const {
    if (m_useCount > 0) return false;
    return m_kind != BUFFER_WRAP || newSize >= 1;
}

int32_t IBuffer::Copy(int32_t srcOffset, int32_t size, IBuffer* dst, int32_t dstOffset) {
    if (dst == nullptr) return -1;
    // An empty destination may grow whatever its kind; otherwise only grow buffers do. The
    // destination does the work, so its block and used size are the ones updated.
    return dst->CopyMemory(m_pData, m_size, srcOffset, size, dstOffset, dst->m_kind == BUFFER_GROW || dst->m_size == 0,
                    dst->m_kind == BUFFER_WRAP, m_kind == BUFFER_WRAP);
}

int32_t IBuffer::CopyMemory(const uint8_t* src, int32_t srcSize, int32_t srcOffset, int32_t count, int32_t dstOffset,
                            bool grow, bool wrapDst, bool wrapSrc) {
    // Passes itself as owner, which lets the copy resize this buffer and raise its used size.
    return buffer_detail::CopyCore(this, m_pData, m_size, src, srcSize, srcOffset, count, dstOffset, grow, wrapDst,
                                   wrapSrc);
}

int32_t IBuffer_CopyRegion(uint8_t* dst, int32_t dstSize, const uint8_t* src, int32_t srcSize, int32_t srcOffset,
                           int32_t count, int32_t dstOffset, bool wrapDst, bool wrapSrc) {
    // With a null owner and grow off, the blocks keep their sizes and no used size is tracked.
    return buffer_detail::CopyCore(nullptr, dst, dstSize, src, srcSize, srcOffset, count, dstOffset, false, wrapDst,
                                   wrapSrc);
}

// Answers the number of bytes written, not a status code, and works at the raw cursor without
// aligning it. A grow buffer takes all bytes or none, a wrap buffer takes all, and the other kinds
// take what fits.
int32_t IBuffer::WriteBlock(const void* bytes, int32_t elementSize, int32_t count) {
    // Multiplied in 64 bits: 65536 elements of 65536 bytes would come out as 0 in 32 bits and slip
    // past the limit.
    int64_t n64 = static_cast<int64_t>(elementSize) * count;
    if (bytes == nullptr || n64 < 1 || n64 > 0x7FFFFFFF) return 0;
    int32_t n = static_cast<int32_t>(n64);
    const uint8_t* src = static_cast<const uint8_t*>(bytes);
    if (m_kind == BUFFER_GROW) {
        if (m_position < 0) m_position = 0;
        int64_t end = static_cast<int64_t>(m_position) + n;
        if (end > m_size) {
            if (end > 0x7FFFFFFF - BUFFER_MAX_ALIGNMENT) return 0;
            // Grows to exactly the end, without the doubling that Write uses.
            Resize(static_cast<int32_t>(end));
            if (m_size < end) return 0;
        }
        std::memcpy(m_pData + m_position, src, static_cast<size_t>(n));
        m_position = static_cast<int32_t>(end);
        RaiseUsed(end);
        return n;
    }
    if (m_size < 1 || m_pData == nullptr) return 0;
    if (m_kind == BUFFER_WRAP) {
        int32_t p = buffer_detail::Mod(m_position, m_size);
        int32_t left = n;
        bool wrapped = false;
        while (left > 0) {
            // A block longer than the buffer goes round several times, and later bytes overwrite
            // earlier ones.
            int32_t piece = left < m_size - p ? left : m_size - p;
            std::memcpy(m_pData + p, src, static_cast<size_t>(piece));
            src += piece;
            left -= piece;
            p += piece;
            if (p >= m_size) {
                p = 0;
                wrapped = true;
            }
        }
        m_position = p;
        // After reaching the end, p no longer shows how far the data went, so the full size is
        // passed.
        RaiseUsed(wrapped ? m_size : p);
        return n;
    }
    if (m_position < 0 || m_position >= m_size) return 0;
    if (n > m_size - m_position) n = m_size - m_position;
    std::memcpy(m_pData + m_position, src, static_cast<size_t>(n));
    m_position += n;
    RaiseUsed(m_position);
    return n;
}

// Counterpart of WriteBlock: a wrap buffer repeats its content until the count is met, the other
// kinds give a short count at the end. The limit is m_size, not the used size.
int32_t IBuffer::ReadBlock(void* dstBytes, int32_t elementSize, int32_t count) {
    int64_t n64 = static_cast<int64_t>(elementSize) * count;
    if (dstBytes == nullptr || n64 < 1 || n64 > 0x7FFFFFFF || m_size < 1 || m_pData == nullptr) return 0;
    int32_t n = static_cast<int32_t>(n64);
    uint8_t* dst = static_cast<uint8_t*>(dstBytes);
    if (m_kind == BUFFER_WRAP) {
        int32_t p = buffer_detail::Mod(m_position, m_size);
        int32_t left = n;
        while (left > 0) {
            int32_t piece = left < m_size - p ? left : m_size - p;
            std::memcpy(dst, m_pData + p, static_cast<size_t>(piece));
            dst += piece;
            left -= piece;
            p += piece;
            if (p >= m_size) p = 0;
        }
        m_position = p;
        return n;
    }
    if (m_position < 0 || m_position >= m_size) return 0;
    if (n > m_size - m_position) n = m_size - m_position;
    std::memcpy(dst, m_pData + m_position, static_cast<size_t>(n));
    m_position += n;
    return n;
}

int32_t IBuffer::WriteString(const char* text) {
    // A null text is stored as a single character with code 4, which keeps it distinct from an
    // empty text.
    static const char kNoText[2] = {4, 0};
    RValue_SetString(&m_scratch, text ? text : kNoText);
    // Write is virtual, so alignment, growing and the answer follow the actual buffer class; a
    // fast buffer answers -4.
    int32_t answer = Write(BUFFER_STRING, &m_scratch);
    RValue_Release(&m_scratch);
    m_scratch = RValue_MakeUndefined();
    return answer;
}

char* IBuffer::ReadString() {
    m_scratch = RValue_MakeUndefined();
    char* copy = nullptr;
    // A failed read leaves copy null, while an empty string gives an allocated empty text, so
    // callers can tell them apart.
    if (Read(BUFFER_STRING, &m_scratch) == 0 && m_scratch.Kind() == VALUE_STRING) {
        const char* s = RValue_GetString(&m_scratch);
        copy = String_Duplicate(s ? s : "");
    }
    RValue_Release(&m_scratch);
    m_scratch = RValue_MakeUndefined();
    return copy;
}

int32_t Buffer_Fast::Write(int32_t type, const RValue* value) {
    // The type is tested before room, so another type answers -4 even on a full buffer.
    if (type != BUFFER_U8) return -4;
    if (m_position < 0 || m_position >= m_size || m_pData == nullptr) return -2;
    // Bytes go straight in at the cursor with no aligning, growing or wrapping. The number keeps
    // its low 8 bits: 300 stores 44.
    m_pData[m_position++] = static_cast<uint8_t>(ZoGetInt32(value, 0));
    return 0;
}

int32_t Buffer_Fast::Read(int32_t type, RValue* out) {
    RValue_Release(out);
    RValue_SetReal(out, 0.0);
    if (type != BUFFER_U8) return -4;
    // Running out of room answers -2 and leaves 0 in out, where the base class answers -1 with -3.
    if (m_position < 0 || m_position >= m_size || m_pData == nullptr) return -2;
    RValue_SetReal(out, m_pData[m_position++]);
    return 0;
}

// Unlike the base Peek, out is reset to 0 even when the offset or type is refused.
void Buffer_Fast::Peek(int32_t offset, int32_t type, RValue* out) {
    RValue_Release(out);
    RValue_SetReal(out, 0.0);
    if (type == BUFFER_U8 && offset >= 0 && offset < m_size && m_pData != nullptr) RValue_SetReal(out, m_pData[offset]);
}

void Buffer_Fast::Poke(int32_t offset, int32_t type, const RValue* value) {
    // Any other type or an offset outside the buffer is ignored silently, and the cursor does not
    // move.
    if (type == BUFFER_U8 && offset >= 0 && offset < m_size && m_pData != nullptr)
        m_pData[offset] = static_cast<uint8_t>(ZoGetInt32(value, 0));
}
