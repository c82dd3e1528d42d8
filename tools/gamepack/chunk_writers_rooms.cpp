// Writer of the room chunk.
#include "gamepack/chunk_writers_rooms.h"

#include <cstring>
#include <map>

namespace gamepack {

namespace chunk_writers_rooms_detail {

// A body with forward references: a slot is reserved where an offset goes and
// pointed at its target later; Emit hands the bytes over with the fix-ups.
class Layout {
public:
    uint32_t Here() const { return static_cast<uint32_t>(m_bytes.size()); }
    void U32(uint32_t v) { PutU32(m_bytes, v); }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void Bool(bool v) { U32(v ? 1u : 0u); }
    void F32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        U32(bits);
    }
    void Text(const std::string& text) {
        // An empty text becomes a zero offset here, so a room without a name or caption refers to
        // no string.
        if (text.empty()) {
            U32(0);
            return;
        }
        m_texts[Here()] = text;
        U32(0);
    }
    uint32_t Slot() {
        const uint32_t at = Here();
        U32(0);
        return at;
    }
    // Takes the current position as target, so it must be called just before the record is
    // written. A slot left unpointed stays 0.
    void PointHere(uint32_t slot) { m_targets[slot] = Here(); }
    void Emit(ChunkBuilder& c) const {
        size_t i = 0;
        while (i < m_bytes.size()) {
            const auto at = static_cast<uint32_t>(i);
            // Texts and offsets live in separate maps, but a position is found in only one of them
            // as long as targets are set on positions that came from Slot. Either kind replaces
            // the four placeholder bytes.
            if (auto t = m_texts.find(at); t != m_texts.end()) {
                c.Text(t->second);
                i += 4;
            } else if (auto p = m_targets.find(at); p != m_targets.end()) {
                c.LocalOffset(p->second);
                i += 4;
            } else {
                c.U8(m_bytes[i++]);
            }
        }
    }

private:
    Bytes m_bytes;
    std::map<uint32_t, std::string> m_texts;
    std::map<uint32_t, uint32_t> m_targets;
};

// A list: count, one offset per record, then the records.
template <typename T, typename F>
void List(Layout& b, uint32_t slot, const std::vector<T>& items, F record) {
    // The slot is pointed before the count is written, so an empty list still gets a real offset,
    // to a count of 0. A list of two at 200 has its offsets at 204 and 208 and its first record at
    // 212.
    b.PointHere(slot);
    b.U32(static_cast<uint32_t>(items.size()));
    std::vector<uint32_t> slots;
    for (size_t i = 0; i < items.size(); ++i) slots.push_back(b.Slot());
    for (size_t i = 0; i < items.size(); ++i) {
        b.PointHere(slots[i]);
        record(items[i]);
    }
}

// Returns the record writer that room tiles and type 3 layers share, so a change here alters both.
// It holds the layout by reference and must not outlive it.
auto TileRecord(Layout& b) {
    return [&b](const RoomTileSource& s) {
        for (int32_t v : {s.x, s.y, s.background, s.left, s.top, s.width, s.height, s.depth, s.id}) b.I32(v);
        b.F32(s.scaleX);
        b.F32(s.scaleY);
        b.U32(s.colour);
    };
}

void LayerRecord(Layout& b, const RoomLayerSource& s) {
    b.Text(s.name);
    b.I32(s.id);
    b.U32(s.type);
    b.I32(s.depth);
    b.F32(s.x);
    b.F32(s.y);
    b.F32(s.hspeed);
    b.F32(s.vspeed);
    b.Bool(s.visible);
    // The nine words above are common to every layer. A type other than 1 to 4 writes nothing
    // beyond them.
    switch (s.type) {
        case 1:
            b.Bool(s.bgVisible);
            b.Bool(s.bgForeground);
            b.I32(s.bgSprite);
            b.Bool(s.bgHtiled);
            b.Bool(s.bgVtiled);
            b.Bool(s.bgStretch);
            b.U32(s.bgColour);
            b.F32(s.bgFrame);
            b.F32(s.bgSpeed);
            b.I32(s.bgSpeedType);
            break;
        case 2:
            b.I32(static_cast<int32_t>(s.instances.size()));
            // The ids are stored inline after the count, without the offset table that List would
            // write.
            for (int32_t id : s.instances) b.I32(id);
            break;
        case 3: {
            // Both words are settled before either list is written, because they must lie side by
            // side. With a flag off the word is 0 and the variable is a dummy that the same flag
            // keeps from being used. With the flag on, an empty list still gets an offset.
            const uint32_t tiles = s.writeTileList ? b.Slot() : (b.U32(0), 0u);
            const uint32_t sprites = s.writeSpriteList ? b.Slot() : (b.U32(0), 0u);
            if (s.writeTileList) List(b, tiles, s.tiles, TileRecord(b));
            if (s.writeSpriteList) {
                List(b, sprites, s.sprites, [&b](const RoomLayerSpriteSource& e) {
                    b.Text(e.name);
                    b.I32(e.sprite);
                    b.I32(e.x);
                    b.I32(e.y);
                    b.F32(e.scaleX);
                    b.F32(e.scaleY);
                    b.U32(e.colour);
                    b.F32(e.speed);
                    b.I32(e.speedType);
                    b.F32(e.frame);
                    b.F32(e.angle);
                });
            }
            break;
        }
        case 4:
            b.I32(s.tileset);
            b.I32(s.mapWidth);
            b.I32(s.mapHeight);
            // The number of cells follows the map size, not the vector: a 3 by 2 map given 4 cells
            // writes those and two zeros, and surplus cells are dropped. A width or height of 0 or
            // less writes none.
            for (size_t i = 0; i < static_cast<size_t>(s.mapWidth > 0 && s.mapHeight > 0 ? s.mapWidth * s.mapHeight : 0); ++i)
                b.U32(i < s.cells.size() ? s.cells[i] : 0u);
            break;
        default: break;
    }
}

void Entry(Layout& b, const RoomSource& r) {
    b.Text(r.name);
    b.Text(r.caption);
    b.I32(r.width);
    b.I32(r.height);
    b.I32(r.speed);
    b.Bool(r.persistent);
    b.U32(r.colour);
    b.Bool(r.showColour);
    b.I32(r.creationCode);
    // The clearDisplay bit is inverted: 4 is set when it is off. Views enabled, clearViews off,
    // clearDisplay on and entry version 2 give 0x00020001.
    b.U32((r.viewsEnabled ? 1u : 0u) | (r.clearViews ? 2u : 0u) | (r.clearDisplay ? 0u : 4u) | (r.entryVersion << 16));
    // These four reservations fix the order of the offsets in the entry; the lists they point to
    // come after the fixed part.
    const uint32_t backgrounds = b.Slot();
    const uint32_t views = b.Slot();
    const uint32_t instances = b.Slot();
    const uint32_t tiles = b.Slot();
    b.Bool(r.physics);
    for (int i = 0; i < 4; ++i) b.U32(0);
    b.F32(r.gravityX);
    b.F32(r.gravityY);
    b.F32(r.pixelsToMeters);
    uint32_t layers = 0;
    // From entry version 2 the layer word is present even without layers, as 0. Below that the
    // word is left out altogether, and layers in the source are not written.
    const bool hasLayers = r.entryVersion >= 2 && !r.layers.empty();
    if (r.entryVersion >= 2) {
        if (hasLayers) layers = b.Slot();
        else b.U32(0);  // no layers
    }
    List(b, backgrounds, r.backgrounds, [&b](const RoomBackgroundSource& s) {
        b.Bool(s.visible);
        b.Bool(s.foreground);
        b.I32(s.index);
        b.I32(s.x);
        b.I32(s.y);
        b.Bool(s.htiled);
        b.Bool(s.vtiled);
        b.I32(s.hspeed);
        b.I32(s.vspeed);
        b.Bool(s.stretch);
    });
    List(b, views, r.views, [&b](const RoomViewSource& s) {
        b.Bool(s.visible);
        for (int32_t v : {s.xview, s.yview, s.wview, s.hview, s.xport, s.yport, s.wport, s.hport, s.hborder,
                          s.vborder, s.hspeed, s.vspeed, s.object})
            b.I32(v);
    });
    List(b, instances, r.instances, [&b](const RoomInstanceSource& s) {
        b.I32(s.x);
        b.I32(s.y);
        b.I32(s.object);
        b.I32(s.id);
        b.I32(s.creationCode);
        b.F32(s.scaleX);
        b.F32(s.scaleY);
        b.U32(s.colour);
        b.F32(s.angle);
        b.I32(s.preCreationCode);
    });
    List(b, tiles, r.tiles, TileRecord(b));
    // The guard matters because layers is 0 when no slot was reserved. List would then point
    // position 0, which holds the room count, and Emit would replace that count with an offset.
    if (hasLayers) List(b, layers, r.layers, [&b](const RoomLayerSource& s) { LayerRecord(b, s); });
}

}  // namespace chunk_writers_rooms_detail

