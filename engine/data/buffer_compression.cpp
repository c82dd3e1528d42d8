// zlib compression of a buffer range and inflation of a buffer's used bytes.
// See buffer.h.
#include <zlib.h>

#include "base/console.h"
#include "base/memory_manager.h"
#include "data/buffer.h"

namespace buffer_compression_detail {

// Inflated output is refused past this: the result must still fit a buffer.
constexpr uint64_t kMaxInflated = 0x7FFFFFFF - BUFFER_MAX_ALIGNMENT;

}  // namespace buffer_compression_detail

uint8_t* IBuffer::Compress(int32_t offset, int32_t size, int32_t* outLength) {
    if (outLength) *outLength = 0;
    if (m_size < 1 || m_pData == nullptr) return nullptr;
    int32_t start = offset < 0 ? 0 : (offset > m_size - 1 ? m_size - 1 : offset);
    int64_t count = size < 0 ? m_size : size;
    if (count > m_size - start) count = m_size - start;
    if (count < 1) return nullptr;
    // zlib's own bound: stored blocks of incompressible data fit in it.
    uLongf capacity = compressBound(static_cast<uLong>(count));
    auto* block = static_cast<uint8_t*>(MemAlloc(capacity));
    if (block == nullptr) return nullptr;
    if (compress(block, &capacity, m_pData + start, static_cast<uLong>(count)) != Z_OK ||
        capacity > buffer_compression_detail::kMaxInflated) {
        MemFree(block);
        return nullptr;
    }
    if (outLength) *outLength = static_cast<int32_t>(capacity);
    return block;
}

uint8_t* IBuffer::Decompress(int32_t* outLength) {
    if (outLength) *outLength = 0;
    if (m_pData == nullptr || m_usedSize < 1) return nullptr;
    z_stream stream{};
    int status = inflateInit(&stream);
    if (status != Z_OK) {
        g_pDebugConsole->Output("inflateInit failed with error:{0}\n");
        return nullptr;
    }
    uint64_t step = static_cast<uint64_t>(m_usedSize) * 2;
    if (step < 8192) step = 8192;
    if (step > buffer_compression_detail::kMaxInflated) step = buffer_compression_detail::kMaxInflated;
    uint64_t capacity = step;
    auto* out = static_cast<uint8_t*>(MemAlloc(capacity));
    stream.next_in = m_pData;
    stream.avail_in = static_cast<uInt>(m_usedSize);
    uint64_t total = 0;
    while (out != nullptr) {
        if (total == capacity) {
            // A stream that would inflate beyond what a buffer can hold is refused.
            if (capacity + step > buffer_compression_detail::kMaxInflated) {
                g_pDebugConsole->Output("inflate failed with error:{0}\n");
                MemFree(out);
                out = nullptr;
                break;
            }
            auto* grown = static_cast<uint8_t*>(MemReAlloc(out, capacity + step));
            if (grown == nullptr) {
                MemFree(out);
                out = nullptr;
                break;
            }
            out = grown;
            capacity += step;
        }
        stream.next_out = out + total;
        stream.avail_out = static_cast<uInt>(capacity - total);
        status = inflate(&stream, Z_NO_FLUSH);
        total = capacity - stream.avail_out;
        if (status == Z_STREAM_END) break;
        if (status != Z_OK) {
            g_pDebugConsole->Output("inflate failed with error:{0}\n");
            MemFree(out);
            out = nullptr;
        }
    }
    inflateEnd(&stream);
    if (out != nullptr && outLength) *outLength = static_cast<int32_t>(total);
    return out;
}
