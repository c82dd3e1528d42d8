/*
 * Builds a skeleton block in memory as six header words followed by the JSON, atlas and PNG bytes
 * back to back, with no padding, which WriteSprites adds after the block.
 */
#include "gamepack/chunk_writers_skeleton.h"

#include "assets/skeleton/skeleton_scramble.h"

namespace gamepack {

Bytes SkeletonBlock(const SkeletonSource& s) {
    Bytes out;
    PutU32(out, 0);
    PutU32(out, static_cast<uint32_t>(s.json.size()));
    PutU32(out, static_cast<uint32_t>(s.atlas.size()));
    PutU32(out, static_cast<uint32_t>(s.pagePng.size()));
    PutU32(out, static_cast<uint32_t>(s.pageWidth));
    PutU32(out, static_cast<uint32_t>(s.pageHeight));
    const size_t at = out.size();
    out.insert(out.end(), s.json.begin(), s.json.end());
    // Each text is scrambled in place and separately, starting at its own first byte; the PNG
    // stays as it is.
    Skeleton_Scramble(out.data() + at, s.json.size());
    const size_t atlasAt = out.size();
    out.insert(out.end(), s.atlas.begin(), s.atlas.end());
    Skeleton_Scramble(out.data() + atlasAt, s.atlas.size());
    out.insert(out.end(), s.pagePng.begin(), s.pagePng.end());
    return out;
}

}  // namespace gamepack
