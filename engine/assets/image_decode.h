// Image decoding: encoded files in memory (PNG, JPEG, GIF, BMP) become 8-bit
// RGBA pixels, 4 bytes per pixel (red, green, blue, alpha), rows from the top.
// Every decode answers its own buffer; a truncated or corrupt input answers
// false with the image left empty, never a crash or a read past the data.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct DecodedImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;   // width * height * 4 bytes
};

// Largest side a decoder accepts; larger headers are refused before any
// pixel memory is taken.
constexpr int32_t kImageMaxSide = 16384;

// texture_global_scale: PNG texture sheets are halved while it is 2 or more.
extern int32_t g_TextureGlobalScale;

// The size from a PNG header alone (the texture layer sizes sheets with it).
bool Image_ReadPNGSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height);
// Palette, grey (any depth), 16-bit and alpha-less PNGs all come out as
// 8-bit RGBA. With halving allowed the image is halved per the global scale.
bool Image_DecodePNG(const uint8_t* data, size_t size, DecodedImage& out, bool allowHalving);
// The same decode (never halved) into a block of malloc's that the caller
// frees; nothing is filled before the decode writes it. `quiet`: no log line
// on failure (for decodes on other threads).
bool Image_DecodePNGBlock(const uint8_t* data, size_t size, bool quiet, int32_t* width, int32_t* height,
                          uint8_t** pixels);
// Halves RGBA pixels in place as the global scale asks (not at all below 2).
void Image_HalveForGlobalScale(uint8_t* pixels, int32_t* width, int32_t* height);
// Averages 2 x 2 blocks of the source into the target (which may be the
// source itself: rows are written from the top).
void Image_ScaleDownRGBA(int32_t targetWidth, int32_t targetHeight, uint8_t* target, int32_t sourceWidth,
                         int32_t sourceHeight, const uint8_t* source);

bool JPEG_Decode(const uint8_t* data, size_t size, DecodedImage& out);
// The first image of the file, placed at its own rectangle on the logical
// screen (the rest clear), coloured from its local map or the global one.
bool GIF_Decode(const uint8_t* data, size_t size, DecodedImage& out);
// Uncompressed Windows bitmaps of 8 (palette), 24 or 32 bits per pixel.
bool BMP_Decode(const uint8_t* data, size_t size, DecodedImage& out);

enum class ImageKind { Unknown, PNG, JPEG, GIF, BMP };
// Told by content: FF D8 FF, "GIF8", 0x89 "PNG", "BM".
ImageKind Image_Kind(const uint8_t* data, size_t size);
// Decodes whichever kind the data is.
bool Image_Decode(const uint8_t* data, size_t size, DecodedImage& out);
