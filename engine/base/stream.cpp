// CStream: growable little-endian memory stream, hex text form, zlib blocks.
#include "base/stream.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/console.h"
#include "base/file_names.h"
#include "base/memory_manager.h"

namespace stream_detail {

// Both hooks are process-wide and start out empty; LoadFromFile and ReadBitmap test them before
// calling.
StreamFileSource g_fileSource{};
StreamBitmapLoader g_bitmapLoader = nullptr;

// zlib's version check only looks at the major digit.
constexpr const char* kZlibVersion = "1.2.3";
// Each loop keeps an input and an output buffer of this size on the stack, so a call needs over 32
// KB there.
constexpr int kChunk = 16384;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // The low four bits of a letter count from 1 in either case: 'A' (0x41) gives 1 + 9 = 10 and
    // 'f' (0x66) gives 6 + 9 = 15.
    if ((c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')) return (c & 15) + 9;
    return -1;
}

voidpf ZAlloc(voidpf, uInt items, uInt size) {
    // Widened before multiplying, so the product of two 32-bit counts cannot wrap.
    return MemAlloc(static_cast<uint64_t>(items) * size);
}

void ZFree(voidpf, voidpf p) { MemFree(p); }

// Inflates the rest of `source` into `destination`: 0 on success, a zlib error
// code (or -1 when memory ran out) otherwise.
int InflateLoop(CStream* source, CStream* destination) {
    // Zeroed because zlib reads next_in, avail_in and opaque during initialisation.
    z_stream strm{};
    strm.zalloc = ZAlloc;
    strm.zfree = ZFree;
    int ret = inflateInit_(&strm, kZlibVersion, static_cast<int>(sizeof(z_stream)));
    if (ret != Z_OK) return ret;
    uint8_t in[kChunk];
    uint8_t out[kChunk];
    do {
        int64_t got = source->ReadBuffer(in, kChunk);
        // Input ran out before the end marker, so the data is truncated. An empty source lands
        // here on the first round with ret still Z_OK and is likewise a data error.
        if (got == 0) {
            inflateEnd(&strm);
            return ret == Z_STREAM_END ? 0 : Z_DATA_ERROR;
        }
        strm.avail_in = static_cast<uInt>(got);
        strm.next_in = in;
        // Drains all output for this input before refilling. 40000 inflated bytes come out as
        // 16384, 16384 and 7232; the last round leaves room in the buffer, which ends the loop.
        do {
            strm.avail_out = kChunk;
            strm.next_out = out;
            ret = inflate(&strm, Z_NO_FLUSH);
            // Preset dictionaries are not supported, so a request for one counts as bad data.
            if (ret == Z_NEED_DICT || ret == Z_STREAM_ERROR) ret = Z_DATA_ERROR;
            // Z_BUF_ERROR is deliberately let through: it appears when the previous round filled
            // the buffer exactly and no input is left, and only means that more input is needed.
            if (ret == Z_DATA_ERROR || ret == Z_MEM_ERROR) {
                inflateEnd(&strm);
                return ret;
            }
            int64_t have = kChunk - static_cast<int64_t>(strm.avail_out);
            // WriteBuffer stores everything or nothing, so a different count means the destination
            // could not grow.
            if (have > 0 && destination->WriteBuffer(out, have) != have) {
                inflateEnd(&strm);
                return -1;
            }
        } while (strm.avail_out == 0 && ret != Z_STREAM_END);
    } while (ret != Z_STREAM_END);
    inflateEnd(&strm);
    return 0;
}

// Deflates `source` from its position to its size into `destination`.
int DeflateLoop(CStream* source, CStream* destination, int level) {
    z_stream strm{};
    strm.zalloc = ZAlloc;
    strm.zfree = ZFree;
    int ret = deflateInit_(&strm, level, kZlibVersion, static_cast<int>(sizeof(z_stream)));
    if (ret != Z_OK) return ret;
    uint8_t in[kChunk];
    uint8_t out[kChunk];
    int flush = Z_NO_FLUSH;
    do {
        int64_t got = source->ReadBuffer(in, kChunk);
        // Decided after the read, so the last chunk itself carries Z_FINISH. An empty source
        // finishes at once and still yields a valid, empty zlib stream.
        flush = source->m_Position >= source->m_Size ? Z_FINISH : Z_NO_FLUSH;
        strm.avail_in = static_cast<uInt>(got);
        strm.next_in = in;
        do {
            strm.avail_out = kChunk;
            strm.next_out = out;
            deflate(&strm, flush);
            int64_t have = kChunk - static_cast<int64_t>(strm.avail_out);
            if (have > 0 && destination->WriteBuffer(out, have) != have) {
                deflateEnd(&strm);
                return -1;
            }
        } while (strm.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&strm);
    return 0;
}

// The permutation behind the older script text: a fixed starting order of
// 1..255 (0 stays in place) stirred by adjacent swaps stepped by the seed.
void BuildScrambleTable(uint32_t seed, uint8_t table[256]) {
    table[0] = 0;
    // 97 shares no factor with 255, so the products hit each remainder once and the slots hold
    // each of 1..255 exactly once: slot 1 gets 32, slot 2 gets 129.
    for (int i = 1; i < 256; ++i) table[i] = static_cast<uint8_t>(1 + ((i - 1) * 97 + 31) % 255);
    // The step lies in 1..251 and the position in 0..253. Seed 300 gives step 50 and position 1,
    // so the first swap exchanges slots 52 and 53.
    uint32_t step = seed % 251 + 1;
    uint32_t pos = (seed >> 8) % 254;
    for (int k = 0; k < 4096; ++k) {
        pos = (pos + step) % 254;
        // The slots touched are 1..255, never 0, so zero bytes pass through unchanged. Swapping
        // keeps the table a permutation, which Unscramble needs to invert it. Changing any
        // constant here makes already scrambled data unreadable.
        std::swap(table[pos + 1], table[pos + 2]);
    }
}

bool WriteWholeFile(const char* path, const uint8_t* data, int64_t n) {
    // A negative n is refused before the cast, which would turn it into a huge size.
    return n >= 0 && File_WriteWholeAtomic(path, data, static_cast<size_t>(n));
}

}  // namespace stream_detail

// The callbacks are copied, so the caller's struct need not outlive the call. Null clears them,
// and LoadFromFile then finds no files.
void Stream_SetFileSource(const StreamFileSource* source) {
    stream_detail::g_fileSource = source ? *source : StreamFileSource{};
}

void Stream_SetBitmapLoader(StreamBitmapLoader loader) { stream_detail::g_bitmapLoader = loader; }

// ---------------------------------------------------------------------------
// Construction and ownership

CStream::CStream(int64_t size) : m_External(false), m_Size(0), m_Position(0), m_pData(nullptr) {
    // A size out of range or a failed allocation leaves an empty stream that can still grow on the
    // first write.
    if (size > 0 && size <= kMaxSize) {
        m_pData = static_cast<uint8_t*>(MemAlloc(static_cast<uint64_t>(size)));
        if (m_pData) m_Size = size;
    }
}

CStream::~CStream() { FreeBuffer(); }

void* CStream::operator new(size_t bytes) {
    void* p = MemAlloc(bytes);
    // A throwing operator new must not return null, because the constructor would then run on a
    // null object.
    if (!p) throw std::bad_alloc();
    return p;
}

void CStream::operator delete(void* p) { MemFree(p); }

void CStream::FreeBuffer() {
    // A view is left wholly untouched, fields included, since the memory belongs to someone else.
    // Callers that drop a view must reset the fields themselves, as LoadFromFile does.
    if (m_External || !m_pData) return;
    MemFree(m_pData);
    m_pData = nullptr;
    m_Size = 0;
    m_Position = 0;
}

void CStream::AttachBuffer(void* data, int64_t size) {
    if (!data || size < 0) size = 0;
    m_pData = size > 0 ? static_cast<uint8_t*>(data) : nullptr;
    m_Size = std::min(size, kMaxSize);
    m_Position = 0;
}

// Takes up to n bytes from the source's position and moves the source past them. With n = 0 it
// copies the whole source from its start, even when share is set. Answers the bytes taken, 0 on
// failure.
int64_t CStream::InitFromStream(CStream* source, int64_t n, bool share) {
    if (!source || source == this || n < 0) return 0;
    int64_t remaining = source->Remaining();
    if (n > 0 && share) {
        FreeBuffer();
        n = std::min(n, remaining);
        // The view points into the source's buffer, so it is valid only while that buffer is
        // neither freed nor reallocated.
        m_External = true;
        m_pData = n > 0 ? source->m_pData + source->m_Position : nullptr;
        m_Size = n;
        // The position ends up behind the data, as after a copy, so a caller that wants to read
        // must rewind first.
        m_Position = n;
        source->m_Position += n;
        return n;
    }
    // Copying: this stream must own its data before it can grow.
    if (m_External) {
        uint8_t* own = nullptr;
        if (m_pData && m_Size > 0) {
            own = static_cast<uint8_t*>(MemAlloc(static_cast<uint64_t>(m_Size)));
            if (!own) return 0;
            std::memcpy(own, m_pData, static_cast<size_t>(m_Size));
        }
        m_pData = own;
        if (!own) m_Size = m_Position = 0;
        m_External = false;
    }
    if (n > 0) {
        int64_t count = std::min(remaining, n);
        if (!source->m_pData || count < 1) return 0;
        // The bytes go in at this stream's position, overwriting what lies there, and the source
        // advances only once they are stored.
        if (WriteBuffer(source->m_pData + source->m_Position, count) != count) return 0;
        source->m_Position += count;
        return count;
    }
    source->m_Position = 0;
    int64_t whole = source->m_Size;
    if (whole > 0 && WriteBuffer(source->m_pData, whole) != whole) return 0;
    source->m_Position = whole;
    return whole;
}

void CStream::SetPosition(int64_t position) {
    // The end itself is a legal position; anything outside 0..m_Size is ignored and the old
    // position stays.
    if (position >= 0 && position <= m_Size) m_Position = position;
}

// Origins 0, 1 and 2 count from the start, the position and the end: on a 10-byte stream, offset
// -4 from origin 2 gives 6. An unknown origin, an overflow or a target out of range changes
// nothing, so the answer is the position actually in force.
int64_t CStream::Seek(int64_t offset, int origin) {
    int64_t base;
    switch (origin) {
        case 0: base = 0; break;
        case 1: base = m_Position; break;
        case 2: base = m_Size; break;
        default: return m_Position;
    }
    int64_t target;
    if (!__builtin_add_overflow(base, offset, &target)) SetPosition(target);
    return m_Position;
}

// ---------------------------------------------------------------------------
// Writing

bool CStream::EnsureRoom(int64_t n) {
    if (m_Position < 0) return false;
    // Compared by subtraction, because position plus n could overflow for a huge n.
    if (n <= m_Size - m_Position) return true;
    if (n > kMaxSize - m_Position) return false;
    int64_t need = m_Position + n;
    // Doubling keeps many small writes cheap: size 100, position 90 and n = 20 need 110 bytes and
    // get 200.
    int64_t grown = std::min(std::max(2 * m_Size, need), kMaxSize);
    uint8_t* data;
    if (m_External) {
        // A view never reallocates foreign memory: it takes a copy it owns.
        data = static_cast<uint8_t*>(MemAllocClear(static_cast<uint64_t>(grown)));
        if (data && m_pData && m_Size > 0) std::memcpy(data, m_pData, static_cast<size_t>(m_Size));
    } else {
        data = static_cast<uint8_t*>(MemReAlloc(m_pData, static_cast<uint64_t>(grown)));
    }
    if (!data) return false;
    m_pData = data;
    m_External = false;
    // m_Size now includes the spare room, so after writing it is m_Position that marks the end of
    // the real data. SaveToFile, ConvertToString and ZDecompressStream rely on that.
    m_Size = grown;
    return true;
}

void CStream::WriteInteger(uint32_t value) {
    if (!EnsureRoom(4)) return;
    // Shifting fixes the byte order on any host: 0x12345678 is stored as 78 56 34 12.
    for (int i = 0; i < 4; ++i) m_pData[m_Position++] = static_cast<uint8_t>(value >> (8 * i));
}

void CStream::WriteInteger64(uint64_t value) {
    if (!EnsureRoom(8)) return;
    for (int i = 0; i < 8; ++i) m_pData[m_Position++] = static_cast<uint8_t>(value >> (8 * i));
}

void CStream::WriteReal(double value) {
    uint64_t bits;
    // Copies the bit pattern, so the value survives a round trip through ReadReal exactly.
    std::memcpy(&bits, &value, sizeof bits);
    WriteInteger64(bits);
}

void CStream::WriteBoolean(bool flag) { WriteInteger(flag ? 1u : 0u); }

void CStream::WriteString(const char* text) {
    size_t len = text ? std::strlen(text) : 0;
    if (static_cast<uint64_t>(len) > static_cast<uint64_t>(kMaxSize) - 4) return;
    // Room for length and text is claimed together, so a failure cannot leave a length without its
    // text. No terminator is stored; null text is written as length 0.
    if (!EnsureRoom(4 + static_cast<int64_t>(len))) return;
    WriteInteger(static_cast<uint32_t>(len));
    if (len > 0) WriteBuffer(text, static_cast<int64_t>(len));
}

// Stores all n bytes or none, answering n or 0.
int64_t CStream::WriteBuffer(const void* bytes, int64_t n) {
    if (!bytes || n < 1 || !EnsureRoom(n)) return 0;
    std::memmove(m_pData + m_Position, bytes, static_cast<size_t>(n));
    m_Position += n;
    return n;
}

// Grows the buffer but leaves the position alone, so the writes that follow start where they would
// have anyway.
int64_t CStream::Reserve(int64_t n) {
    if (n < 1 || !EnsureRoom(n)) return 0;
    return n;
}

// ---------------------------------------------------------------------------
// Reading

int64_t CStream::Remaining() const {
    return (m_Position >= 0 && m_Position < m_Size) ? m_Size - m_Position : 0;
}

// The common end of all reads: copies what is left, at most n bytes, and advances by that count.
// Null data or a negative n gives 0.
int64_t CStream::ReadPartial(void* out, int64_t n) {
    int64_t count = std::min(n, Remaining());
    if (count <= 0 || !m_pData) return 0;
    std::memcpy(out, m_pData + m_Position, static_cast<size_t>(count));
    m_Position += count;
    return count;
}

uint32_t CStream::ReadInteger() {
    // Bytes past the end read as zero: if only 34 12 remain, the result is 0x1234 and the position
    // stops at the end.
    uint8_t b[4] = {0, 0, 0, 0};
    ReadPartial(b, 4);
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
           (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

uint64_t CStream::ReadInteger64() {
    uint8_t b[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    ReadPartial(b, 8);
    uint64_t v = 0;
    // Goes from the last byte down, since the most significant one is stored last.
    for (int i = 7; i >= 0; --i) v = (v << 8) | b[i];
    return v;
}

double CStream::ReadReal() {
    uint64_t bits = ReadInteger64();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

bool CStream::ReadBoolean() { return ReadInteger() != 0; }

char* CStream::ReadString() {
    int32_t length = static_cast<int32_t>(ReadInteger());
    // A stored length of 0 gives null, so an empty string written by WriteString comes back as
    // null, not as "".
    if (length <= 0) return nullptr;
    // Bounded by what remains: a corrupt length never allocates more than that.
    int64_t count = std::min<int64_t>(length, Remaining());
    // The extra cleared byte is the terminator. The text belongs to the caller, who must release
    // it with the memory manager.
    char* text = static_cast<char*>(MemAllocClear(static_cast<uint64_t>(count) + 1));
    if (!text) return nullptr;
    ReadPartial(text, count);
    return text;
}

void CStream::ReadString(char** out) {
    if (out) *out = ReadString();
}

int64_t CStream::ReadBuffer(void* destination, int64_t n) {
    if (!destination || n < 1) return 0;
    return ReadPartial(destination, n);
}

TBitmap* CStream::ReadBitmap() {
    // A leading integer tells whether a bitmap follows; 0 means none, and nothing further is
    // consumed.
    if (ReadInteger() == 0) return nullptr;
    CStream* data = ZDecompressStream(this);
    if (!data) return nullptr;
    TBitmap* bitmap = stream_detail::g_bitmapLoader ? stream_detail::g_bitmapLoader(data) : nullptr;
    // The inflated stream dies here, so the loader must not keep a pointer to it.
    delete data;
    return bitmap;
}

void CStream::SkipBlock() {
    int32_t n = static_cast<int32_t>(ReadInteger());
    // A length beyond the end stops at the end, and a negative one skips nothing.
    if (n > 0) m_Position += std::min<int64_t>(n, Remaining());
}

CStream* CStream::ReadStream() {
    int32_t length = static_cast<int32_t>(ReadInteger());
    // The caller owns the new stream. The bytes are copied, so it outlives this one, and since it
    // starts empty its first growth gives it exactly the copied size.
    CStream* stream = new CStream(0);
    // An empty or negative stored length gives an empty stream and takes nothing.
    if (length > 0) stream->InitFromStream(this, length, false);
    stream->m_Position = 0;
    return stream;
}

// ---------------------------------------------------------------------------
// Text and files

void CStream::ConvertToString(char** out) {
    if (!out) return;
    *out = nullptr;
    // Converts what lies before the position, not the whole of m_Size, which may include spare
    // room.
    int64_t count = std::min(m_Position, m_Size);
    if (count <= 0 || !m_pData) return;
    char* text = static_cast<char*>(MemAlloc(static_cast<uint64_t>(2 * count + 1)));
    if (!text) return;
    static const char kDigits[] = "0123456789ABCDEF";
    for (int64_t i = 0; i < count; ++i) {
        text[2 * i] = kDigits[m_pData[i] >> 4];
        text[2 * i + 1] = kDigits[m_pData[i] & 15];
    }
    text[2 * count] = 0;
    *out = text;
}

// Replaces the contents with the bytes named by pairs of hex digits and rewinds. Pairs are fixed
// by place: "4Gzz0a" splits into 4G, zz and 0a, and yields the single byte 0x0A. An odd last
// character is ignored; null or empty text changes nothing.
void CStream::ConvertFromString(const char* text) {
    if (!text || !*text) return;
    size_t pairs = std::strlen(text) / 2;
    int64_t count = 0;
    for (size_t i = 0; i < pairs; ++i) {
        // Must accept the same pairs as the filling loop below, because the buffer is sized from
        // this count.
        if (stream_detail::HexDigit(text[2 * i]) >= 0 && stream_detail::HexDigit(text[2 * i + 1]) >= 0) ++count;
    }
    if (count > kMaxSize) return;
    uint8_t* data = nullptr;
    if (count > 0) {
        // A view gets a fresh block, since foreign memory must not reach MemReAlloc.
        data = m_External ? static_cast<uint8_t*>(MemAlloc(static_cast<uint64_t>(count)))
                          : static_cast<uint8_t*>(MemReAlloc(m_pData, static_cast<uint64_t>(count)));
        if (!data) return;
    } else if (!m_External) {
        // With no valid pair the owned block is kept at size 0, so it is still freed or reused
        // later.
        data = m_pData;
    }
    m_pData = data;
    m_External = false;
    m_Size = count;
    m_Position = 0;
    // Bytes come from the valid pairs only, in order; invalid pairs are skipped.
    int64_t b = 0;
    for (size_t i = 0; i < pairs; ++i) {
        int hi = stream_detail::HexDigit(text[2 * i]);
        int lo = stream_detail::HexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) continue;
        m_pData[b++] = static_cast<uint8_t>((hi << 4) | lo);
    }
}

void CStream::SaveToFile(const char* path) {
    int64_t count = std::min(m_Position, m_Size);
    if (!path || !m_pData || count < 0) return;
    stream_detail::WriteWholeFile(path, m_pData, count);
}

void CStream::LoadFromFile(const char* fileName, int64_t skip) {
    // Saved first because FreeBuffer resets it. The old contents are dropped before the lookup, so
    // a missing file leaves an empty stream.
    int64_t oldPosition = m_Position;
    FreeBuffer();
    if (m_External) {
        m_pData = nullptr;
        m_Size = 0;
        m_External = false;
    }
    m_Position = 0;
    const StreamFileSource& src = stream_detail::g_fileSource;
    if (!fileName) return;
    uint8_t* file = nullptr;
    int32_t length = 0;
    // A save file hides a bundle file of the same name.
    if (src.saveFileExists && src.readSaveFile && src.saveFileExists(fileName)) {
        file = src.readSaveFile(fileName, &length);
    } else if (src.bundleFileExists && src.readBundleFile && src.bundleFileExists(fileName)) {
        file = src.readBundleFile(fileName, &length);
    }
    if (!file) return;
    // A skip beyond the file's length leaves nothing to load instead of a negative size.
    skip = std::clamp<int64_t>(skip, 0, std::max<int32_t>(length, 0));
    int64_t size = std::max<int32_t>(length, 0) - skip;
    if (size > 0) {
        m_pData = static_cast<uint8_t*>(MemAllocClear(static_cast<uint64_t>(size)));
        if (m_pData) {
            std::memcpy(m_pData, file + skip, static_cast<size_t>(size));
            m_Size = size;
        }
    }
    // The read callbacks hand over ownership, so they must allocate with the memory manager.
    MemFree(file);
    m_Position = std::min(oldPosition, m_Size);
}

bool CStream::ClampRange(int64_t& offset, int64_t& length) const {
    if (!m_pData || offset < 0 || offset >= m_Size) return false;
    // A length below 1 or past the end means the rest of the stream: with m_Size 100 and offset
    // 40, length 0 becomes 60.
    if (length < 1 || length > m_Size - offset) length = m_Size - offset;
    return true;
}

void CStream::Unscramble(uint32_t seed, int64_t offset, int64_t length) {
    if (!ClampRange(offset, length)) return;
    uint8_t table[256];
    uint8_t inverse[256];
    stream_detail::BuildScrambleTable(seed, table);
    // Scramble turns byte b into table[b], so the inverse maps table[i] back to i. The seed and
    // the range must match those used for scrambling.
    for (int i = 0; i < 256; ++i) inverse[table[i]] = static_cast<uint8_t>(i);
    for (int64_t i = offset; i < offset + length; ++i) m_pData[i] = inverse[m_pData[i]];
}

void CStream::Scramble(uint32_t seed, int64_t offset, int64_t length) {
    if (!ClampRange(offset, length)) return;
    uint8_t table[256];
    stream_detail::BuildScrambleTable(seed, table);
    for (int64_t i = offset; i < offset + length; ++i) m_pData[i] = table[m_pData[i]];
}

// ---------------------------------------------------------------------------
// Compression

CStream* ZDecompressStream(CStream* source) {
    if (!source) return nullptr;
    int32_t length = static_cast<int32_t>(source->ReadInteger());
    CStream view(0);
    // Shares the bytes instead of copying them and already moves the source past the block, so the
    // source stands behind it even if inflating fails.
    if (length > 0) view.InitFromStream(source, length, true);
    view.m_Position = 0;
    g_pDebugConsole->Output("ZDecompressStream %d\n", length);
    CStream* result = new CStream(0);
    // A length of 0 or less leaves the view empty, which InflateLoop reports as an error, so the
    // answer is null.
    if (stream_detail::InflateLoop(&view, result) != 0) {
        delete result;
        result = nullptr;
    }
    g_pDebugConsole->Output("Done ZDecompressStream\n");
    if (result) {
        // The result holds exactly the inflated bytes, not its spare growth room.
        result->m_Size = result->m_Position;
        result->m_Position = 0;
    }
    return result;
}

void ZCompressStream(CStream* destination, CStream* source) {
    if (!destination || !source) return;
    // The source is compressed from its start up to m_Size, wherever its position was, and the
    // position is put back at the end.
    int64_t saved = source->m_Position;
    source->m_Position = 0;
    // Packed into a temporary first, because the compressed length must stand before the data and
    // is known only afterwards.
    CStream packed(0);
    if (stream_detail::DeflateLoop(source, &packed, Z_DEFAULT_COMPRESSION) == 0) {
        int64_t n = packed.m_Position;
        // Room for length and data is claimed in one step, so a failed growth leaves the
        // destination without a stray length.
        if (destination->Reserve(4 + n) == 4 + n) {
            destination->WriteInteger(static_cast<uint32_t>(n));
            destination->WriteBuffer(packed.m_pData, n);
        }
    }
    source->m_Position = saved;
}
