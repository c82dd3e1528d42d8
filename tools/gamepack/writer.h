// Game data file writer: the inverse of the runner's chunk readers.
#pragma once
#include <cstdint>
#include <vector>

namespace gamepack {

// Appends a little-endian 32-bit word.
void PutU32(std::vector<unsigned char>& out, uint32_t v);

}  // namespace gamepack
