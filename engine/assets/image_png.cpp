// PNG decoding through libpng, read from memory by a bounded callback.
#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "assets/image_decode.h"
#include "base/console.h"

// Decodes PNG data from memory through libpng, either to a size alone or to RGBA pixels, and
// shrinks RGBA images by box averaging. The entry points check the signature first, then build a
// ReadSession, call Ready() and only then read. ReadRGBA sets up the conversions to four 8-bit
// channels and lets a sink supply the memory, so the vector and malloc variants share one reader.
// libpng errors leave through longjmp to the setjmp set most recently on that session. The global
// scale below decides how often Image_HalveForGlobalScale halves.
int32_t g_TextureGlobalScale = 1;

namespace image_png_detail {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t position;
};

// Hands libpng what it asks for while the data lasts; asking past the end
// is a libpng error (which jumps back to the decode's error point).
void ReadCallback(png_structp png, png_bytep out, png_size_t count) {
    auto* r = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // Compared by subtraction because position + count could overflow. The difference cannot wrap,
    // since position starts at 8 in data of at least 8 bytes and grows only by counts that passed
    // this test.
    if (r == nullptr || count > r->size - r->position) {
        png_error(png, "read past the end of the data");
        return;
    }
    std::memcpy(out, r->data + r->position, count);
    r->position += count;
}

// Replaces libpng's default handler, so no message is printed. It needs an active setjmp on the
// same png structure.
void ErrorCallback(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void WarningCallback(png_structp, png_const_charp) {}

bool SignatureOK(const uint8_t* data, size_t size) {
    return data != nullptr && size >= 8 && std::memcmp(data, kSignature, 8) == 0;
}

// The logging form of SignatureOK. It writes to the trace console, which is why the quiet block
// decode calls SignatureOK directly.
bool HasSignature(const uint8_t* data, size_t size) {
    if (!SignatureOK(data, size)) {
        g_pTraceConsole->Output("Not a PNG\n");
        return false;
    }
    return true;
}

// One read: structures made and released together, however the read ends.
struct ReadSession {
    png_structp png = nullptr;
    png_infop info = nullptr;
    // libpng is given this member's address in Ready(), so a session must stay where it was built
    // and must not be copied.
    MemoryReader reader{};

    // Reading starts at 8, behind the signature, so callers check the signature before making a
    // session.
    ReadSession(const uint8_t* data, size_t size) : reader{data, size, 8} {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, ErrorCallback, WarningCallback);
        if (png != nullptr) info = png_create_info_struct(png);
    }
    ~ReadSession() {
        if (png != nullptr) png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    }
    // Must succeed before png_jmpbuf is used, because a failed creation leaves png null.
    bool Ready() {
        if (png == nullptr || info == nullptr) return false;
        png_set_read_fn(png, &reader, ReadCallback);
        // Has to agree with the reader's start position: libpng then expects the first chunk next
        // instead of the signature.
        png_set_sig_bytes(png, 8);
        // A header with a larger side becomes a libpng error while the info is read, before a sink
        // is asked for memory.
        png_set_user_limits(png, kImageMaxSide, kImageMaxSide);
        return true;
    }
};

// Where the pixels go: a vector (zero-filled) or a block of malloc's that the
// caller takes over (not filled first: the decode writes every byte).
struct VectorSink {
    std::vector<uint8_t>& pixels;
    uint8_t* Make(size_t bytes) {
        pixels.assign(bytes, 0);
        return pixels.data();
    }
};
struct MallocSink {
    uint8_t* block = nullptr;
    // Yields at least one byte, so null means only that the allocation failed. The block has no
    // destructor to free it; whoever owns the sink frees it or hands it on.
    uint8_t* Make(size_t bytes) {
        std::free(block);
        block = static_cast<uint8_t*>(std::malloc(bytes > 0 ? bytes : 1));
        return block;
    }
};

