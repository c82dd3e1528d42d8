// TBitmap, the 32-bit bitmap loader and the pixel byte-order conversions.
#include "assets/bitmap.h"

#include <cstring>
#include <limits>

#include "assets/image_decode.h"
#include "base/stream.h"

namespace bitmap_detail {

// Stores the low byte first whatever the host's own order, so the pixel word 0xFF102030 lands as
// 30 20 10 FF: blue, green, red, alpha.
void Put32(uint8_t* at, uint32_t v) {
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
    at[2] = static_cast<uint8_t>(v >> 16);
    at[3] = static_cast<uint8_t>(v >> 24);
}
// Each byte is widened to uint32_t before its shift; as a plain int, a byte of 0x80 or more would
// not fit once shifted left by 24.
uint32_t Get32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

// An unknown code counts as 32 bits, just as in StrideFor, so the header and the stride agree.
int32_t BitsFor(int32_t format) {
    switch (format) {
        case kBitmap1: return 1;
        case kBitmap4: return 4;
        case kBitmap8: return 8;
        case kBitmap15: return 15;
        case kBitmap16: return 16;
        case kBitmap24: return 24;
        default: return 32;
    }
}

// The header in front of the rows: pixel offset, header size, size, planes,
// bits per pixel, no compression.
void WriteHeader(uint8_t* b, int32_t width, int32_t height, int32_t format, uint32_t total) {
    // Only the nonzero fields are written, so the buffer must be zeroed beforehand; both callers
    // fill it with zeros first.
    Put32(b + 0, total);
    Put32(b + 8, kBitmapHeaderSize);
    Put32(b + 12, 40);
    Put32(b + 16, static_cast<uint32_t>(width));
    Put32(b + 20, static_cast<uint32_t>(height));
    b[24] = 1;
    b[26] = static_cast<uint8_t>(BitsFor(format));
}

// Bytes of header and rows, or 0 when they do not fit in memory we hand out.
size_t BufferBytes(int32_t stride, int32_t height) {
    // A negative stride is how StrideFor reports a row that is too wide. Zero rows are not
    // refused: they give 52, the header alone, so a result of 0 can only mean refusal.
    if (stride < 0 || height < 0) return 0;
    // Multiplied in 64 bits so that the limit is tested on the true size. A stride of 400 and 50
    // rows give 20000 + 52 = 20052.
    const uint64_t bytes = static_cast<uint64_t>(stride) * static_cast<uint64_t>(height) + kBitmapHeaderSize;
    if (bytes > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return 0;
    return static_cast<size_t>(bytes);
}

}  // namespace bitmap_detail

// Reads 4 * n bytes and moves alpha to the top of the word: the bytes 10 20 30 FF become
// 0xFF102030.
void Bitmap_RGBAToPixels(const uint8_t* rgba, size_t n, uint32_t* pixels) {
    for (size_t i = 0; i < n; ++i, rgba += 4)
        pixels[i] = static_cast<uint32_t>(rgba[3]) << 24 | static_cast<uint32_t>(rgba[0]) << 16 |
                    static_cast<uint32_t>(rgba[1]) << 8 | rgba[2];
}

void Bitmap_PixelsToRGBA(const uint32_t* pixels, size_t n, uint8_t* rgba) {
    for (size_t i = 0; i < n; ++i, rgba += 4) {
        const uint32_t p = pixels[i];
        rgba[0] = static_cast<uint8_t>(p >> 16);
        rgba[1] = static_cast<uint8_t>(p >> 8);
        rgba[2] = static_cast<uint8_t>(p);
        rgba[3] = static_cast<uint8_t>(p >> 24);
    }
}

// ---- TBitmap ----

std::unique_ptr<TBitmap> TBitmap::Create() { return std::make_unique<TBitmap>(); }

// The product is formed in 64 bits before the range test. A width of 100 gives 300 at 24 bits and
// 400 at 32; a width of 600000000 at 32 bits needs 2400000000, which exceeds int32_t, and gives
// -1.
int32_t TBitmap::StrideFor(int32_t format, int32_t width) {
    int64_t stride = 0;
    switch (format) {
        case kBitmap1: stride = width / 8; break;
        case kBitmap4: stride = width / 2; break;
        case kBitmap8: stride = width; break;
        case kBitmap15:
        case kBitmap16: stride = 2 * int64_t{width}; break;
        case kBitmap24: stride = 3 * int64_t{width}; break;
        default: stride = 4 * int64_t{width}; break;
    }
    // A row too wide for 32 bits has no stride: the buffer is refused.
    return stride > std::numeric_limits<int32_t>::max() ? -1 : static_cast<int32_t>(stride);
}

void TBitmap::Recompute() { m_Stride = StrideFor(m_Format, m_Width); }

// The stride follows the width at once, but the buffer is left alone until LockBits next compares
// its size with the new need.
void TBitmap::SetWidth(int32_t width) {
    m_Width = width;
    Recompute();
    ++m_Changes;
}

void TBitmap::SetHeight(int32_t height) {
    m_Height = height;
    ++m_Changes;
}

void TBitmap::SetPixelFormat(int32_t format) {
    m_Format = format;
    Recompute();
    ++m_Changes;
}

uint8_t* TBitmap::LockBits(int32_t row, uint8_t** rowAddress, int32_t* stride) {
    using namespace bitmap_detail;
    // The need includes the header. Attached rows may start beyond byte 52, so the size test below
    // takes the header off again and adds the actual pixel offset.
    const size_t need = BufferBytes(m_Stride, m_Height);
    if (need == 0) return nullptr;
    // A buffer made for an earlier size is made again rather than written
    // past its end.
    if (m_Buffer.empty() || m_Buffer.size() < m_PixelOffset + need - kBitmapHeaderSize) {
        // Starts from zeros; pixels of the earlier size are not carried over.
        m_Buffer.assign(need, 0);
        WriteHeader(m_Buffer.data(), m_Width, m_Height, m_Format, static_cast<uint32_t>(need));
        m_PixelOffset = kBitmapHeaderSize;
    }
    // This points into the vector's own storage, so it stops being valid once the buffer is
    // rebuilt, cleared or replaced.
    uint8_t* pixels = m_Buffer.data() + m_PixelOffset;
    if (rowAddress) *rowAddress = pixels + static_cast<ptrdiff_t>(row) * m_Stride;
    if (stride) *stride = m_Stride;
    return pixels;
}

void TBitmap::Assign(const IBitmap* other) {
    // The cast gives null for a null argument and for another kind of IBitmap. In those cases, and
    // for self-assignment, nothing is copied, yet the change is still counted.
    const TBitmap* t = dynamic_cast<const TBitmap*>(other);
    if (t != nullptr && t != this) {
        m_Buffer = t->m_Buffer;
        m_PixelOffset = t->m_PixelOffset;
        m_Width = t->m_Width;
        m_Height = t->m_Height;
        m_Format = t->m_Format;
        Recompute();
    }
    ++m_Changes;
}

void TBitmap::Clear() {
    // Width, height and format stay, so the next LockBits builds a zeroed buffer of the same size.
    m_Buffer.clear();
    m_Buffer.shrink_to_fit();
    m_PixelOffset = 0;
    ++m_Changes;
}

bool TBitmap::Attach(std::vector<uint8_t> buffer) {
    using namespace bitmap_detail;
    if (buffer.size() < kBitmapHeaderSize) return false;
    const uint32_t offset = Get32(buffer.data() + 8);
    const int32_t width = static_cast<int32_t>(Get32(buffer.data() + 16));
    const int32_t height = static_cast<int32_t>(Get32(buffer.data() + 20));
    // The width limit has to be tested before 4 * width is formed on the next line.
    if (width < 0 || height < 0 || width > kImageMaxSide || offset < kBitmapHeaderSize) return false;
    // This count includes the header. For 10 x 10 pixels it is 452, so with an offset of 60 the
    // buffer needs at least 60 + 400 bytes. Testing the offset against the size first keeps the
    // unsigned subtraction from wrapping.
    const size_t rows = BufferBytes(4 * width, height);
    if (rows == 0 || offset > buffer.size() ||
        buffer.size() - offset < rows - kBitmapHeaderSize)
        return false;
    // Members change only after every check has passed, so a refused buffer leaves the bitmap as
    // it was.
    m_Buffer = std::move(buffer);
    m_PixelOffset = offset;
    m_Width = width;
    m_Height = height;
    m_Format = kBitmap32;
    Recompute();
    return true;
}

bool TBitmap::LoadFromStream(CStream* stream) {
    // Counted before any check, so a failed load also raises the change count.
    ++m_Changes;
    if (stream == nullptr) return false;
    const int64_t n = stream->Remaining();
    DecodedImage image;
    if (n <= 0 || !Image_Decode(stream->GetBuffer() + stream->GetPosition(), static_cast<size_t>(n), image))
        return false;
    // The decoder was handed everything up to the end, so all of it counts as consumed. A failed
    // decode leaves the position alone.
    stream->SetPosition(stream->m_Size);
    m_Format = kBitmap32;
    m_Width = image.width;
    m_Height = image.height;
    Recompute();
    // Emptying the buffer makes LockBits write a fresh header and offset; a large enough old
    // buffer would otherwise be reused with its earlier header.
    m_Buffer.clear();
    uint8_t* pixels = LockBits(0, nullptr, nullptr);
    if (pixels == nullptr) return false;
    const size_t count = static_cast<size_t>(image.width) * image.height;
    std::vector<uint32_t> words(count);
    Bitmap_RGBAToPixels(image.pixels.data(), count, words.data());
    for (size_t i = 0; i < count; ++i) bitmap_detail::Put32(pixels + 4 * i, words[i]);
    return true;
}

// ---- BitmapLoader ----

std::unique_ptr<BitmapLoader> BitmapLoader::Create(const uint8_t* rgba, int32_t width, int32_t height) {
    using namespace bitmap_detail;
    auto loader = std::make_unique<BitmapLoader>();
    // A width of 0 or less is passed on as stride -1, which BufferBytes refuses.
    const size_t bytes = BufferBytes(width > 0 ? 4 * width : -1, height);
    // Refused input still yields a loader, not null; its count stays 0 and GetBitmap returns null
    // for any index.
    if (rgba == nullptr || bytes == 0 || height <= 0) return loader;
    loader->m_Buffer.assign(bytes, 0);
    WriteHeader(loader->m_Buffer.data(), width, height, kBitmap32, static_cast<uint32_t>(bytes));
    const size_t count = static_cast<size_t>(width) * height;
    std::vector<uint32_t> words(count);
    Bitmap_RGBAToPixels(rgba, count, words.data());
    uint8_t* out = loader->m_Buffer.data() + kBitmapHeaderSize;
    for (size_t i = 0; i < count; ++i) Put32(out + 4 * i, words[i]);
    loader->m_Count = 1;
    return loader;
}

std::unique_ptr<IBitmap> BitmapLoader::GetBitmap(int32_t i) const {
    if (i < 0 || i >= m_Count) return nullptr;
    auto bitmap = TBitmap::Create();
    // Attach takes its vector by value, so every bitmap gets its own copy of the pixels and edits
    // to one do not reach the loader.
    if (!bitmap->Attach(m_Buffer)) return nullptr;
    return bitmap;
}

void Bitmap_InstallStreamLoader() {
    Stream_SetBitmapLoader([](CStream* stream) -> TBitmap* {
        auto bitmap = TBitmap::Create();
        if (!bitmap->LoadFromStream(stream)) return nullptr;
        // Ownership passes to whoever invoked the callback; on failure the unique_ptr has already
        // destroyed the bitmap.
        return bitmap.release();
    });
}
