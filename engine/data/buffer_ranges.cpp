// Whole-range buffer operations on files, base64 text and digests. See buffer.h.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/base64.h"
#include "base/file_names.h"
#include "base/md5.h"
#include "base/memory_manager.h"
#include "base/sha1.h"
#include "data/buffer.h"
#include "data/buffer_values.h"

namespace buffer_ranges_detail {

// The default of 0 and 0 is itself the answer for an empty buffer, so callers test count > 0
// before they form a pointer from start.
struct Range {
    int32_t start = 0;
    int32_t count = 0;
};

// The range rule: the start limited to 0..S-1, the count (S when negative)
// limited to the bytes after it. An empty buffer has an empty range.
Range RangeOf(const IBuffer& b, int32_t offset, int32_t size) {
    Range r;
    int32_t s = b.m_size;
    if (s < 1 || b.m_pData == nullptr) return r;
    // An offset past the end lands on the last byte instead of giving an empty range: with 10
    // bytes, offset 25 and size -1 give start 9 and count 1. Only a size of 0 makes the count 0
    // for a buffer that has bytes.
    r.start = offset < 0 ? 0 : (offset > s - 1 ? s - 1 : offset);
    int64_t n = size < 0 ? s : size;
    if (n > s - r.start) n = s - r.start;
    r.count = static_cast<int32_t>(n);
    return r;
}

bool IsRemote(const char* name) {
    return std::strncmp(name, "http://", 7) == 0 || std::strncmp(name, "https://", 8) == 0;
}

// Feeds `count` bytes to `feed`, taken from `start`; a wrap buffer goes round
// its end as often as the count asks.
template <class Feed>
void FeedBytes(const IBuffer& b, int32_t offset, int32_t size, Feed feed) {
    // Besides the null block, this keeps a size of 0 from reaching Mod, which divides by it.
    if (b.m_size < 1 || b.m_pData == nullptr) return;
    if (b.m_kind != BUFFER_WRAP) {
        Range r = RangeOf(b, offset, size);
        if (r.count > 0) feed(b.m_pData + r.start, static_cast<uint32_t>(r.count));
        return;
    }
    // Unlike RangeOf, the count is not limited to the buffer's size. For a wrap buffer of 8 bytes,
    // offset 6 and size 12 feed pieces of 2, 8 and 2 bytes; the digests are updated piece by
    // piece, so the result equals that of one continuous run.
    int64_t left = size < 0 ? b.m_size : size;
    int32_t p = buffer_values::Mod(offset, b.m_size);
    while (left > 0) {
        int64_t piece = b.m_size - p;
        if (piece > left) piece = left;
        feed(b.m_pData + p, static_cast<uint32_t>(piece));
        left -= piece;
        p = 0;
    }
}

}  // namespace buffer_ranges_detail

// An empty range is no failure here: the writer is still called, with a count of 0, and its answer
// becomes the result.
bool IBuffer::Save(const char* name, int32_t offset, int32_t size) {
    namespace d = buffer_ranges_detail;
    if (name == nullptr) return false;
    std::string path = File_ResolveIn(File_GetSaveArea(), name);
    if (path.empty()) return false;
    // The slash stays in the folder, so "a/b/c.txt" gives "a/b/". Without any slash find_last_of
    // gives npos, and npos + 1 wraps to 0: the folder is empty and no directory is created.
    std::string folder = path.substr(0, path.find_last_of('/') + 1);
    if (!folder.empty() && !File_CreateDirectory(folder.data())) {
        // errno is read at once, before another library call can overwrite it.
        File_ReportWriteFailure(path.c_str(), errno);
        return false;
    }
    // The atomic writer takes the bytes as they are; the range is read
    // straight from the block rather than copied first.
    d::Range r = d::RangeOf(*this, offset, size);
    const void* bytes = r.count > 0 ? static_cast<const void*>(m_pData + r.start) : "";
    return File_WriteWholeAtomic(path.c_str(), bytes, static_cast<size_t>(r.count));
}

