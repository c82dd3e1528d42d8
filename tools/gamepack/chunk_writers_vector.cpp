/*
 * Serialises a vector sprite into a byte buffer: header, tables, items, timeline frames, then mask
 * runs. WriteVectorData drives the order and hands the format version down through WriteItem to
 * WriteFill and WriteMesh, which use it to decide which fields exist. Counts are written ahead of
 * the lists they describe, so a reader can only stay in step if both agree. Padding is measured
 * from the start of the buffer, so the data must be placed at a multiple of four, as the sprite
 * writer does.
 */
#include "gamepack/chunk_writers_vector.h"

#include <cstring>

namespace gamepack {
namespace {

using namespace vector_sprite;

// Byte buffer that writes words lowest byte first whatever the host's order, so 0x12345678 becomes
// 78 56 34 12. Floats keep their bit pattern, and 16-bit indices are widened to a full word each.
struct Out {
    Bytes b;
    void U32(uint32_t v) {
        for (int k = 0; k < 4; ++k) b.push_back(static_cast<uint8_t>(v >> (8 * k)));
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float f) {
        uint32_t u = 0;
        std::memcpy(&u, &f, 4);
        U32(u);
    }
    void Raw(const std::vector<uint8_t>& d) { b.insert(b.end(), d.begin(), d.end()); }
    void Pad() { b.insert(b.end(), (4 - b.size() % 4) % 4, 0); }
    void Points(const std::vector<Vec2>& p) {
        for (const Vec2& v : p) F32(v.x), F32(v.y);
    }
    void Indices(const std::vector<uint16_t>& p) {
        for (uint16_t v : p) U32(v);
    }
};

// The type word decides what follows; a type other than solid, gradient or bitmap writes nothing
// more.
void WriteFill(Out& o, int32_t version, const FillStyle& f) {
    o.I32(f.type);
    if (f.type == FILL_SOLID) {
        o.U32(f.colour);
    } else if (f.type == FILL_GRADIENT) {
        o.I32(f.kind);
        if (version >= 8) o.I32(f.pageEntry);
        for (float m : f.matrix) o.F32(m);
        o.U32(static_cast<uint32_t>(f.entries.size()));
        for (const GradientEntry& e : f.entries) o.U32(e.ratio), o.U32(e.colour);
    } else if (f.type == FILL_BITMAP) {
        o.I32(f.kind);
        o.U32(f.bitmapId);
        for (float m : f.matrix) o.F32(m);
    }
}

// All counts come first, then the arrays in the same order. Counts are in pairs, triangles or
// points while the arrays go out whole, so 6 triangle indices give a count of 2 and 6 words. Index
// lists must therefore hold complete pairs or triples, or everything after them shifts.
void WriteMesh(Out& o, int32_t version, const Mesh& m) {
    // Version 4 has neither fringe, version 5 only that of mesh a, version 6 and up both.
    const bool fringeA = version >= 5, fringeB = version >= 6;
    o.U32(m.word0);
    o.I32(m.fillA);
    o.I32(m.fillB);
    o.U32(static_cast<uint32_t>(m.a.verts.size()));
    o.U32(static_cast<uint32_t>(m.pairsA.size() / 2));
    o.U32(static_cast<uint32_t>(m.a.tris.size() / 3));
    o.U32(static_cast<uint32_t>(m.b.verts.size()));
    o.U32(static_cast<uint32_t>(m.b.tris.size() / 3));
    if (fringeA) {
        o.U32(static_cast<uint32_t>(m.a.fringeEdges.size() / 2));
        o.U32(static_cast<uint32_t>(m.a.fringeOffsets.size()));
    }
    if (fringeB) {
        o.U32(static_cast<uint32_t>(m.b.fringeEdges.size() / 2));
        o.U32(static_cast<uint32_t>(m.b.fringeOffsets.size()));
    }
    o.Points(m.a.verts);
    o.Indices(m.pairsA);
    o.Indices(m.a.tris);
    o.Points(m.b.verts);
    o.Indices(m.b.tris);
    if (fringeA) o.Indices(m.a.fringeEdges), o.Points(m.a.fringeOffsets);
    if (fringeB) o.Indices(m.b.fringeEdges), o.Points(m.b.fringeOffsets);
}

void WriteItem(Out& o, int32_t version, const Item& it) {
    o.I32(it.kind);
    o.U32(it.id);
    if (it.kind == ITEM_BITMAP) {
        o.I32(it.bitmapKind);
        o.I32(it.width);
        o.I32(it.height);
        // From version 8 the pixels live on a texture page, so the item ends with the page entry
        // and carries no sizes or data.
        if (version >= 8) {
            o.I32(it.pageEntry);
            return;
        }
        // Three sizes precede three byte runs that are joined without gaps; one pad after the last
        // realigns the buffer.
        o.U32(static_cast<uint32_t>(it.data.size()));
        o.U32(static_cast<uint32_t>(it.alpha.size()));
        o.U32(static_cast<uint32_t>(it.palette.size()));
        o.Raw(it.data);
        o.Raw(it.alpha);
        o.Raw(it.palette);
        o.Pad();
    } else if (it.kind == ITEM_SHAPE) {
        // These bounds are raw words already and go out unscaled, unlike the timeline's bounds.
        for (uint32_t b : it.bounds) o.U32(b);
        o.U32(static_cast<uint32_t>(it.subshapes.size()));
        for (const Subshape& s : it.subshapes) {
            o.U32(static_cast<uint32_t>(s.fills.size()));
            o.U32(static_cast<uint32_t>(s.lines.size()));
            o.U32(static_cast<uint32_t>(s.meshes.size()));
            for (const FillStyle& f : s.fills) WriteFill(o, version, f);
            for (uint32_t c : s.lines) o.U32(c);
            for (const Mesh& m : s.meshes) WriteMesh(o, version, m);
        }
    }
}

}  // namespace

Bytes WriteVectorData(const VectorData& v) {
    Out o;
    const uint32_t tables = static_cast<uint32_t>(v.tables.size());
    // Version 4 starts with the bare table size. Other versions set the top bit and add a version
    // word, so 100 table bytes in version 6 give 0x80000064, then 6.
    if (v.version == 4) {
        o.U32(tables);
    } else {
        o.U32(tables | 0x80000000u);
        o.I32(v.version);
    }
    o.Raw(v.tables);
    o.Pad();
    o.U32(static_cast<uint32_t>(v.items.size()));
    for (const Item& it : v.items) WriteItem(o, v.version, it);
    const Timeline& t = v.timeline;
    o.U32(t.word0);
    o.U32(static_cast<uint32_t>(t.frames.size()));
    // Twenty units make a pixel: 2.5 is stored as 50.0, still a float. The order is left, right,
    // top, bottom.
    for (float b : {t.left, t.right, t.top, t.bottom}) o.F32(b * 20.0f);
    // The number of mask runs is announced here, but the runs themselves come after all the
    // frames.
    o.U32(static_cast<uint32_t>(v.maskRuns.size()));
    o.I32(t.maskWidth);
    o.I32(t.maskHeight);
    for (const Frame& f : t.frames) {
        o.U32(static_cast<uint32_t>(f.objects.size()));
        for (float b : f.bounds) o.F32(b * 20.0f);
        for (const DisplayObject& d : f.objects) {
            o.I32(d.present);
            o.I32(d.index);
            o.I32(d.depth);
            o.I32(d.clipDepth);
            for (int32_t x : d.mult) o.I32(x);
            for (int32_t x : d.add) o.I32(x);
            for (float b : d.bounds) o.F32(b * 20.0f);
            for (float m : d.matrix) o.F32(m);
        }
    }
    for (const std::vector<uint8_t>& m : v.maskRuns) {
        // The length excludes the padding: a run of 5 bytes writes 5, its bytes and three zeros.
        o.U32(static_cast<uint32_t>(m.size()));
        o.Raw(m);
        o.Pad();
    }
    return o.b;
}

}  // namespace gamepack
