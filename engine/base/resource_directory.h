// The runner's embedded resource directory: a block of images carried inside
// the program (particle shapes, the debug font, the splash picture), fetched by
// entry number.
//
// Layout (little-endian): count (i32), then per entry {size u32, offset u32}
// with offsets from the start of the block, zero bytes up to the first data
// offset, then the entries' data.
#pragma once
#include <cstdint>

// Remembers a directory block of `size` bytes. Entries that would reach past
// the block answer like absent ones.
void Resource_Init(const void* directory, uint32_t size);
// Registers the runner's own directory. Its layout is fixed at once; each
// entry's image is drawn the first time the entry is read.
void Resource_InitBuiltIn();

// Start and size of entry n; null and 0 when n is not below the count.
const uint8_t* Resource_GetData(int32_t n);
uint32_t Resource_GetSize(int32_t n);

// Makes a texture of entry n through the graphics layer's texture-from-data
// operation (data, size, out information, two flags); an out-of-range n hands
// null data and size 0. Answers -1 while no texture maker is installed.
using ResourceTextureMaker = int32_t (*)(const void* data, uint32_t size, void* info, int flagA, int flagB);
void Resource_SetTextureMaker(ResourceTextureMaker maker);
int32_t Resource_CreateTexture(int32_t n);

// The runner's own directory with every entry drawn (lives for the program).
// Entry 0 and 1..14 (the particle shapes in shape order) are 64 x 64 "RAW "
// images, 15 is the 256 x 128 "RAW " debug font image, 16 a 64 x 64 PNG and 17
// the 1920 x 1080 PNG splash picture.
uint8_t* Resource_BuiltInDirectory(uint32_t* size);

// Names the start-up sequence and the splash display use for the same table.
inline void EmbeddedResource_Init(const void* directory, uint32_t size) { Resource_Init(directory, size); }
inline const uint8_t* EmbeddedResource_Data(int32_t n) { return Resource_GetData(n); }
inline uint32_t EmbeddedResource_Size(int32_t n) { return Resource_GetSize(n); }
