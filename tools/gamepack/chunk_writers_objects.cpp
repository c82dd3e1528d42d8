// Writers of OBJT, SCPT, TMLN and EXTN.
#include "gamepack/chunk_writers_objects.h"

#include <cstring>
#include <map>

namespace gamepack {

namespace chunk_writers_objects_detail {

// A chunk body laid out with forward references: a slot is reserved where an
// offset goes and pointed at its target once the target is written. Emit
// hands the bytes to the chunk with every slot as a fix-up.
class BodyLayout {
public:
    // The position of the next byte to be written, which also serves as the key of a fix-up and as
    // the target of an offset.
    uint32_t Here() const { return static_cast<uint32_t>(m_bytes.size()); }
    void U32(uint32_t v) { PutU32(m_bytes, v); }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        U32(bits);
    }
    void Text(const std::string& text) {
        // The fix-up must be recorded before the placeholder word is appended, since that moves
        // Here().
        m_fixes[Here()] = Fix{true, 0, text};
        U32(0);
    }
    // A text, or 0 for an empty one.
    void OptText(const std::string& text) {
        if (text.empty()) U32(0);
        else Text(text);
    }
    uint32_t Slot() {
        const uint32_t at = Here();
        U32(0);
        return at;
    }
    // Pointing a slot again replaces its earlier target. A slot that is never pointed has no
    // fix-up and stays a plain 0, which is how absent entries get a zero offset.
    void Point(uint32_t slot, uint32_t target) { m_fixes[slot] = Fix{false, target, {}}; }
    void PointHere(uint32_t slot) { Point(slot, Here()); }
    void Zeros(size_t n) { m_bytes.insert(m_bytes.end(), n, 0); }

    // Copies the bytes in order and, where a fix-up starts, lets the chunk write the offset in
    // place of the four placeholder bytes. Targets are positions in this layout, so they hold only
    // if the chunk is still empty when this begins.
    void Emit(ChunkBuilder& c) const {
        size_t i = 0;
        while (i < m_bytes.size()) {
            auto it = m_fixes.find(static_cast<uint32_t>(i));
            if (it == m_fixes.end()) {
                c.U8(m_bytes[i++]);
                continue;
            }
            if (it->second.text) c.Text(it->second.textValue);
            else c.LocalOffset(it->second.target);
            i += 4;
        }
    }

private:
    struct Fix {
        bool text;
        uint32_t target;
        std::string textValue;
    };
    Bytes m_bytes;
    std::map<uint32_t, Fix> m_fixes;
};

// An action list {count, offset of the action} and the action record whose
// word at byte 32 is the code index; an empty list without code.
void ActionList(BodyLayout& b, const EventSource& e) {
    if (!e.code.has_value()) {
        b.U32(0);
        b.U32(0);
        return;
    }
    // For a list starting at 100, the count is at 100, the slot at 104 points to 108, 32 zero
    // bytes follow, and the code index lands at 140.
    b.U32(1);
    const uint32_t slot = b.Slot();
    b.PointHere(slot);
    b.Zeros(32);
    b.I32(*e.code);
}

void ObjectEntry(BodyLayout& b, const ObjectSource& o, uint32_t version) {
    b.Text(o.name);
    b.I32(o.sprite);
    b.U32(o.visible);
    b.U32(o.solid);
    b.I32(o.depth);
    b.U32(o.persistent);
    b.I32(o.parent);
    b.I32(o.mask);
    if (version >= 6) {
        b.U32(o.physics);
        b.U32(o.sensor);
        b.I32(o.shape);
        b.F32(o.density);
        b.F32(o.restitution);
        b.I32(o.group);
        b.F32(o.linearDamping);
        b.F32(o.angularDamping);
        // The point count comes before the version 9 fields while the points themselves come after
        // them, so the two cannot be written together.
        b.I32(static_cast<int32_t>(o.points.size()));
        if (version >= 9) {
            b.F32(o.friction);
            b.U32(o.awake);
            b.U32(o.kinematic);
        }
        for (const auto& p : o.points) {
            b.F32(p.first);
            b.F32(p.second);
        }
    }
    // One more than the highest kind that has events. A kind's place in the list is its number, so
    // gaps below it are kept: events in kind 3 alone give 4 kinds, the first three with a count of
    // 0.
    uint32_t kinds = 0;
    for (uint32_t k = 0; k < 15; ++k)
        if (!o.events[k].empty()) kinds = k + 1;
    b.U32(kinds);
    // All slots are reserved before the first list is written, because the offsets have to form
    // one unbroken table. The events inside a kind repeat the pattern.
    std::vector<uint32_t> kindSlots;
    for (uint32_t k = 0; k < kinds; ++k) kindSlots.push_back(b.Slot());
    for (uint32_t k = 0; k < kinds; ++k) {
        b.PointHere(kindSlots[k]);
        b.U32(static_cast<uint32_t>(o.events[k].size()));
        std::vector<uint32_t> eventSlots;
        for (size_t e = 0; e < o.events[k].size(); ++e) eventSlots.push_back(b.Slot());
        for (size_t e = 0; e < o.events[k].size(); ++e) {
            b.PointHere(eventSlots[e]);
            b.I32(o.events[k][e].sub);
            ActionList(b, o.events[k][e]);
        }
    }
}

// The common head of the table chunks: a count and one slot per entry,
// filled by `entry` for the present ones.
template <typename T, typename F>
void Table(GameFileWriter& w, const char* tag, const std::vector<std::optional<T>>& items, F entry) {
    // Builds the whole body in memory and adds the chunk only at the end. Three items with the
    // second absent give a count of 3, slots at 4, 8 and 12 with the middle one left 0, and a
    // first record at 16.
    BodyLayout b;
    b.U32(static_cast<uint32_t>(items.size()));
    std::vector<uint32_t> slots;
    for (size_t i = 0; i < items.size(); ++i) slots.push_back(b.Slot());
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].has_value()) continue;
        b.PointHere(slots[i]);
        entry(b, *items[i]);
    }
    b.Emit(w.AddChunk(tag));
}

}  // namespace chunk_writers_objects_detail

