#include "gamepack/chunk_writers_backgrounds.h"

namespace gamepack {

void WriteBackgrounds(GameFileWriter& w, const std::vector<std::optional<BackgroundSource>>& backgrounds,
                      const ChunkBuilder& pages, uint32_t pageCount, bool layerEra) {
    ChunkBuilder& c = w.AddChunk("BGND");
    const uint32_t count = static_cast<uint32_t>(backgrounds.size());
    c.U32(count);
    const uint32_t table = c.Size();
    c.Zeros(4ull * count);
    for (uint32_t i = 0; i < count; ++i) {
        if (!backgrounds[i]) continue;
        const BackgroundSource& b = *backgrounds[i];
        c.LocalOffsetAt(table + 4 * i, c.Size());
        c.Text(b.name);
        c.U32(b.transparent ? 1 : 0);
        c.U32(b.smooth ? 1 : 0);
        c.U32(b.preload ? 1 : 0);
        if (b.page < 0 || static_cast<uint32_t>(b.page) >= pageCount)
            c.U32(0);
        else
            c.OffsetIn(pages, 4 + 4 * pageCount + 22 * static_cast<uint32_t>(b.page));
        if (!layerEra) continue;
        c.U32(b.version);
        if (b.version < 2) continue;
        c.I32(b.tileWidth);
        c.I32(b.tileHeight);
        c.I32(b.borderX);
        c.I32(b.borderY);
        c.I32(b.columns);
        c.I32(b.frameCount);
        c.I32(b.tileCount);
        c.U32(0);   // not read
        c.U64(static_cast<uint64_t>(b.frameTime));
        for (uint32_t cell : b.tiles) c.U32(cell);
    }
}

}  // namespace gamepack
