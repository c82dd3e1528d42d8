/*
 * Encodes PNG, JPEG and GIF images in memory with libpng, libjpeg and giflib and returns the bytes
 * as a vector. PNG and GIF output arrives through write callbacks that append to the vector of the
 * calling function, while libjpeg fills a buffer of its own that is copied out at the end. Each
 * encoder keeps its library's order: header and colour tables, rows from the top, then the
 * finishing call, and only after that is the output complete.
 */
#include "image_fixtures.h"

#include <gif_lib.h>
#include <png.h>
#include <cstdio>
#include <jpeglib.h>

#include <cstdlib>
#include <cstring>

namespace {

void PngWrite(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
void PngFlush(png_structp) {}

int GifWrite(GifFileType* file, const GifByteType* data, int n) {
    auto* out = static_cast<Bytes*>(file->UserData);
    out->insert(out->end(), data, data + n);
    return n;
}

// giflib accepts only colour maps whose size is a power of two, so the size is rounded up: 3
// colours give a map of 4, the spare entry black. Empty input gives null, which giflib takes as no
// map. The caller frees the result.
ColorMapObject* Map(const Bytes& rgb) {
    if (rgb.empty()) return nullptr;
    int n = static_cast<int>(rgb.size() / 3), size = 2;
    while (size < n) size *= 2;
    std::vector<GifColorType> colours(static_cast<size_t>(size));
    for (int k = 0; k < n; ++k) colours[k] = {rgb[3 * k], rgb[3 * k + 1], rgb[3 * k + 2]};
    return GifMakeMapObject(size, colours.data());
}

}  // namespace

Bytes MakePng(const PngFixture& s) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, PngWrite, PngFlush);
    png_set_IHDR(png, info, s.width, s.height, s.bitDepth, s.colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!s.palette.empty()) {
        std::vector<png_color> p(s.palette.size() / 3);
        for (size_t k = 0; k < p.size(); ++k) p[k] = {s.palette[3 * k], s.palette[3 * k + 1], s.palette[3 * k + 2]};
        png_set_PLTE(png, info, p.data(), static_cast<int>(p.size()));
    }
    if (!s.trns.empty()) {
        if (s.colourType == PNG_COLOR_TYPE_PALETTE) {
            png_set_tRNS(png, info, s.trns.data(), static_cast<int>(s.trns.size()), nullptr);
        } else {
            png_color_16 key{};
            key.gray = key.red = static_cast<png_uint_16>(s.trns[0] << 8 | s.trns[1]);
            png_set_tRNS(png, info, nullptr, 0, &key);
        }
    }
    png_write_info(png, info);
    // The row length comes from the data, so depths below 8 bits need no special case: 12 bytes
    // over 4 rows give 3 per row. The height must not be 0.
    const size_t rowBytes = s.rows.size() / static_cast<size_t>(s.height);
    for (int y = 0; y < s.height; ++y) png_write_row(png, s.rows.data() + rowBytes * y);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes MakeJpeg(int width, int height, int components, const Bytes& pixels, int quality) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = width;
    c.image_height = height;
    c.input_components = components;
    c.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on in_color_space, so that is set first. They also reset the quality, so
    // jpeg_set_quality has to follow.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(pixels.data()) + static_cast<size_t>(c.next_scanline) * width * components;
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    // mem and size are final only after jpeg_finish_compress. Destroying the compressor does not
    // free this buffer, hence the free below.
    Bytes out(mem, mem + size);
    std::free(mem);
    return out;
}

Bytes MakeGif(const GifFixture& s) {
    Bytes out;
    int error = 0;
    GifFileType* f = EGifOpen(&out, GifWrite, &error);
    // The graphics-control block belongs to GIF89a, so that version is chosen before the header is
    // written.
    EGifSetGifVersion(f, true);
    ColorMapObject* global = Map(s.globalMap);
    EGifPutScreenDesc(f, s.screenWidth, s.screenHeight, 8, 0, global);
    if (s.transparent >= 0) {
        // Bit 0 of the first byte says that the transparent index in the last byte counts. The
        // block must come before the image it applies to.
        GifByteType gce[4] = {1, 0, 0, static_cast<GifByteType>(s.transparent)};
        EGifPutExtension(f, GRAPHICS_EXT_FUNC_CODE, 4, gce);
    }
    ColorMapObject* local = Map(s.localMap);
    EGifPutImageDesc(f, s.left, s.top, s.width, s.height, false, local);
    for (int y = 0; y < s.height; ++y)
        EGifPutLine(f, const_cast<GifPixelType*>(s.raster.data() + static_cast<size_t>(y) * s.width), s.width);
    EGifCloseFile(f, &error);
    // giflib keeps its own copies of both maps, so these are still ours to free.
    GifFreeMapObject(global);
    GifFreeMapObject(local);
    return out;
}
