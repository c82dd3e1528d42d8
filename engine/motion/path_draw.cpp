// Drawing a path: one line strip through positions a quarter of the path's
// length apart, written straight into the vertex batch.
#include <cmath>
#include <cstring>

#include "graphics/vertex_batch.h"
#include "motion/path.h"

namespace path_draw_detail {

// Untextured vertex: position and packed colour (16 bytes).
struct ColourVertex {
    float x, y, z;
    uint32_t colour;
};
static_assert(sizeof(ColourVertex) == 16, "the batch format 16 is 16 bytes");

// Strips longer than one batch request are split; each further strip starts
// at the last vertex of the one before, so the line stays joined.
constexpr int32_t kStripVertices = 16000;

}  // namespace path_draw_detail

int32_t CPath::Draw(bool absolute, float x, float y, uint32_t colour, float depth) const {
    using namespace path_draw_detail;
    float x0, y0, s;
    GetPosition(0.0f, &x0, &y0, &s);
    const float ox = absolute ? x : x - x0;
    const float oy = absolute ? y : y - y0;
    // Rounded to nearest, ties to even (the default rounding mode).
    const float quarter = std::nearbyint(m_length / 4.0f);
    if (!(quarter >= 1.0f) || !(quarter < 2147483647.0f)) return 0;
    const int32_t n = static_cast<int32_t>(quarter);
    if (m_closed && n == 2147483647) return 0;
    const int32_t k = m_closed ? n + 1 : n;
    const float step = 1.0f / static_cast<float>(k);
    int32_t written = 0;
    float t = 0.0f;
    ColourVertex last{};
    for (int32_t j = 0; j < k;) {
        // A further strip repeats the last vertex of the one before.
        const bool join = j > 0;
        const int32_t fresh = (k - j) < (kStripVertices - 1) ? (k - j) : (kStripVertices - 1);
        const int32_t count = fresh + (join ? 1 : 0);
        auto* v = static_cast<ColourVertex*>(AllocVerts(PR_LINESTRIP, nullptr, 16, count));
        if (v == nullptr) break;
        int32_t i = 0;
        if (join) v[i++] = last;
        for (; i < count; ++i, ++j) {
            float px, py, ps;
            GetPosition(t, &px, &py, &ps);
            v[i] = {px + ox, py + oy, depth, colour};
            t += step;
        }
        last = v[count - 1];
        written += count;
    }
    return written;
}
