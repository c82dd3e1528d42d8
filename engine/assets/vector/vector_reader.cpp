// The bounded reader of vector sprite data.
#include <cstring>

#include "assets/vector/vector_data.h"

namespace vector_sprite {
namespace {

// Parses vector sprite bytes into VectorData through a cursor that stays within the buffer. Read
// runs ReadAll, which takes the tables, the dictionary items, the timeline and the collision masks
// in stream order; each helper advances the shared cursor, so the order of calls is the layout of
// the data. A failure travels up as false while Reader keeps its message, and Read hands over the
// result only when everything succeeded. ExpandMask separately unpacks one mask's runs.
struct Reader {
    const uint8_t* p;
    size_t size, at = 0;
    std::string error;

    // The first message sticks, so a later failure cannot hide the cause. Returning false lets
    // callers fail in one statement.
    bool Fail(const char* what) {
        if (error.empty()) error = what;
        return false;
    }
    bool Word(uint32_t& v) {
        // Since at never exceeds size, the subtraction cannot wrap, which at + 4 in principle
        // could. Every other bounds check here relies on the same invariant.
        if (size - at < 4) return Fail("the vector data ends early");
        std::memcpy(&v, p + at, 4);
        at += 4;
        return true;
    }
    bool Int(int32_t& v) {
        uint32_t u = 0;
        if (!Word(u)) return false;
        v = static_cast<int32_t>(u);
        return true;
    }
    bool Float(float& v) {
        uint32_t u = 0;
        if (!Word(u)) return false;
        std::memcpy(&v, &u, 4);
        return true;
    }
    // Rejects a bad count before the caller sizes a container by it: with 40 bytes left, at most
    // 10 elements pass.
    bool Count(uint32_t& n, uint32_t cap, const char* what) {
        if (!Word(n)) return false;
        // Every counted element takes at least one word.
        if (n > cap || n > (size - at) / 4) return Fail(what);
        return true;
    }
    bool Block(std::vector<uint8_t>& out, uint32_t n) {
        if (n > size - at) return Fail("a byte block runs past the end of the vector data");
        out.assign(p + at, p + at + n);
        at += n;
        return true;
    }
    bool Pad() {
        // Alignment is counted from the start of the data. At offset 13 this skips 3 bytes; at 16
        // the outer remainder turns 4 into 0.
        const size_t pad = (4 - at % 4) % 4;
        if (pad > size - at) return Fail("the vector data ends early");
        at += pad;
        return true;
    }
    bool Points(std::vector<Vec2>& out, uint32_t n) {
        // A point takes 8 bytes. Checking the whole array here is why the loop can ignore the
        // results of Float.
        if (n > (size - at) / 8) return Fail("a point array runs past the end of the vector data");
        out.resize(n);
        for (Vec2& v : out) Float(v.x), Float(v.y);
        return true;
    }
    // n groups of `per` words, each kept as a 16-bit index below `limit`.
    bool Indices(std::vector<uint16_t>& out, uint32_t n, uint32_t per, size_t limit) {
        // The 64-bit product keeps the division right for any per, and the check covers each Word
        // call in the loop below.
        if (n > (size - at) / (4ull * per)) return Fail("an index array runs past the end of the vector data");
        out.resize(static_cast<size_t>(n) * per);
        for (uint16_t& v : out) {
            uint32_t w = 0;
            Word(w);
            // Rejecting bad indices here lets PointInShape index the vertices without a check of
            // its own. The 0xFFFF test keeps the cast to 16 bits from changing a value.
            if (w > 0xFFFF || w >= limit) return Fail("a mesh index is out of range");
            v = static_cast<uint16_t>(w);
        }
        return true;
    }
};

bool ReadFill(Reader& r, int32_t version, const std::vector<Item>& items, FillStyle& f) {
    if (!r.Int(f.type)) return false;
    uint32_t n = 0;
    switch (f.type) {
        case FILL_SOLID:
            return r.Word(f.colour);
        case FILL_GRADIENT:
            if (!r.Int(f.kind)) return false;
            // Older data has no page entry word; reading one would shift everything after it.
            if (version >= 8 && !r.Int(f.pageEntry)) return false;
            for (float& m : f.matrix) if (!r.Float(m)) return false;
            if (!r.Count(n, 256, "a gradient has too many entries")) return false;
            f.entries.resize(n);
            for (GradientEntry& e : f.entries)
                if (!r.Word(e.ratio) || !r.Word(e.colour)) return false;
            return true;
        case FILL_BITMAP:
            if (!r.Int(f.kind) || !r.Word(f.bitmapId)) return false;
            for (float& m : f.matrix) if (!r.Float(m)) return false;
            // The list holds only the items read so far, so a bitmap is found only if it comes
            // before the shape in the dictionary. Without a match bitmapIndex keeps its default,
            // and reading still succeeds.
            for (size_t i = 0; i < items.size(); ++i)
                if (items[i].id == f.bitmapId) {
                    f.bitmapIndex = static_cast<int32_t>(i);
                    break;
                }
            return true;
        // For an unknown type only the type word is consumed, and the fill is kept as one that
        // draws nothing, so that mesh fill indices still line up.
        default:
            f.type = FILL_NONE;
            return true;
    }
}

bool ReadSide(Reader& r, std::vector<Vec2>& verts, uint32_t count) { return r.Points(verts, count); }

bool ReadMesh(Reader& r, int32_t version, size_t fillCount, Mesh& m) {
    uint32_t c[12] = {};
    // The header grows with the version: 8 words up to version 4, 10 in version 5 with side A's
    // fringe counts, and 12 after that with side B's. Counts that are not present stay 0, so their
    // arrays are read as empty.
    const int words = version <= 4 ? 8 : (version == 5 ? 10 : 12);
    if (!r.Word(m.word0) || !r.Int(m.fillA) || !r.Int(m.fillB)) return false;
    // The first three words went into the mesh itself, so c is indexed by position in the header
    // and its slots 0 to 2 stay unused.
    for (int k = 3; k < words; ++k)
        if (!r.Word(c[k])) return false;
    const uint32_t aVerts = c[3], aPairs = c[4], aTris = c[5], bVerts = c[6], bTris = c[7];
    const uint32_t aEdges = c[8], aOffs = c[9], bEdges = c[10], bOffs = c[11];
    if (aVerts > kMaxVerts || bVerts > kMaxVerts || aOffs > kMaxVerts || bOffs > kMaxVerts)
        return r.Fail("a mesh has too many vertices");
    // The count is cast to a signed type because comparing -1, which means no fill, with a size_t
    // would turn it into a huge number and reject it.
    if (m.fillA >= static_cast<int64_t>(fillCount) || m.fillB >= static_cast<int64_t>(fillCount))
        return r.Fail("a mesh names a fill style that does not exist");
    if (m.fillA < -1 || m.fillB < -1) return r.Fail("a mesh names a fill style that does not exist");
    // Fringe offsets come one for each vertex or not at all.
    if ((aOffs != 0 && aOffs != aVerts) || (bOffs != 0 && bOffs != bVerts))
        return r.Fail("a mesh's fringe offsets do not match its vertices");
    // The arrays follow one another in the stream in just this order, and && stops at the first
    // that fails. The vertex counts double as the index limits, so the indices of side A and side
    // B are each checked against their own side.
    return ReadSide(r, m.a.verts, aVerts) && r.Indices(m.pairsA, aPairs, 2, aVerts) &&
           r.Indices(m.a.tris, aTris, 3, aVerts) && ReadSide(r, m.b.verts, bVerts) &&
           r.Indices(m.b.tris, bTris, 3, bVerts) && r.Indices(m.a.fringeEdges, aEdges, 2, aVerts) &&
           r.Points(m.a.fringeOffsets, aOffs) && r.Indices(m.b.fringeEdges, bEdges, 2, bVerts) &&
           r.Points(m.b.fringeOffsets, bOffs);
}

bool ReadShape(Reader& r, int32_t version, const std::vector<Item>& items, Item& it) {
    for (uint32_t& b : it.bounds) if (!r.Word(b)) return false;
    uint32_t s = 0;
    if (!r.Count(s, kMaxList, "a shape has too many subshapes")) return false;
    it.subshapes.resize(s);
    for (Subshape& sub : it.subshapes) {
        // All three counts stand before the first array. The fill count is also passed to
        // ReadMesh, because meshes name fills within their own subshape.
        uint32_t f = 0, l = 0, m = 0;
        if (!r.Count(f, kMaxList, "too many fill styles") || !r.Count(l, kMaxList, "too many lines") ||
            !r.Count(m, kMaxList, "too many meshes"))
            return false;
        sub.fills.resize(f);
        for (FillStyle& fs : sub.fills) if (!ReadFill(r, version, items, fs)) return false;
        sub.lines.resize(l);
        for (uint32_t& c : sub.lines) if (!r.Word(c)) return false;
        sub.meshes.resize(m);
        for (Mesh& mesh : sub.meshes) if (!ReadMesh(r, version, f, mesh)) return false;
    }
    return true;
}

bool ReadBitmap(Reader& r, int32_t version, Item& it) {
    if (!r.Int(it.bitmapKind) || !r.Int(it.width) || !r.Int(it.height)) return false;
    // From version 8 on, a bitmap is only a reference to a page entry and carries no bytes of its
    // own.
    if (version >= 8) return r.Int(it.pageEntry);
    uint32_t s0 = 0, s1 = 0, s2 = 0;
    if (!r.Word(s0) || !r.Word(s1) || !r.Word(s2)) return false;
    // The three blocks lie back to back, and only their combined end is padded to a word.
    return r.Block(it.data, s0) && r.Block(it.alpha, s1) && r.Block(it.palette, s2) && r.Pad();
}

// The mask count stands in the timeline header but the masks come after the frames, so it is
// handed back for ReadAll to use.
bool ReadTimeline(Reader& r, size_t itemCount, VectorData& v, uint32_t& maskCount) {
    Timeline& t = v.timeline;
    uint32_t n = 0;
    if (!r.Word(t.word0) || !r.Count(n, kMaxList, "the timeline has too many frames")) return false;
    float b[4] = {};
    for (float& x : b) if (!r.Float(x)) return false;
    // The stream order is left, right, top, bottom. The factor 0.05 turns twips into pixels, so
    // 2000 becomes 100.
    t.left = b[0] * 0.05f, t.right = b[1] * 0.05f, t.top = b[2] * 0.05f, t.bottom = b[3] * 0.05f;
    if (!r.Word(maskCount) || !r.Int(t.maskWidth) || !r.Int(t.maskHeight)) return false;
    t.frames.resize(n);
    for (Frame& f : t.frames) {
        uint32_t objects = 0;
        if (!r.Word(objects)) return false;
        for (float& x : f.bounds) {
            if (!r.Float(x)) return false;
            x *= 0.05f;
        }
        // Requires 100 bytes, or 25 words, for each object before the list is sized; the reads in
        // the loop below count on this and ignore their results.
        if (objects > (r.size - r.at) / 100) return r.Fail("a frame has too many display objects");
        f.objects.resize(objects);
        for (DisplayObject& o : f.objects) {
            r.Int(o.present), r.Int(o.index), r.Int(o.depth), r.Int(o.clipDepth);
            for (int32_t& x : o.mult) r.Int(x);
            for (int32_t& x : o.add) r.Int(x);
            for (float& x : o.bounds) r.Float(x), x *= 0.05f;
            for (float& x : o.matrix) r.Float(x);
            // The fringe gets the same added colour as the inside, except for channel 0, which
            // gets nothing. MakePaint takes the two arrays separately.
            for (int k = 0; k < 4; ++k) o.fringeAdd[k] = k == 0 ? 0 : o.add[k];
            // Once this has passed, the index can be used on the dictionary directly.
            if (o.index < 0 || static_cast<size_t>(o.index) >= itemCount)
                return r.Fail("a display object names a dictionary item that does not exist");
        }
    }
    return true;
}

bool ReadAll(Reader& r, VectorData& v) {
    uint32_t w0 = 0;
    if (!r.Word(w0)) return false;
    uint32_t length = w0;
    v.version = 4;
    // The top bit tells whether a version word follows. 0x80000010 means 16 bytes of tables with
    // the version in the next word, while 0x00000010 means the same length and version 4.
    if (w0 & 0x80000000u) {
        length = w0 & 0x7FFFFFFFu;
        if (!r.Int(v.version)) return false;
    }
    if (!r.Block(v.tables, length) || !r.Pad()) return false;
    uint32_t n = 0;
    if (!r.Count(n, kMaxItems, "the dictionary has too many items")) return false;
    v.items.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        // An item that is neither a bitmap nor a shape consists of just its kind and id. Each item
        // is appended as soon as it is read, so later shapes can look up earlier bitmaps.
        Item it;
        if (!r.Int(it.kind) || !r.Word(it.id)) return false;
        if (it.kind == ITEM_BITMAP && !ReadBitmap(r, v.version, it)) return false;
        if (it.kind == ITEM_SHAPE && !ReadShape(r, v.version, v.items, it)) return false;
        v.items.push_back(std::move(it));
    }
    uint32_t masks = 0;
    if (!ReadTimeline(r, v.items.size(), v, masks)) return false;
    // Each mask takes at least its length word, which bounds the count by the bytes left.
    if (masks > kMaxList || masks > (r.size - r.at) / 4) return r.Fail("too many collision masks");
    if (masks > 0) {
        const Timeline& t = v.timeline;
        // The mask size matters only when there are masks. It is multiplied in 64 bits so that two
        // large sides cannot overflow and slip under the limit.
        if (t.maskWidth <= 0 || t.maskHeight <= 0 ||
            static_cast<uint64_t>(t.maskWidth) * static_cast<uint64_t>(t.maskHeight) > kMaxMaskPixels)
            return r.Fail("the collision mask size is out of range");
    }
    v.maskRuns.resize(masks);
    for (std::vector<uint8_t>& m : v.maskRuns) {
        uint32_t s = 0;
        if (!r.Word(s) || !r.Block(m, s) || !r.Pad()) return false;
    }
    return true;
}

}  // namespace