// Reads the whole image as 8-bit RGBA rows into the sink's memory. Separate
// from the session's setjmp frame so that no object with a destructor lives
// inside it.
template <typename Sink>
bool ReadRGBA(ReadSession& s, Sink& sink, uint32_t& width, uint32_t& height) {
    std::vector<png_bytep> rows;
    // Errors in the reads below, including the two png_error calls, return here and answer false.
    // The sink may already hold memory by then, which the caller has to release.
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_read_info(s.png, s.info);
    const int depth = png_get_bit_depth(s.png, s.info);
    const int type = png_get_color_type(s.png, s.info);
    bool paletteAlpha = false;
    if (type == PNG_COLOR_TYPE_PALETTE) {
        png_bytep trans = nullptr;
        int count = 0;
        png_color_16p colour = nullptr;
        // Palette expansion yields an alpha channel when a tRNS chunk is present. This has to be
        // known here, because adding a filler as well would be wrong for such images.
        paletteAlpha = png_get_tRNS(s.png, s.info, &trans, &count, &colour) != 0 && count > 0;
        png_set_palette_to_rgb(s.png);
    }
    if (depth == 16) png_set_strip_16(s.png);
    if ((type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) && depth < 8)
        png_set_expand_gray_1_2_4_to_8(s.png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(s.png);
    // Types without alpha get an opaque fourth byte: grey has become RGB by now, so 3 channels
    // turn into 4.
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_RGB || (type == PNG_COLOR_TYPE_PALETTE && !paletteAlpha))
        png_set_filler(s.png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(s.png);
    // Comes after all the transform requests, because it makes the info structure describe the
    // converted rows that the check below measures.
    png_read_update_info(s.png, s.info);
    width = png_get_image_width(s.png, s.info);
    height = png_get_image_height(s.png, s.info);
    if (png_get_rowbytes(s.png, s.info) != static_cast<size_t>(width) * 4) png_error(s.png, "not RGBA rows");
    uint8_t* pixels = sink.Make(static_cast<size_t>(width) * height * 4);
    if (pixels == nullptr) png_error(s.png, "out of memory");
    rows.resize(height);
    for (uint32_t r = 0; r < height; ++r) rows[r] = pixels + static_cast<size_t>(r) * width * 4;
    png_read_image(s.png, rows.data());
    return true;
}

}  // namespace image_png_detail

// Runs libpng only through the chunks ahead of the image data, so no pixels are decoded. The
// outputs are written on success alone.
bool Image_ReadPNGSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height) {
    using namespace image_png_detail;
    if (!HasSignature(data, size)) {
        g_pTraceConsole->Output("getTextureInfo :: a PNG error occured\n");
        return false;
    }
    ReadSession s(data, size);
    bool ok = s.Ready();
    uint32_t w = 0, h = 0;
    if (ok) {
        if (setjmp(png_jmpbuf(s.png))) {
            ok = false;
        } else {
            png_read_info(s.png, s.info);
            w = png_get_image_width(s.png, s.info);
            h = png_get_image_height(s.png, s.info);
        }
    }
    if (!ok) {
        g_pTraceConsole->Output("getTextureInfo :: a PNG error occured\n");
        return false;
    }
    *width = static_cast<int32_t>(w);
    *height = static_cast<int32_t>(h);
    return true;
}

bool Image_DecodePNG(const uint8_t* data, size_t size, DecodedImage& out, bool allowHalving) {
    using namespace image_png_detail;
    out = DecodedImage{};
    if (!HasSignature(data, size)) return false;
    ReadSession s(data, size);
    uint32_t w = 0, h = 0;
    std::vector<uint8_t> pixels;
    VectorSink sink{pixels};
    if (!s.Ready() || !ReadRGBA(s, sink, w, h)) {
        g_pTraceConsole->Output("ReadPNG :: a PNG error occured\n");
        // A libpng failure is marked by a size of -1 x -1 with no pixels, while a bad signature
        // leaves 0 x 0.
        out.width = out.height = -1;
        return false;
    }
    int32_t width = static_cast<int32_t>(w), height = static_cast<int32_t>(h);
    if (allowHalving) {
        Image_HalveForGlobalScale(pixels.data(), &width, &height);
        // Halving packs the smaller image at the front of the buffer, so the tail is cut off here.
        pixels.resize(static_cast<size_t>(width) * height * 4);
    }
    out.width = width;
    out.height = height;
    out.pixels = std::move(pixels);
    return true;
}