bool IBuffer::Load(const char* name, int32_t srcOffset, int32_t srcSize, int32_t dstOffset) {
    if (name == nullptr || buffer_ranges_detail::IsRemote(name)) return false;
    int32_t length = 0;
    char* bytes = File_ReadWhole(name, &length);
    if (bytes == nullptr) return false;
    // The sixth argument is true for a grow buffer and also for one whose size is 0, the seventh
    // only for a wrap buffer; Base64Decode passes the same pair. Of CopyMemory's answers only -2
    // counts as failure, any other makes Load return true.
    int32_t answer = CopyMemory(reinterpret_cast<const uint8_t*>(bytes), length, srcOffset, srcSize, dstOffset,
                                m_kind == BUFFER_GROW || m_size == 0, m_kind == BUFFER_WRAP, false);
    MemFree(bytes);
    return answer != -2;
}

void IBuffer::Base64Encode(RValue* out, int32_t offset, int32_t size) {
    buffer_ranges_detail::Range r = buffer_ranges_detail::RangeOf(*this, offset, size);
    // Every started group of 3 bytes takes 4 characters, plus one for the terminator: 10 bytes
    // need 12 / 3 * 4 + 1 = 17, and an empty range needs 1. The count is widened first because the
    // result can exceed 32 bits.
    uint64_t chars = (static_cast<uint64_t>(r.count) + 2) / 3 * 4 + 1;
    char* text = static_cast<char*>(MemAlloc(chars));
    // On this path the caller's value is left as it was.
    if (text == nullptr) return;
    Base64_Encode(r.count > 0 ? m_pData + r.start : nullptr, r.count, text);
    RValue_SetString(out, text);
    MemFree(text);
}

// Offset and size describe the destination here, not the text: decoding starts at the first
// character, and size is passed on as the number of bytes to copy.
bool IBuffer::Base64Decode(const char* text, int32_t offset, int32_t size) {
    if (text == nullptr) return false;
    size_t length = std::strlen(text);
    // An upper bound for the decoded size: whole groups of 4 characters give 3 bytes each, and the
    // extra 4 covers a remainder. 10 characters give 2 * 3 + 4 = 10, where at most 7 bytes can
    // result. It is checked as size_t, before the cast to int32_t could cut it.
    if (length / 4 * 3 + 4 > 0x7FFFFFFFu) return false;
    int32_t capacity = static_cast<int32_t>(length / 4 * 3 + 4);
    auto* bytes = static_cast<uint8_t*>(MemAlloc(static_cast<uint64_t>(capacity)));
    if (bytes == nullptr) return false;
    int32_t decoded = Base64_Decode(text, capacity, bytes, false);
    int32_t answer = CopyMemory(bytes, decoded, 0, size, offset, m_kind == BUFFER_GROW || m_size == 0,
                                m_kind == BUFFER_WRAP, false);
    MemFree(bytes);
    return answer != -2;
}

void IBuffer::MD5(RValue* out, int32_t offset, int32_t size) {
    if (m_size < 1 || m_pData == nullptr) return;
    MD5Context context;
    MD5_Init(&context);
    buffer_ranges_detail::FeedBytes(*this, offset, size,
                                    [&](const uint8_t* p, uint32_t n) { MD5_Update(&context, p, n); });
    MD5_Final(&context);
    char text[33];
    // Each call writes two digits and a terminator that the next call overwrites. The last one, at
    // i = 15, puts its terminator at index 32, hence the 33 characters.
    for (int32_t i = 0; i < 16; ++i) std::snprintf(text + 2 * i, 3, "%02x", context.digest[i]);
    RValue_SetString(out, text);
}

void IBuffer::SHA1(RValue* out, int32_t offset, int32_t size) {
    if (m_size < 1 || m_pData == nullptr) return;
    SHA1Context context;
    SHA1_Reset(&context);
    buffer_ranges_detail::FeedBytes(*this, offset, size,
                                    [&](const uint8_t* p, uint32_t n) { SHA1_Input(&context, p, n); });
    // A result of 0 leaves the output value untouched, as an empty buffer does.
    if (SHA1_Result(&context) == 0) return;
    char text[41];
    // The digest is held as five 32-bit words; printing each as a number puts its highest byte
    // first on any host. %08x keeps leading zeros, so the text always has 40 digits.
    for (int32_t i = 0; i < 5; ++i) std::snprintf(text + 8 * i, 9, "%08x", context.hash[i]);
    RValue_SetString(out, text);
}
