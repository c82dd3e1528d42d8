// The skeleton block of a skeleton sprite's SPRT entry: the skeleton JSON
// text and the atlas text, both scrambled, and the page image (PNG) every
// atlas page shows.
#pragma once
#include <cstdint>
#include <string>

#include "gamepack/writer.h"

namespace gamepack {

struct SkeletonSource {
    std::string json;
    std::string atlas;
    Bytes pagePng;
    int32_t pageWidth = 0, pageHeight = 0;
};

// Words 0 (unused), J, A, P, W, H, then the J + A + P bytes.
Bytes SkeletonBlock(const SkeletonSource& source);

}  // namespace gamepack