bool Image_DecodePNGBlock(const uint8_t* data, size_t size, bool quiet, int32_t* width, int32_t* height,
                          uint8_t** pixels) {
    using namespace image_png_detail;
    *pixels = nullptr;
    if (quiet ? !SignatureOK(data, size) : !HasSignature(data, size)) return false;
    ReadSession s(data, size);
    uint32_t w = 0, h = 0;
    MallocSink sink;
    if (!s.Ready() || !ReadRGBA(s, sink, w, h)) {
        std::free(sink.block);
        if (!quiet) g_pTraceConsole->Output("ReadPNG :: a PNG error occured\n");
        return false;
    }
    *width = static_cast<int32_t>(w);
    *height = static_cast<int32_t>(h);
    *pixels = sink.block;
    return true;
}

// Halves once per factor of two in the scale: 2 and 3 halve once, 4 to 7 twice, 8 three times. It
// stops early when a side falls below 2, so neither side reaches 0. The buffer keeps its size;
// only the leading width * height * 4 bytes count afterwards.
void Image_HalveForGlobalScale(uint8_t* pixels, int32_t* width, int32_t* height) {
    int32_t scale = g_TextureGlobalScale;
    if (scale < 2) return;
    for (;;) {
        if (*width < 2 || *height < 2) break;
        Image_ScaleDownRGBA(*width / 2, *height / 2, pixels, *width, *height, pixels);
        *width /= 2;
        *height /= 2;
        const int32_t previous = scale;
        scale /= 2;
        if (previous <= 3) break;
    }
}

void Image_ScaleDownRGBA(int32_t tw, int32_t th, uint8_t* target, int32_t sw, int32_t sh, const uint8_t* source) {
    if (tw <= 0 || th <= 0) return;
    // Steps are 16.16 fixed point. Shrinking 5 columns to 2 gives a step of 2.5, so target column
    // 1 starts at source column 2 and averages it with column 3.
    const uint32_t xStep = (static_cast<uint32_t>(sw) << 16) / static_cast<uint32_t>(tw);
    const uint32_t yStep = (static_cast<uint32_t>(sh) << 16) / static_cast<uint32_t>(th);
    for (int32_t y = 0; y < th; ++y) {
        const int32_t sy = static_cast<int32_t>((static_cast<uint64_t>(y) * yStep) >> 16);
        const int32_t sy1 = sy + 1 < sh ? sy + 1 : sy;
        for (int32_t x = 0; x < tw; ++x) {
            const int32_t sx = static_cast<int32_t>((static_cast<uint64_t>(x) * xStep) >> 16);
            const int32_t sx1 = sx + 1 < sw ? sx + 1 : sx;
            const uint8_t* a = source + (static_cast<size_t>(sy) * sw + sx) * 4;
            const uint8_t* b = source + (static_cast<size_t>(sy) * sw + sx1) * 4;
            const uint8_t* c = source + (static_cast<size_t>(sy1) * sw + sx) * 4;
            const uint8_t* d = source + (static_cast<size_t>(sy1) * sw + sx1) * 4;
            uint8_t* o = target + (static_cast<size_t>(y) * tw + x) * 4;
            // The sum is an int of at most 1020, so it fits a byte after the division, which
            // rounds down. When shrinking in place, a target pixel never lies beyond the first
            // source pixel it reads, so unread pixels are not overwritten.
            for (int k = 0; k < 4; ++k) o[k] = static_cast<uint8_t>((a[k] + b[k] + c[k] + d[k]) / 4);
        }
    }
}
