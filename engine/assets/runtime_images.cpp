// Decoding, file finding, page read-back and download maps of run-time images.
#include "assets/runtime_images.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/file_locations.h"
#include "base/memory_manager.h"
#include "data/event_maps.h"
#include "assets/image_decode.h"
#include "graphics/texture_page_entry.h"
#include "graphics/pixel_transfer.h"
#include "platform/http_requests.h"

namespace runtime_images_detail {

// Brings image data from files, downloads and texture pages into bitmaps. Encoded bytes are
// decoded to RGBA by the decoder their content selects, while page frames are copied into an RGBA
// buffer first; both end here, where a loader wraps the pixels and hands out its first bitmap.
// Failures come back as null or an empty vector, so callers test the result.
std::unique_ptr<IBitmap> FromRGBA(const uint8_t* rgba, int32_t w, int32_t h) {
    std::unique_ptr<BitmapLoader> loader = BitmapLoader::Create(rgba, w, h);
    return loader->GetBitmap(0);
}

}  // namespace runtime_images_detail

std::unique_ptr<IBitmap> RuntimeImage_Decode(const uint8_t* data, size_t size) {
    if (data == nullptr || size == 0) return nullptr;
    DecodedImage image;
    bool ok = false;
    switch (Image_Kind(data, size)) {
        case ImageKind::PNG: ok = Image_DecodePNG(data, size, image, false); break;
        case ImageKind::JPEG: ok = JPEG_Decode(data, size, image); break;
        case ImageKind::GIF: ok = GIF_Decode(data, size, image); break;
        default: return nullptr;
    }
    // A decoder that reports success with an empty image counts as a failure too.
    if (!ok || image.width <= 0 || image.height <= 0) return nullptr;
    return runtime_images_detail::FromRGBA(image.pixels.data(), image.width, image.height);
}

bool RuntimeImage_FileExists(const char* name) {
    return name != nullptr && (LoadSave_SaveFileExists(name) || LoadSave_BundleFileExists(name));
}

bool RuntimeImage_HasExtension(const char* name, const char* extension) {
    if (name == nullptr || extension == nullptr) return false;
    const size_t n = std::strlen(name), e = std::strlen(extension);
    // Also keeps n - e below from wrapping round.
    if (n < e) return false;
    // Compares from the end of the name. The casts matter because tolower is not defined for
    // negative char values.
    for (size_t i = 0; i < e; ++i)
        if (std::tolower(static_cast<unsigned char>(name[n - e + i])) != std::tolower(static_cast<unsigned char>(extension[i])))
            return false;
    return true;
}

std::vector<uint8_t> RuntimeImage_ReadFile(const char* name) {
    std::vector<uint8_t> out;
    if (name == nullptr) return out;
    int32_t size = 0;
    char* data = LoadSave_ReadSaveOrBundle(name, &size);
    if (data == nullptr) return out;
    if (size > 0) out.assign(reinterpret_cast<uint8_t*>(data), reinterpret_cast<uint8_t*>(data) + size);
    // The bytes are copied out first, as the loaded buffer has to go back through MemFree on the
    // empty path as well.
    MemFree(data);
    return out;
}

std::unique_ptr<CBitmap32> RuntimeImage_FromPageEntry(const ZoTPageEntry& e, int32_t* scale) {
    if (e.w <= 0 || e.h <= 0 || e.cropWidth <= 0 || e.ow <= 0 || e.oh <= 0) return nullptr;
    uint8_t* pixels = Graphics_ReadTexturePixels(static_cast<uint16_t>(e.tp), e.x, e.y, e.w, e.h);
    if (pixels == nullptr) return nullptr;
    // The sheet may hold the frame reduced: k page pixels per frame pixel.
    int32_t k = static_cast<int32_t>(std::trunc(static_cast<float>(e.cropWidth) / static_cast<float>(e.w)));
    // A crop 64 wide stored 32 wide gives k = 2, so a 100 x 80 frame comes out as 50 x 40. A ratio
    // below 1 truncates to 0 and is raised to 1.
    if (k < 1) k = 1;
    const int32_t w = e.ow / k, h = e.oh / k;
    std::unique_ptr<CBitmap32> result;
    // A frame smaller than k in either direction divides down to 0 and gives null.
    if (w > 0 && h > 0) {
        // Zero filled, so whatever the copy below does not reach stays transparent.
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 0);
        const int32_t left = e.xOffset / k, top = e.yOffset / k;
        for (int32_t row = 0; row < e.h; ++row) {
            const int32_t y = top + row;
            // Sizes and offsets are each rounded down by k, so a page row or column can land just
            // outside the reduced frame and is skipped.
            if (y < 0 || y >= h) continue;
            for (int32_t col = 0; col < e.w; ++col) {
                const int32_t x = left + col;
                if (x < 0 || x >= w) continue;
                std::memcpy(&rgba[(static_cast<size_t>(y) * w + x) * 4],
                            pixels + (static_cast<size_t>(row) * e.w + col) * 4, 4);
            }
        }
        std::unique_ptr<IBitmap> image = runtime_images_detail::FromRGBA(rgba.data(), w, h);
        if (image) result = std::make_unique<CBitmap32>(image.get(), false, false, true);
    }
    std::free(pixels);
    // Set even when the result is null, but the early returns above leave *scale untouched.
    if (scale != nullptr) *scale = k;
    return result;
}

int32_t RuntimeImage_DownloadMap(HTTP_REQ_CONTEXT* record, int32_t index, bool* usable) {
    // "status" tells only whether bytes arrived: a 404 answer with a body gets status 0, yet
    // *usable is false.
    const bool data = record->m_pData != nullptr && record->m_received > 0;
    // Each of the 4 entries is a key, a number and a string; a null string marks a numeric entry.
    const int32_t map = CreateDsMap(4, "filename", 0.0, record->m_pURL != nullptr ? record->m_pURL : "", "id",
                                    static_cast<double>(index), static_cast<const char*>(nullptr), "http_status",
                                    static_cast<double>(record->m_httpStatus), static_cast<const char*>(nullptr),
                                    "status", data ? 0.0 : -1.0, static_cast<const char*>(nullptr));
    *usable = record->m_httpStatus == 200 && data && record->m_received <= kRuntimeImageMaxDownload &&
              record->m_received <= record->m_dataCapacity;
    return map;
}