void WriteObjects(GameFileWriter& w, const std::vector<std::optional<ObjectSource>>& objects,
                  uint32_t formatVersion) {
    using namespace chunk_writers_objects_detail;
    Table(w, "OBJT", objects,
          [formatVersion](BodyLayout& b, const ObjectSource& o) { ObjectEntry(b, o, formatVersion); });
}

void WriteScripts(GameFileWriter& w, const std::vector<std::optional<ScriptSource>>& scripts) {
    using namespace chunk_writers_objects_detail;
    Table(w, "SCPT", scripts, [](BodyLayout& b, const ScriptSource& s) {
        b.Text(s.name);
        // The second word is either a text offset or a code index, and text wins when both are
        // set. An empty but present text still gets a string, since Text is used and not OptText.
        if (s.text.has_value()) b.Text(*s.text);
        else b.I32(s.code);
    });
}

void WriteTimelines(GameFileWriter& w, const std::vector<std::optional<TimelineSource>>& timelines) {
    using namespace chunk_writers_objects_detail;
    Table(w, "TMLN", timelines, [](BodyLayout& b, const TimelineSource& t) {
        b.Text(t.name);
        b.U32(static_cast<uint32_t>(t.moments.size()));
        std::vector<uint32_t> slots;
        // Times and slots alternate, eight bytes per moment, so the action lists can start only
        // after this loop. Moments are written in the order given, without sorting.
        for (const auto& m : t.moments) {
            b.I32(m.first);
            slots.push_back(b.Slot());
        }
        for (size_t k = 0; k < t.moments.size(); ++k) {
            b.PointHere(slots[k]);
            ActionList(b, t.moments[k].second);
        }
    });
}

void WriteExtensions(GameFileWriter& w, const std::vector<std::optional<ExtensionPackageSource>>& packages) {
    using namespace chunk_writers_objects_detail;
    Table(w, "EXTN", packages, [](BodyLayout& b, const ExtensionPackageSource& p) {
        b.Text(p.name);
        b.OptText(p.text2);
        b.OptText(p.text3);
        b.U32(static_cast<uint32_t>(p.files.size()));
        std::vector<uint32_t> fileSlots;
        for (size_t j = 0; j < p.files.size(); ++j) fileSlots.push_back(b.Slot());
        for (size_t j = 0; j < p.files.size(); ++j) {
            // An absent file keeps its place in the table with offset 0, so the indices of later
            // files do not shift.
            if (!p.files[j].has_value()) continue;
            const ExtensionFileSource& f = *p.files[j];
            b.PointHere(fileSlots[j]);
            b.Text(f.fileName);
            // The final name goes out before the init name, the reverse of their order in the
            // struct.
            b.OptText(f.finalName);
            b.OptText(f.initName);
            b.I32(f.kind);
            b.U32(static_cast<uint32_t>(f.functions.size()));
            std::vector<uint32_t> fnSlots;
            for (size_t k = 0; k < f.functions.size(); ++k) fnSlots.push_back(b.Slot());
            for (size_t k = 0; k < f.functions.size(); ++k) {
                const ExtensionFunctionSource& fn = f.functions[k];
                b.PointHere(fnSlots[k]);
                b.Text(fn.name);
                b.I32(fn.id);
                b.I32(fn.kind);
                b.I32(fn.returnType);
                // Written with Text, so an empty external name still becomes a string and not a
                // zero offset.
                b.Text(fn.externalName);
                b.U32(static_cast<uint32_t>(fn.argTypes.size()));
                // The argument types follow their count directly, with no offset table, unlike
                // files and functions.
                for (int32_t t : fn.argTypes) b.I32(t);
            }
        }
    });
}

}  // namespace gamepack
