// EMBI: version, image count, then per image a name offset and a page-entry
// offset into the TPAG chunk.
#include "gamepack/chunk_writers_images.h"

namespace gamepack {

void WriteEmbeddedImages(GameFileWriter& w, const ChunkBuilder& tpag, const std::vector<EmbeddedImageSource>& images,
                         uint32_t version) {
    const Bytes& pages = tpag.Body();
    const uint32_t pageCount = pages.size() >= 4 ? static_cast<uint32_t>(pages[0]) | pages[1] << 8 |
                                                       pages[2] << 16 | static_cast<uint32_t>(pages[3]) << 24
                                                 : 0;
    ChunkBuilder& c = w.AddChunk("EMBI");
    c.U32(version);
    c.U32(static_cast<uint32_t>(images.size()));
    for (const EmbeddedImageSource& image : images) {
        if (image.name) c.Text(*image.name);
        else c.NoText();
        if (image.pageEntry) c.OffsetIn(tpag, 4 + 4 * pageCount + 22 * *image.pageEntry);
        else c.U32(0);
    }
}

}  // namespace gamepack
