// Chunk writers for game data files; each chunk reader of the runner gets its
// writer here, in the same byte layout.
#include "gamepack/writer.h"

namespace gamepack {

void PutU32(std::vector<unsigned char>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

}  // namespace gamepack
