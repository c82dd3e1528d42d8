// Feeds arbitrary bytes to the vector sprite reader, then exercises what a
// draw or a collision test would walk over the accepted data: every index
// must have been checked by the reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/vector/vector_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vector_sprite;
    std::vector<uint8_t> copy(data, data + size);   // exact size, so an over-read is caught
    VectorData v;
    std::string error;
    if (!Read(copy.data(), copy.size(), v, error)) return 0;
    for (const Item& it : v.items) {
        if (it.kind == ITEM_SHAPE) PointInShape(v, it.id, 0, 0, 30, 1, 1, 1, 1);
        for (const Subshape& s : it.subshapes)
            for (const FillStyle& f : s.fills) {
                int32_t w = 0, h = 0;
                if (f.type == FILL_GRADIENT) GradientPixels(f, w, h);
            }
    }
    for (const std::vector<uint8_t>& m : v.maskRuns) ExpandMask(m, v.timeline.maskWidth, v.timeline.maskHeight);
    WrapFrame(v.timeline, -7);
    return 0;
}
