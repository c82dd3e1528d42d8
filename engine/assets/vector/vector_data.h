// Vector sprite data: a dictionary of pre-triangulated shapes and bitmaps, a
// timeline of display lists, and run-length collision masks. The reader is
// bounded: every count is capped, every index checked, and a bad input is
// refused as a whole with a message.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vector_sprite {

constexpr uint32_t kMaxItems = 65536;
constexpr uint32_t kMaxVerts = 1u << 20;   // per mesh array (drawing uses the first 65536)
constexpr uint32_t kMaxList = 1u << 20; // fill styles, lines, meshes, frames, objects, entries
constexpr uint32_t kMaxMaskPixels = 1u << 26;

struct GradientEntry {
    uint32_t ratio = 0;
    uint32_t colour = 0;   // red in the low byte, then green, blue, alpha
};

enum FillType : int32_t { FILL_NONE = 0, FILL_SOLID = 1, FILL_GRADIENT = 2, FILL_BITMAP = 3 };

struct FillStyle {
    int32_t type = FILL_NONE;
    uint32_t colour = 0;           // solid
    int32_t kind = 0;              // gradient: 0 linear, 1 radial; bitmap: 0..3
    int32_t pageEntry = -1;        // gradient, version 8 and later
    uint32_t bitmapId = 0;         // bitmap
    int32_t bitmapIndex = -1;      // dictionary index of that bitmap, -1 none
    float matrix[9] = {};          // as stored; the first six are f0..f5
    std::vector<GradientEntry> entries;
    int32_t textureId = -1;
};

struct Vec2 {
    float x = 0, y = 0;
};

struct MeshSide {
    std::vector<Vec2> verts;
    std::vector<uint16_t> tris;         // index triples
    std::vector<uint16_t> fringeEdges;  // index pairs
    std::vector<Vec2> fringeOffsets;
};

struct Mesh {
    uint32_t word0 = 0;
    int32_t fillA = -1, fillB = -1;
    std::vector<uint16_t> pairsA;   // kept, not drawn
    MeshSide a, b;
};

struct Subshape {
    std::vector<FillStyle> fills;
    std::vector<uint32_t> lines;
    std::vector<Mesh> meshes;
};

enum ItemKind : int32_t { ITEM_SHAPE = 1, ITEM_BITMAP = 2 };

struct Item {
    int32_t kind = 0;
    uint32_t id = 0;
    // shape
    uint32_t bounds[4] = {};
    std::vector<Subshape> subshapes;
    // bitmap
    int32_t bitmapKind = 0, width = 0, height = 0;
    int32_t pageEntry = -1;
    std::vector<uint8_t> data, alpha, palette;   // owned copies (before version 8)
    int32_t textureId = -1;
};

struct DisplayObject {
    int32_t present = 0;
    int32_t index = 0;   // dictionary index
    int32_t depth = 0, clipDepth = 0;
    int32_t mult[4] = {256, 256, 256, 256};
    int32_t add[4] = {};
    int32_t fringeAdd[4] = {};
    float bounds[4] = {};   // pixels
    float matrix[9] = {};   // as stored
};

struct Frame {
    float bounds[4] = {};
    std::vector<DisplayObject> objects;
};

struct Timeline {
    uint32_t word0 = 0;
    float left = 0, right = 0, top = 0, bottom = 0;   // pixels
    int32_t maskWidth = 0, maskHeight = 0;
    std::vector<Frame> frames;
};

struct VectorData {
    int32_t version = 4;
    std::vector<uint8_t> tables;   // shared JPEG tables
    std::vector<Item> items;
    Timeline timeline;
    std::vector<std::vector<uint8_t>> maskRuns;   // run-length blocks as stored
};

// Reads vector data from `size` bytes; false with `error` set for a bad
// input (the output is then left empty). `consumed` gets the bytes used.
bool Read(const uint8_t* data, size_t size, VectorData& out, std::string& error, size_t* consumed = nullptr);

// Expands a run-length mask block into width * height bytes (0 or 1).
std::vector<uint8_t> ExpandMask(const std::vector<uint8_t>& runs, int32_t width, int32_t height);

// Gradient colour at ratio r (0..255, clamped).
uint32_t GradientColourAt(const FillStyle& style, int32_t r);
// Gradient texture pixels: 256 x 1 for linear, 64 x 64 for radial, none
// otherwise (width and height set to 0).
std::vector<uint32_t> GradientPixels(const FillStyle& style, int32_t& width, int32_t& height);

// The frame of the timeline for any index (wraps both ways); 0 without frames.
int32_t WrapFrame(const Timeline& t, int32_t frame);

// Row-vector 2-D affine: (x, y) -> (x*m[0] + y*m[2] + m[4], x*m[1] + y*m[3] + m[5]).
struct Affine {
    float m[6] = {1, 0, 0, 1, 0, 0};
    Vec2 Apply(Vec2 p) const { return {p.x * m[0] + p.y * m[2] + m[4], p.x * m[1] + p.y * m[3] + m[5]}; }
    Vec2 ApplyLinear(Vec2 p) const { return {p.x * m[0] + p.y * m[2], p.x * m[1] + p.y * m[3]}; }
};
Affine Multiply(const Affine& first, const Affine& then);
// The stored coefficients f0..f5 as an affine.
Affine FromStored(const float f[9]);
// scale(xs * 0.05, ys * 0.05), rotate(angle degrees), translate(x, y).
Affine Placement(float x, float y, float xScale, float yScale, float angle);

// True when the point lies inside a mesh-A triangle of the first item with
// that id (which must be a shape).
bool PointInShape(const VectorData& v, uint32_t id, float x, float y, float angle, float xScale, float yScale,
                  float px, float py);

}  // namespace vector_sprite
