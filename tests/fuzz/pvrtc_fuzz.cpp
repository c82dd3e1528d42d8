// Feeds arbitrary bytes to the PVRTC decompressor: byte 0 bit 0 picks the
// 2-bit mode, bytes 1 and 2 the log2 of width and height (up to 64), the
// rest is the compressed data. Short data is refused, never over-read.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "assets/pvrtc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const bool twoBit = data[0] & 1;
    const int32_t width = 1 << (data[1] % 7), height = 1 << (data[2] % 7);
    std::vector<uint8_t> payload(data + 3, data + size);   // exact size, so an over-read is caught
    std::vector<uint8_t> out(static_cast<size_t>(width) * height * 4);
    PVRTC_Decompress(payload.data(), payload.size(), twoBit, width, height, out.data());
    return 0;
}
