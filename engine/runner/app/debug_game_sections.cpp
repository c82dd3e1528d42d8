// The game structure's object kinds with their events, and the rooms with
// their creation code and the creation code of their placed instances.
#include "runner/app/debug_game_sections.h"

#include <cstring>

#include "gamedata/event_record.h"
#include "gamedata/game_load.h"
#include "net/debug_commands.h"
#include "net/debug_packet.h"
#include "room/room.h"
#include "room/room_table.h"
#include "script/vm/code.h"
#include "world/object_kinds.h"

namespace debug_game_sections_detail {

// Writes the object kinds with their events, and the rooms with their creation code, into a debug
// packet. Runner_DebugWriteObjects calls WriteEvents for each event kind of an object;
// Runner_DebugWriteCreationCode visits the rooms and gets instance code names through
// InstanceCodeName, which reads the loaded side file with ReadU32. Lists whose length is not known
// beforehand go through a DebugCountedBlock, with one Add for each entry written. The order of the
// writes is the packet's layout.
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// Name n of the side file's instance-creation-code table: a u32 offset of a
// NUL-terminated text inside the file. Null when there is none or it does
// not lie wholly inside the file.
const char* InstanceCodeName(uint32_t n) {
    const DebugSideFile& f = g_DebugSideFile;
    if (f.image == nullptr || f.inst == 0 || n >= f.instCount || f.size <= 0) return nullptr;
    const uint64_t size = static_cast<uint64_t>(f.size);
    // The sum is 64-bit so that a large offset cannot wrap past the size test. With the table at
    // 100, name 3 has its offset at bytes 112 to 115, which needs a file of at least 116 bytes.
    const uint64_t at = static_cast<uint64_t>(f.inst) + 4ull * n;
    if (at + 4 > size) return nullptr;
    const uint32_t text = ReadU32(f.image + at);
    if (text >= size) return nullptr;
    const void* end = std::memchr(f.image + text, 0, static_cast<size_t>(size - text));
    return end != nullptr ? reinterpret_cast<const char*>(f.image + text) : nullptr;
}

void WriteEvents(DebugWriter& w, const ObjectEventSlots& slots) {
    if (slots.m_count <= 0 || slots.m_pSlots == nullptr) {
        w.U32(0);
        return;
    }
    DebugCountedBlock block(w);
    for (int32_t sub = 0; sub < slots.m_count; ++sub) {
        const CEvent* e = slots.m_pSlots[sub];
        // Empty slots are left out, which is why each entry carries its own sub number: slots 0
        // and 5 filled give two entries, numbered 0 and 5.
        if (e == nullptr || e->m_pCode == nullptr) continue;
        w.U32(static_cast<uint32_t>(sub));
        w.U32(static_cast<uint32_t>(e->m_pCode->m_index));
        w.U64(Debug_CodeHandle(e->m_pCode->m_pVM));
        w.String(e->m_pCode->m_pName);
        block.Add();
    }
    block.Close();
}

}  // namespace debug_game_sections_detail

using namespace debug_game_sections_detail;

void Runner_DebugWriteObjects(DebugWriter& w) {
    DebugCountedBlock block(w);
    for (int32_t index = 0; index < g_ObjectCount; ++index) {
        const CObject* o = Object_Get(index);
        // Gaps in the object numbering are skipped, so the index is written with each object and
        // only those present are counted.
        if (o == nullptr) continue;
        w.U32(static_cast<uint32_t>(index));
        w.U32(o->m_flags & (OBJECT_FLAG_SOLID | OBJECT_FLAG_VISIBLE | OBJECT_FLAG_PERSISTENT));
        w.U32(static_cast<uint32_t>(o->m_spriteIndex));
        w.U32(static_cast<uint32_t>(o->m_maskIndex));
        // Signed fields travel as their 32-bit pattern: a depth of -1 goes out as 0xFFFFFFFF.
        w.U32(static_cast<uint32_t>(o->m_depth));
        w.U32(static_cast<uint32_t>(o->m_parentIndex));
        w.String(o->m_pName);
        for (int32_t kind = 0; kind < OBJECT_EVENT_KINDS; ++kind) WriteEvents(w, o->m_events[kind]);
        block.Add();
    }
    block.Close();
}

void Runner_DebugWriteCreationCode(DebugWriter& w) {
    const int32_t rooms = Room_Count();
    // The room count can go out ahead because every index below gets an entry, even when its room
    // data is null.
    w.U32(static_cast<uint32_t>(rooms > 0 ? rooms : 0));
    uint32_t position = 0;  // runs over the placed instances with code of every room
    for (int32_t r = 0; r < rooms; ++r) {
        CRoom* room = Room_Data(r);
        w.String(Room_GetName(r));
        const CCode* code = room != nullptr ? room->m_pCreationCode : nullptr;
        if (code != nullptr) {
            w.U32(static_cast<uint32_t>(code->m_index));
            w.U64(Debug_CodeHandle(code->m_pVM));
        } else {
            // Takes the place of the index and handle when the room has no creation code.
            w.NoData();
        }
        DebugCountedBlock block(w);
        const RoomRecordList<RoomInstanceRecord>* records = room != nullptr ? &room->InstanceRecords() : nullptr;
        if (records != nullptr && records->m_pItems != nullptr) {
            for (int32_t k = 0; k < records->m_count; ++k) {
                const RoomInstanceRecord& record = records->m_pItems[k];
                if (record.objectIndex < 0) continue;
                const CCode* c = Code_GetByIndex(record.creationCode);
                // Instances without code must be skipped before position advances.
                if (c == nullptr || c->m_index == -1) continue;
                w.U32(static_cast<uint32_t>(c->m_index));
                w.U64(Debug_CodeHandle(c->m_pVM));
                // Names are matched purely by running order: if the first room has two instances
                // with code, the next room's first one takes name 2. Changing the skip rules above
                // would shift every later name.
                w.String(InstanceCodeName(position++));
                w.U32(static_cast<uint32_t>(record.objectIndex));
                block.Add();
            }
        }
        block.Close();
    }
}
