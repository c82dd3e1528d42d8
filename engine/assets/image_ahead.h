// Texture sheets decoded ahead of their first use. The runner names the
// sheets' PNG images while the splash is on the screen; a thread of its own
// decodes them (`ImageAhead_DecodeAll`), and the texture layer's PNG decode
// takes a sheet's pixels from here at its first upload instead of decoding
// it then: the same pixels, decoded earlier.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

struct ImageAheadSource {
    const uint8_t* data = nullptr;  // the sheet's image inside the loaded game file
    size_t size = 0;                // the bound the texture layer decodes it with
};

// Names the images to decode (PNG ones only; the others are passed over),
// dropping any earlier list. At most `budgetBytes` of pixels are decoded
// ahead, in the list's order.
void ImageAhead_Set(const std::vector<ImageAheadSource>& sources, size_t budgetBytes);
// Decodes the named images one by one on the calling thread until all are
// done or `stop` is raised. Answers how many it decoded.
int32_t ImageAhead_DecodeAll(const std::atomic<bool>& stop);
// The texture layer's side: when `data` is a named image, answers its pixels
// (malloc's block, the caller frees it) halved as `allowHalving` and the
// global scale ask, waiting for the decode when it is under way, and forgets
// it. False for an image not named, one whose decode failed or not begun
// (the caller then decodes it itself, as without this store).
bool ImageAhead_Take(const uint8_t* data, size_t size, bool allowHalving, int32_t* width, int32_t* height,
                     uint8_t** pixels);
// Forgets every image and frees the pixels not taken. The decoding thread
// must have ended (the images lie in the game file, which goes next).
void ImageAhead_Clear();
