// Feeds arbitrary bytes to the JPEG decoder: a failure leaves the image
// empty, a success gives exactly width x height RGBA pixels; never a crash
// nor a read outside the given bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "assets/image_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    DecodedImage image;
    const bool ok = JPEG_Decode(data, size, image);
    if (ok && image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) std::abort();
    if (!ok && !image.pixels.empty()) std::abort();

    return 0;
}
