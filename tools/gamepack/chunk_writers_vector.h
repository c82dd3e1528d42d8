// Writer of vector sprite data: the inverse of the engine's vector reader,
// for format versions 4 (no fringe data), 5 (fringe for mesh A), 6 and 8
// (page-entry indices instead of embedded bitmaps).
#pragma once
#include "assets/vector/vector_data.h"
#include "gamepack/writer.h"

namespace gamepack {

// The bytes of `v` in format `v.version`. Bounds are given in pixels and
// stored in twips.
Bytes WriteVectorData(const vector_sprite::VectorData& v);

}  // namespace gamepack
