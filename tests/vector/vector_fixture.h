// Hand-built vector data: a 10 x 10 pixel square (solid red) made of two
// triangles, a linear gradient square, and a clip square, over three frames.
#pragma once
#include "assets/vector/vector_data.h"

namespace vector_test {

using namespace vector_sprite;

// A square [x0, x0 + size) x [y0, y0 + size) in pixels, stored in twips.
inline Mesh SquareMesh(float x0, float y0, float size, int32_t fill) {
    Mesh m;
    m.fillA = fill;
    const float a = x0 * 20, b = y0 * 20, s = size * 20;
    m.a.verts = {{a, b}, {a + s, b}, {a + s, b + s}, {a, b + s}};
    m.a.tris = {0, 1, 2, 0, 2, 3};
    m.pairsA = {0, 1};
    m.a.fringeEdges = {0, 1, 1, 2, 2, 3, 3, 0};
    m.a.fringeOffsets = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    return m;
}

inline Item ShapeItem(uint32_t id, FillStyle fill, float x0, float y0, float size) {
    Item it;
    it.kind = ITEM_SHAPE;
    it.id = id;
    it.bounds[2] = 7;
    Subshape s;
    s.fills.push_back(std::move(fill));
    s.lines.push_back(0xFF000000u);
    s.meshes.push_back(SquareMesh(x0, y0, size, 0));
    it.subshapes.push_back(std::move(s));
    return it;
}

inline DisplayObject Place(int32_t index, int32_t depth, int32_t clipDepth) {
    DisplayObject d;
    d.present = 1;
    d.index = index;
    d.depth = depth;
    d.clipDepth = clipDepth;
    d.matrix[0] = d.matrix[4] = 1;
    d.add[1] = 3;
    return d;
}

inline VectorData SampleData(int32_t version) {
    VectorData v;
    v.version = version;
    FillStyle solid;
    solid.type = FILL_SOLID;
    solid.colour = 0xFF0000FFu;   // opaque red
    v.items.push_back(ShapeItem(10, solid, 0, 0, 10));
    FillStyle grad;
    grad.type = FILL_GRADIENT;
    grad.kind = 0;
    grad.pageEntry = version >= 8 ? 2 : -1;
    // Shape x in -16384..16383 twips maps to the texture's width.
    grad.matrix[0] = 1, grad.matrix[4] = 1;
    grad.entries = {{0, 0xFF000000u}, {255, 0xFFFFFFFFu}};
    v.items.push_back(ShapeItem(11, grad, 20, 0, 10));
    Item bmp;
    bmp.kind = ITEM_BITMAP;
    bmp.id = 12;
    bmp.bitmapKind = 6;
    bmp.width = 1, bmp.height = 1;
    if (version >= 8) bmp.pageEntry = 1;
    else bmp.data = {1, 2, 3, 4, 5};   // padded on write
    v.items.push_back(bmp);
    FillStyle bfill;
    bfill.type = FILL_BITMAP;
    bfill.kind = 1;
    bfill.bitmapId = 12;
    bfill.matrix[0] = bfill.matrix[4] = 20;
    v.items.push_back(ShapeItem(13, bfill, 0, 20, 5));
    Item other;
    other.kind = 7;
    other.id = 14;
    v.items.push_back(other);
    v.timeline.left = 0, v.timeline.right = 30, v.timeline.top = 0, v.timeline.bottom = 30;
    for (int f = 0; f < 3; ++f) {
        Frame fr;
        fr.bounds[1] = 30, fr.bounds[3] = 30;
        fr.objects.push_back(Place(0, 1, 0));
        if (f > 0) fr.objects.push_back(Place(1, 2, 0));
        v.timeline.frames.push_back(fr);
    }
    v.timeline.maskWidth = 4, v.timeline.maskHeight = 2;
    v.maskRuns = {{0x81, 0x03, 0x82}};   // 2 solid, 4 empty, 3 solid (one too many)
    if (version < 5)
        for (Item& it : v.items)
            for (Subshape& s : it.subshapes)
                for (Mesh& m : s.meshes) m.a.fringeEdges.clear(), m.a.fringeOffsets.clear();
    return v;
}

}  // namespace vector_test
