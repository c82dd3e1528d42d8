// PATH: entry count, one record offset per id, then each record (name,
// kind, closed, precision, point count, points as x, y, speed).
#include "gamepack/chunk_writers_paths.h"

namespace gamepack {

void WritePaths(GameFileWriter& w, const std::vector<std::optional<PathSource>>& paths) {
    ChunkBuilder& c = w.AddChunk("PATH");
    const uint32_t n = static_cast<uint32_t>(paths.size());
    c.U32(n);
    uint32_t pos = 4 + 4 * n;
    for (const auto& p : paths) {
        if (!p) {
            c.U32(0);
            continue;
        }
        c.LocalOffset(pos);
        pos += 20 + 12 * static_cast<uint32_t>(p->points.size());
    }
    for (const auto& p : paths) {
        if (!p) continue;
        c.Text(p->name);
        c.I32(p->kind);
        c.U32(p->closed ? 1 : 0);
        c.I32(p->precision);
        c.I32(static_cast<int32_t>(p->points.size()));
        for (const PathPointSource& point : p->points) {
            c.F32(point.x);
            c.F32(point.y);
            c.F32(point.speed);
        }
    }
}

}  // namespace gamepack
