// SHDR: entry count, entry offsets, the entries, then the extension blobs.
#include "gamepack/chunk_writers_shaders.h"

namespace gamepack {

// Only slots 2 and 3 get a text. The other six stay unset, and WriteShaders writes those through
// NoText.
ShaderSource GlslShader(const std::string& name, const std::string& vertex, const std::string& fragment,
                        const std::vector<std::string>& attributes) {
    ShaderSource s;
    s.name = name;
    s.kind = 1;
    s.texts[2] = vertex;
    s.texts[3] = fragment;
    s.attributes = attributes;
    return s;
}

namespace {

// Size of one entry in 32-bit words, which has to match what WriteShaders emits field by field,
// because later offsets are computed from it. The 11 are name, kind, eight texts and the attribute
// count. An extension adds its blob count, then four offset and size pairs (8), then two offsets
// with a zero word between them (3). A plain shader with two attributes takes 13 words, or 52
// bytes.
uint32_t EntryWords(const ShaderSource& s) {
    uint32_t words = 11 + static_cast<uint32_t>(s.attributes.size());
    if (s.extension) {
        words += 1;
        if (s.extension->blobCount > 0) words += 8;
        if (s.extension->blobCount > 1) words += 3;
    }
    return words;
}

}  // namespace

void WriteShaders(GameFileWriter& w, const std::vector<std::optional<ShaderSource>>& shaders) {
    ChunkBuilder& c = w.AddChunk("SHDR");
    const uint32_t n = static_cast<uint32_t>(shaders.size());
    // Lay out the entries and then the blobs, so every offset is known up front.
    std::vector<uint32_t> entryAt(n, 0);
    // Entries start after the count word and one offset word per slot. With two plain shaders and
    // no attributes they land at 12 and 56, and the blobs begin at 100.
    uint32_t pos = 4 + 4 * n;
    for (uint32_t i = 0; i < n; ++i) {
        if (!shaders[i]) continue;
        entryAt[i] = pos;
        pos += 4 * EntryWords(*shaders[i]);
    }
    std::vector<const Bytes*> blobOrder;
    // Reserves room for a blob, rounded up to four bytes, so 5 bytes take 8. An empty blob gets 0,
    // which cannot be a real position because the chunk's count word lies there.
    auto place = [&](const Bytes& b) -> uint32_t {
        if (b.empty()) return 0;
        uint32_t at = pos;
        pos += static_cast<uint32_t>((b.size() + 3) & ~size_t{3});
        blobOrder.push_back(&b);
        return at;
    };
    struct BlobPlaces {
        uint32_t blobs[4] = {};
        uint32_t further[2] = {};
    };
    std::vector<BlobPlaces> places(n);
    for (uint32_t i = 0; i < n; ++i) {
        if (!shaders[i] || !shaders[i]->extension) continue;
        const ShaderExtension& e = *shaders[i]->extension;
        if (e.blobCount > 0)
            for (int k = 0; k < 4; ++k) places[i].blobs[k] = place(e.blobs[k]);
        if (e.blobCount > 1)
            for (int k = 0; k < 2; ++k) places[i].further[k] = place(e.further[k]);
    }

    c.U32(n);
    for (uint32_t i = 0; i < n; ++i) {
        if (shaders[i])
            c.LocalOffset(entryAt[i]);
        else
            c.U32(0);
    }
    for (uint32_t i = 0; i < n; ++i) {
        if (!shaders[i]) continue;
        const ShaderSource& s = *shaders[i];
        c.Text(s.name);
        // The top bit tells that an extension follows the attributes, so kind is cut to its lower
        // 31 bits.
        c.U32((s.kind & 0x7FFFFFFFu) | (s.extension ? 0x80000000u : 0u));
        for (const auto& t : s.texts) {
            if (t)
                c.Text(*t);
            else
                c.NoText();
        }
        c.U32(static_cast<uint32_t>(s.attributes.size()));
        for (const std::string& a : s.attributes) c.Text(a);
        if (!s.extension) continue;
        const ShaderExtension& e = *s.extension;
        c.U32(e.blobCount);
        // A position of 0 is written as a plain zero word instead of being turned into an offset.
        auto offset = [&](uint32_t at) { at ? c.LocalOffset(at) : c.U32(0); };
        if (e.blobCount > 0) {
            for (int k = 0; k < 4; ++k) {
                offset(places[i].blobs[k]);
                // The size is the blob's true length, without the padding added after it.
                c.U32(static_cast<uint32_t>(e.blobs[k].size()));
            }
        }
        if (e.blobCount > 1) {
            offset(places[i].further[0]);
            c.U32(0);
            offset(places[i].further[1]);
        }
    }
    // Blobs go out in the order they were placed and with the same rounding. Otherwise the offsets
    // already written would miss them.
    for (const Bytes* b : blobOrder) {
        c.Raw(b->data(), b->size());
        c.Zeros(((b->size() + 3) & ~size_t{3}) - b->size());
    }
}

}  // namespace gamepack
