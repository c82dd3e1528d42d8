// Unpacks the built-in font's coverage image.
#include "base/default_font.h"

#include <cstring>

// A nonzero byte is copied as it is; a zero is followed by a count of zeros, so 7, 0, 3, 9 unpacks
// to 7, 0, 0, 0, 9.
void DefaultFont_Coverage(uint8_t* out) {
    using namespace default_font_detail;
    const uint32_t total = static_cast<uint32_t>(kDefaultFontImageWidth * kDefaultFontImageHeight);
    uint32_t at = 0;
    for (uint32_t i = 0; i < kCoverageRunsSize && at < total; ++i) {
        if (kCoverageRuns[i] != 0) {
            out[at++] = kCoverageRuns[i];
            continue;
        }
        uint32_t n = i + 1 < kCoverageRunsSize ? kCoverageRuns[++i] : 0;
        if (n > total - at) n = total - at;
        std::memset(out + at, 0, n);
        at += n;
    }
    // Data that ends early leaves the rest zero.
    if (at < total) std::memset(out + at, 0, total - at);
}
