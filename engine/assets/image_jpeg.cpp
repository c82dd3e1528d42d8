// JPEG decoding through libjpeg (turbo), from memory. Library errors jump
// back here and answer failure; running out of data gives the decoder an
// end-of-image marker instead of more bytes, so a truncated file ends.
#include <cstdio>   // jpeglib.h needs FILE
#include <jpeglib.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "assets/image_decode.h"

namespace image_jpeg_detail {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void ErrorExit(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }
void OutputMessage(j_common_ptr) {}

const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

boolean FillInputBuffer(j_decompress_ptr info) {
    // No more data: a fake end-of-image marker ends the scan.
    info->src->next_input_byte = kEndOfImage;
    info->src->bytes_in_buffer = 2;
    return TRUE;
}

void SkipInputData(j_decompress_ptr info, long count) {
    if (count <= 0) return;
    jpeg_source_mgr* src = info->src;
    while (count > static_cast<long>(src->bytes_in_buffer)) {
        count -= static_cast<long>(src->bytes_in_buffer);
        src->fill_input_buffer(info);
    }
    src->next_input_byte += count;
    src->bytes_in_buffer -= static_cast<size_t>(count);
}

void UseMemorySource(j_decompress_ptr info, jpeg_source_mgr& src, const uint8_t* data, size_t size) {
    src.init_source = InitSource;
    src.fill_input_buffer = FillInputBuffer;
    src.skip_input_data = SkipInputData;
    src.resync_to_restart = jpeg_resync_to_restart;
    src.term_source = TermSource;
    src.next_input_byte = data;
    src.bytes_in_buffer = size;
    info->src = &src;
}

// Everything that may jump lives here, with only plain data on the frame.
bool Decode(jpeg_decompress_struct& info, ErrorManager& error, uint8_t* volatile* result, JSAMPROW* row,
            DecodedImage& out) {
    if (setjmp(error.jump)) return false;
    int header;
    do header = jpeg_read_header(&info, TRUE);
    while (header == JPEG_HEADER_TABLES_ONLY);
    if (header != JPEG_HEADER_OK) return false;
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > kImageMaxSide ||
        info.image_height > kImageMaxSide)
        return false;
    jpeg_start_decompress(&info);
    const uint32_t width = info.output_width, height = info.output_height;
    const int components = info.output_components;
    out.pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    *result = out.pixels.data();
    *row = static_cast<JSAMPROW>(std::malloc(static_cast<size_t>(width) * components));
    if (*row == nullptr) return false;
    while (info.output_scanline < height) {
        const uint32_t y = info.output_scanline;
        if (jpeg_read_scanlines(&info, row, 1) != 1) break;
        uint8_t* o = *result + static_cast<size_t>(y) * width * 4;
        const uint8_t* in = *row;
        for (uint32_t x = 0; x < width; ++x, o += 4) {
            if (components == 1) {
                o[0] = o[1] = o[2] = in[x];
                o[3] = 255;
            } else if (components == 3) {
                std::memcpy(o, in + 3 * x, 3);
                o[3] = 255;
            } else if (components == 4) {
                std::memcpy(o, in + 4 * x, 4);
            }
        }
    }
    jpeg_finish_decompress(&info);
    out.width = static_cast<int32_t>(width);
    out.height = static_cast<int32_t>(height);
    return true;
}

}  // namespace image_jpeg_detail

bool JPEG_Decode(const uint8_t* data, size_t size, DecodedImage& out) {
    using namespace image_jpeg_detail;
    out = DecodedImage{};
    if (data == nullptr || size == 0) return false;
    jpeg_decompress_struct info;
    ErrorManager error;
    info.err = jpeg_std_error(&error.base);
    error.base.error_exit = ErrorExit;
    error.base.output_message = OutputMessage;
    if (setjmp(error.jump)) return false;   // jpeg_create_decompress failing
    jpeg_create_decompress(&info);
    // Progressive images keep whole-image buffers: a hostile header cannot
    // make them larger than this (the library answers an error instead).
    info.mem->max_memory_to_use = 512l * 1024 * 1024;
    jpeg_source_mgr source;
    UseMemorySource(&info, source, data, size);
    uint8_t* volatile result = nullptr;
    JSAMPROW row = nullptr;
    const bool ok = Decode(info, error, &result, &row, out);
    jpeg_destroy_decompress(&info);
    std::free(row);
    if (!ok) out = DecodedImage{};
    return ok;
}