// On failure out is left empty and consumed untouched. On success consumed is the offset just
// after the last padding, and error is not cleared.
bool Read(const uint8_t* data, size_t size, VectorData& out, std::string& error, size_t* consumed) {
    out = VectorData{};
    if (data == nullptr || size == 0) {
        error = "there is no vector data";
        return false;
    }
    Reader r{data, size, 0, {}};
    VectorData v;
    if (!ReadAll(r, v)) {
        error = r.error;
        return false;
    }
    out = std::move(v);
    if (consumed) *consumed = r.at;
    return true;
}

// Sides that are not positive give an empty mask. Runs that stop early leave the remaining pixels
// 0.
std::vector<uint8_t> ExpandMask(const std::vector<uint8_t>& runs, int32_t width, int32_t height) {
    const size_t total = width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0;
    std::vector<uint8_t> out(total, 0);
    size_t at = 0;
    for (uint8_t b : runs) {
        // The top bit is the pixel value and the low seven bits are the run length minus one: 0x83
        // writes four ones, 0x03 four zeros. A run that goes past the last pixel is cut there.
        const size_t n = (b & 0x7Fu) + 1u, end = at + n < total ? at + n : total;
        for (; at < end; ++at) out[at] = b >> 7;
        if (at >= total) break;
    }
    return out;
}

}  // namespace vector_sprite
