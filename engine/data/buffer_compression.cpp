// zlib compression of a buffer range and inflation of a buffer's used bytes.
// See buffer.h.
#include <zlib.h>

#include <cstring>

#include "base/console.h"
#include "base/memory_manager.h"
#include "data/buffer.h"

namespace buffer_compression_detail {

// Inflated output is refused past this: the result must still fit a buffer.
constexpr uint64_t kMaxInflated = 0x7FFFFFFF - BUFFER_MAX_ALIGNMENT;

// Inflates the input into the block: Z_STREAM_END when the stream ended in
// it, Z_BUF_ERROR when the block is full first (the stream is left there),
// else the failure. The bytes written so far go to *total.
int Inflate(z_stream* stream, const uint8_t* in, int32_t inSize, uint8_t* out, uint64_t capacity, uint64_t* total) {
    stream->next_in = const_cast<uint8_t*>(in);
    stream->avail_in = static_cast<uInt>(inSize);
    *total = 0;
    for (;;) {
        const uint64_t room = capacity - *total;
        if (room == 0) return Z_BUF_ERROR;
        // inflate counts its output space in 32 bits.
        stream->next_out = out + *total;
        stream->avail_out = static_cast<uInt>(room > 0x40000000u ? 0x40000000u : room);
        const uInt before = stream->avail_out;
        const int status = inflate(stream, Z_NO_FLUSH);
        *total += before - stream->avail_out;
        if (status == Z_STREAM_END) return status;
        if (status != Z_OK) return status == Z_BUF_ERROR ? Z_DATA_ERROR : status;
    }
}

// Inflates the rest of the stream into a scratch block, adding the bytes to
// *size; Z_STREAM_END when it ended within what a buffer can hold.
int Measure(z_stream* stream, uint64_t* size) {
    constexpr uInt kScratch = 1u << 20;
    auto* scratch = static_cast<uint8_t*>(MemAlloc(kScratch));
    if (scratch == nullptr) return Z_MEM_ERROR;
    int status;
    do {
        stream->next_out = scratch;
        stream->avail_out = kScratch;
        status = inflate(stream, Z_NO_FLUSH);
        *size += kScratch - stream->avail_out;
        if (*size > kMaxInflated) status = Z_MEM_ERROR;
    } while (status == Z_OK);
    MemFree(scratch);
    if (status == Z_BUF_ERROR) status = Z_DATA_ERROR;
    return status;
}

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
    using buffer_compression_detail::kMaxInflated;
    if (outLength) *outLength = 0;
    if (m_pData == nullptr || m_usedSize < 1) return nullptr;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        g_pDebugConsole->Output("inflateInit failed with error:{0}\n");
        return nullptr;
    }
    uint64_t capacity = static_cast<uint64_t>(m_usedSize) * 2;
    if (capacity < 8192) capacity = 8192;
    if (capacity > kMaxInflated) capacity = kMaxInflated;
    auto* out = static_cast<uint8_t*>(MemAlloc(capacity));
    // Most streams fit the first block. One that does not is inflated on into
    // a small scratch block only to learn its size, then once more into a
    // block of exactly that size: growing step by step would copy and clear
    // the output again and again (quadratic for very compressible data).
    uint64_t total = 0;
    int status = out != nullptr ? buffer_compression_detail::Inflate(&stream, m_pData, m_usedSize, out, capacity, &total)
                                : Z_MEM_ERROR;
    if (status == Z_BUF_ERROR) {
        uint64_t size = total;
        status = buffer_compression_detail::Measure(&stream, &size);
        if (status == Z_STREAM_END) {
            MemFree(out);
            out = static_cast<uint8_t*>(MemAlloc(size));
            status = out != nullptr && inflateReset(&stream) == Z_OK
                         ? buffer_compression_detail::Inflate(&stream, m_pData, m_usedSize, out, size, &total)
                         : Z_MEM_ERROR;
        }
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        if (out != nullptr) g_pDebugConsole->Output("inflate failed with error:{0}\n");
        MemFree(out);
        return nullptr;
    }
    if (outLength) *outLength = static_cast<int32_t>(total);
    return out;
}
