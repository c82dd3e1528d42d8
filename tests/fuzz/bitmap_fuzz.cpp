// Feeds arbitrary bytes to a bitmap as a stored 32-bit buffer (header and
// rows) and, when it is taken, through the CBitmap32 conversions: a buffer
// whose header does not fit is refused; never a crash nor a read outside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "assets/bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    TBitmap bitmap;
    if (!bitmap.Attach(std::vector<uint8_t>(data, data + size))) return 0;
    const int32_t w = bitmap.GetWidth(), h = bitmap.GetHeight();
    if (static_cast<size_t>(w) * h * 4 + kBitmapHeaderSize > size) std::abort();
    const bool removeBackground = size > 52 && (data[size - 1] & 1) != 0;
    CBitmap32 plain(&bitmap, removeBackground, true, false);
    CBitmap32 alpha(&bitmap, removeBackground, true, true);
    if (alpha.IsValid() && (alpha.GetWidth() != w || alpha.GetHeight() != h)) std::abort();
    alpha.SetAlphaFromBitmap(plain);
    alpha.GetBoundingBox();
    CBitmap32 part(alpha, 1, 1, w / 2, h / 2);
    part.Resize(3, 2);
    auto back = alpha.ToBitmap24();
    return 0;
}