void WriteRooms(GameFileWriter& w, const std::vector<std::optional<RoomSource>>& rooms) {
    using chunk_writers_rooms_detail::Layout;
    Layout b;
    b.U32(static_cast<uint32_t>(rooms.size()));
    std::vector<uint32_t> slots;
    for (size_t i = 0; i < rooms.size(); ++i) slots.push_back(b.Slot());
    for (size_t i = 0; i < rooms.size(); ++i) {
        // An absent room keeps its index, and its slot stays 0.
        if (!rooms[i].has_value()) continue;
        b.PointHere(slots[i]);
        chunk_writers_rooms_detail::Entry(b, *rooms[i]);
    }
    b.Emit(w.AddChunk("ROOM"));
}

// Builds rooms that carry only a name, with the other fields at their defaults, and hands them to
// WriteRooms. Missing names become empty slots, so the room indices match the positions in the
// list.
void WriteRoomTable(GameFileWriter& w, const std::vector<std::optional<std::string>>& roomNames) {
    std::vector<std::optional<RoomSource>> rooms;
    for (const auto& name : roomNames) {
        if (!name.has_value()) {
            rooms.emplace_back();
            continue;
        }
        RoomSource r;
        r.name = *name;
        rooms.emplace_back(std::move(r));
    }
    WriteRooms(w, rooms);
}

}  // namespace gamepack
