// PVRTC decompression (4 and 2 bits per pixel) into 8-bit RGBA.
#pragma once
#include <cstddef>
#include <cstdint>

struct PVRTCColour {
    int32_t r, g, b, a;
};

// Bytes of compressed data an image of this size needs (at least 2 x 2
// blocks of 8 bytes).
size_t PVRTC_DataSize(bool twoBit, int32_t width, int32_t height);
// Number of the block at (bx, by) in the data's Morton order.
uint32_t PVRTC_BlockNumber(uint32_t bx, uint32_t by, uint32_t blocksAcross, uint32_t blocksDown);
PVRTCColour PVRTC_InterpolateColours(const PVRTCColour& p, const PVRTCColour& q, const PVRTCColour& r,
                                     const PVRTCColour& s, bool twoBit, int32_t x, int32_t y);
// Writes width x height RGBA pixels. False (nothing written) when the sizes
// are not powers of two or `size` is short of what the image needs.
bool PVRTC_Decompress(const uint8_t* data, size_t size, bool twoBit, int32_t width, int32_t height, uint8_t* out);
