// An instance's record in a saved game, its staged read, and its dump.
#include "world/instance_save.h"

#include <cstring>
#include <utility>

#include "assets/asset_tables.h"
#include "base/console.h"
#include "script/value/ref_array.h"
#include "script/value/value_buffer_fields.h"
#include "script/value/value_serialise.h"
#include "script/value/variable_list.h"
#include "script/vm/variable_names.h"
#include "world/instance.h"
#include "world/instance_pending_lists.h"
#include "world/object_kinds.h"
#include "world/kind_boxes.h"

namespace {

// Stores 1 for any non-zero byte, so 0, 1 and 255 go out as 0, 1 and 1. A flag takes a full 32-bit
// value like the other fields, which keeps the fixed part at 64 equal units.
void PutFlag(IValueBuffer* b, uint8_t v) { Fields_PutS32(b, v != 0 ? 1 : 0); }
using Reader = FieldReader;

}  // namespace

// Only the variable values are dropped; the fixed fields keep what they held. Emptying the vector
// does not release an RValue, so each one is released by hand first.
void SavedInstance::Clear() {
    for (RValue& v : values) RValue_Release(&v);
    values.clear();
}

// The stream carries no field tags, so the order here is the format: Instance_ReadRecord takes the
// same fields in the same order, and a field added or moved in one must be added or moved in the
// other. kSavedInstanceFixedBytes covers everything up to and including the layer id.
void CInstance_SaveToBuffer(CInstance* i, IValueBuffer* b) {
    // Instance_ApplyRecord marks the loaded box as current, so a stale box written here would stay
    // wrong after the load until something moved the instance.
    if (i->m_bboxDirty()) i->Compute_BoundingBox(1);
    Fields_PutS32(b, i->i_id);
    PutFlag(b, i->i_deactivated());
    Fields_PutS32(b, i->i_objindex);
    Fields_PutS32(b, i->i_spriteindex());
    for (float v : {i->i_imageindex(), i->i_imagespeed(), i->i_imagescalex, i->i_imagescaley, i->i_imageangle,
                    i->i_imagealpha})
        Fields_PutF32(b, v);
    Fields_PutU32(b, i->i_imageblend);
    Fields_PutS32(b, i->i_maskindex);
    Fields_PutF32(b, i->i_depth);
    PutFlag(b, i->i_precise);
    // Both forms of the motion are stored because one cannot always give back the other. An
    // instance with direction 90 and speed 0 has hspeed and vspeed 0, from which
    // RecomputeDirectionAndSpeed would work out direction 0.
    for (float v : {i->i_x(), i->i_y(), i->i_xstart, i->i_ystart, i->i_xprevious(), i->i_yprevious(), i->i_direction(),
                    i->i_speed(), i->i_friction, i->i_gravitydir, i->i_gravity, i->i_hspeed(), i->i_vspeed()})
        Fields_PutF32(b, v);
    // The record holds left, right, top, bottom; the instance keeps left, top, right, bottom.
    for (int32_t k : {0, 2, 1, 3}) Fields_PutS32(b, i->i_bbox[k]);
    PutFlag(b, i->i_visible);
    PutFlag(b, i->i_solid);
    PutFlag(b, i->i_persistent);
    for (int32_t t : i->i_timer) Fields_PutS32(b, t);
    PutFlag(b, i->i_marked());
    Fields_PutS32(b, i->i_pathindex);
    for (float v : {i->i_pathposition, i->i_pathpositionprevious, i->i_pathspeed, i->i_pathscale, i->i_pathorientation})
        Fields_PutF32(b, v);
    Fields_PutS32(b, i->i_pathend);
    Fields_PutF32(b, i->i_pathxstart);
    Fields_PutF32(b, i->i_pathystart);
    Fields_PutS32(b, i->i_timelineindex);
    Fields_PutF32(b, i->m_timelinePrevious);
    Fields_PutF32(b, i->i_timelineposition);
    Fields_PutF32(b, i->i_timelinespeed);
    PutFlag(b, i->Hot().i_timelinerunning);
    PutFlag(b, i->i_timelineloop);
    PutFlag(b, i->m_outsideRoom);
    Fields_PutS32(b, i->m_layerId);
    if (i->m_numSlots == 0) return;
    // The count is the game's, not the instance's m_numSlots. Values follow in slot order without
    // names, so a value's place in the record is its slot number.
    const int32_t n = static_cast<int32_t>(InstanceVariableCount);
    Fields_PutS32(b, n);
    for (int32_t slot = 0; slot < n; ++slot) {
        const RValue* cell = i->SlotCell(slot);
        // A slot never set reads back as undefined (the stream has no unset
        // value), so it is written as one: a loaded game saves the same bytes.
        if (cell->Kind() == VALUE_UNSET) {
            const RValue undefined = RValue_MakeUndefined();
            RValue_Serialise(&undefined, b);
        } else {
            RValue_Serialise(cell, b);
        }
    }
}

// Touches only the staging record. After a false return the fixed fields of s may be partly
// overwritten, but it holds no variable values.
bool Instance_ReadRecord(IValueBuffer* b, SavedInstance& s) {
    // Lets one staging record be used for several reads: values left from an earlier one are
    // released before new ones arrive.
    s.Clear();
    Reader r{b};
    s.id = r.S32();
    s.deactivated = r.Flag();
    s.objectIndex = r.S32();
    s.spriteIndex = r.S32();
    for (float& v : s.image) v = r.F32();
    s.imageBlend = r.U32();
    s.maskIndex = r.S32();
    s.depth = r.F32();
    s.precise = r.Flag();
    for (float& v : s.motion) v = r.F32();
    // Kept in stream order (left, right, top, bottom); Instance_ApplyRecord does the reordering.
    for (int32_t& v : s.bbox) v = r.S32();
    s.visible = r.Flag();
    s.solid = r.Flag();
    s.persistent = r.Flag();
    for (int32_t& t : s.timer) t = r.S32();
    s.marked = r.Flag();
    s.pathIndex = r.S32();
    for (float& v : s.path) v = r.F32();
    s.pathEnd = r.S32();
    for (float& v : s.pathStart) v = r.F32();
    s.timelineIndex = r.S32();
    for (float& v : s.timeline) v = r.F32();
    s.timelineRunning = r.Flag();
    s.timelineLoop = r.Flag();
    s.outsideRoom = r.Flag();
    s.layer = r.S32();
    if (!r.ok) return false;
    // Every instance has slots, so every record carries its variables.
    s.hasVariables = true;
    const int32_t n = r.S32();
    // Each value takes at least its 4-byte kind word.
    if (!r.ok || n < 0 || static_cast<uint64_t>(n) > b->Remaining() / 4) return false;
    // The check above bounds this reservation, so a damaged count cannot ask for a huge block.
    // With 40 bytes left, a count of 10 passes and 11 is refused before anything is allocated.
    s.values.reserve(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) {
        RValue v = RValue_MakeUndefined();
        if (!RValue_Deserialise(&v, b)) {
            // Releases the values read so far, so the caller has nothing to clean up after a
            // failure.
            s.Clear();
            return false;
        }
        s.values.push_back(v);
    }
    return true;
}

// Writes the fields directly instead of going through the setters. SetDirection, for one, would
// recompute hspeed and vspeed and mark the box as moved, overwriting stored state with derived
// state. The variable values move out of s, so a record can give them to one instance only.
void Instance_ApplyRecord(CInstance* i, SavedInstance& s, bool addToObjectList) {
    i->i_id = s.id;
    i->i_deactivated() = s.deactivated;
    i->SetObjectIndex(s.objectIndex, addToObjectList && !s.deactivated);
    i->i_spriteindex() = s.spriteIndex;
    i->i_imageindex() = s.image[0];
    i->i_imagespeed() = s.image[1];
    i->i_imagescalex = s.image[2];
    i->i_imagescaley = s.image[3];
    i->i_imageangle = s.image[4];
    i->i_imagealpha = s.image[5];
    i->i_imageblend = s.imageBlend;
    i->i_maskindex = s.maskIndex;
    i->i_depth = s.depth;
    i->i_precise = s.precise;
    // Direction and speed wait here until hspeed and vspeed are in place, then go in together
    // through SetPolarKept. The pointer table must follow the order of SavedInstance::motion;
    // entries 6 and 7 are this pair.
    float polar[2] = {};  // direction and speed, as stored
    float* motion[13] = {&i->i_x(),         &i->i_y(),   &i->i_xstart,  &i->i_ystart,   &i->i_xprevious(),
                         &i->i_yprevious(), &polar[0],   &polar[1],     &i->i_friction, &i->i_gravitydir,
                         &i->i_gravity,     &i->i_hspeed(), &i->i_vspeed()};
    for (int k = 0; k < 13; ++k) *motion[k] = s.motion[k];
    i->SetPolarKept(polar[0], polar[1]);
    // Stored left 10, right 50, top 20, bottom 80 becomes i_bbox {10, 20, 50, 80}.
    i->i_bbox[0] = s.bbox[0];
    i->i_bbox[2] = s.bbox[1];
    i->i_bbox[1] = s.bbox[2];
    i->i_bbox[3] = s.bbox[3];
    // The stored box is current: no recomputation after the load.
    i->m_bboxDirty() = 0;
    // The box was written directly, so the kind has to be told. Otherwise KindBoxes_Walk could go
    // on testing a kept copy of the old box and pass over this instance.
    KindBoxes_Touch(i);
    i->i_visible = s.visible;
    i->i_solid = s.solid;
    i->i_persistent = s.persistent;
    for (int k = 0; k < INSTANCE_ALARM_COUNT; ++k) i->i_timer[k] = s.timer[k];
    // The game step only sweeps when deletions are counted.
    if (s.marked && !i->i_marked()) ++g_PendingDeletionCount;
    // Must come after the test above, which needs the old mark: an instance already marked is not
    // counted twice.
    i->i_marked() = s.marked;
    i->i_pathindex = s.pathIndex;
    i->i_pathposition = s.path[0];
    i->i_pathpositionprevious = s.path[1];
    i->i_pathspeed = s.path[2];
    i->i_pathscale = s.path[3];
    i->i_pathorientation = s.path[4];
    i->i_pathend = s.pathEnd;
    i->i_pathxstart = s.pathStart[0];
    i->i_pathystart = s.pathStart[1];
    i->i_timelineindex = s.timelineIndex;
    i->m_timelinePrevious = s.timeline[0];
    i->i_timelineposition = s.timeline[1];
    i->i_timelinespeed = s.timeline[2];
    i->Hot().i_timelinerunning = s.timelineRunning;
    i->i_timelineloop = s.timelineLoop;
    i->m_outsideRoom = s.outsideRoom;
    i->m_layerId = s.layer;
    // SetPathPosition and SetPathPositionPrevious raise m_stepExtras themselves; the direct writes
    // above do not, so this call follows the path and timeline fields.
    i->RefreshStepExtras();
    // With no slots there is nowhere to put the values, so they are released and only the fixed
    // fields are applied.
    if (!s.hasVariables || i->m_numSlots == 0) {
        s.Clear();
        return;
    }
    // A mismatch only warns, and the load goes on by slot number. With 8 values in the record and
    // 10 slots in the game, slots 8 and 9 keep what they held before.
    const auto n = static_cast<int32_t>(s.values.size());
    if (n != static_cast<int32_t>(InstanceVariableCount))
        g_pDebugConsole->Output("WARNING! game_load variable mismatch - unpredictable results!");
    for (int32_t slot = 0; slot < n; ++slot) {
        RValue* cell = i->SlotCell(slot);
        RValue& v = s.values[static_cast<size_t>(slot)];
        // A slot the instance has no cell for: its value is released here, since the final clear
        // releases nothing.
        if (cell == nullptr) {
            RValue_Release(&v);
            continue;
        }
        // The cell's old content must go before it is overwritten. The staged value then passes to
        // the cell without a second release.
        RValue_Release(cell);
        *cell = v;
        if (cell->Kind() == VALUE_ARRAY && cell->pRefArray != nullptr && cell->pRefArray->m_owner == &v)
            cell->pRefArray->m_owner = cell;
    }
    // The plain vector clear, not s.Clear(): the cells now own these values, and releasing them
    // here would take them away from the instance.
    s.values.clear();
}

// The staging record is local, so its destructor releases whatever was not handed over. After a
// bad record the buffer stays where reading stopped; it is not rewound.
bool CInstance_LoadFromBuffer(CInstance* instance, IValueBuffer* buffer, bool addToObjectList) {
    SavedInstance record;
    if (!Instance_ReadRecord(buffer, record)) return false;
    Instance_ApplyRecord(instance, record, addToObjectList);
    return true;
}

// Does nothing when either pointer is null. The box is printed as it stands, without the
// recomputation that saving does, so it may be stale.
void CInstance_DebugDump(CInstance* i, tagIConsole* c) {
    if (i == nullptr || c == nullptr) return;
    c->Output("i_id                   = %d\n", i->i_id);
    c->Output("i_spriteindex          = %d(%s)\n", i->i_spriteindex(), Sprite_GetName(i->i_spriteindex()));
    c->Output("i_imageindex           = %f\n", static_cast<double>(i->i_imageindex()));
    c->Output("i_imagespeed           = %f\n", static_cast<double>(i->i_imagespeed()));
    c->Output("i_imagescalex          = %f\n", static_cast<double>(i->i_imagescalex));
    c->Output("i_imagescaley          = %f\n", static_cast<double>(i->i_imagescaley));
    c->Output("i_imageangle           = %f\n", static_cast<double>(i->i_imageangle));
    c->Output("i_imagealpha           = %f\n", static_cast<double>(i->i_imagealpha));
    // Printed as signed to match %d: a blend of 0xFFFFFFFF shows as -1.
    c->Output("i_imageblend           = %d\n", static_cast<int32_t>(i->i_imageblend));
    c->Output("i_maskindex            = %d\n", i->i_maskindex);
    c->Output("i_depth                = %f\n", static_cast<double>(i->i_depth));
    c->Output("i_precise              = %d\n", i->i_precise);
    const struct {
        const char* label;
        float value;
    } floats[] = {{"i_x", i->i_x()},
                  {"i_y", i->i_y()},
                  {"i_xstart", i->i_xstart},
                  {"i_ystart", i->i_ystart},
                  {"i_xprevious", i->i_xprevious()},
                  {"i_yprevious", i->i_yprevious()},
                  {"i_direction", i->i_direction()},
                  {"i_speed", i->i_speed()},
                  {"i_friction", i->i_friction},
                  {"i_gravitydir", i->i_gravitydir},
                  {"i_gravity", i->i_gravity},
                  {"i_hspeed", i->i_hspeed()},
                  {"i_vspeed", i->i_vspeed()}};
    // Labels are padded to 23 characters, so the equals signs line up with the hand-spaced lines
    // above.
    for (const auto& f : floats) c->Output("%-23s= %f\n", f.label, static_cast<double>(f.value));
    // Labels run left, right, top, bottom, while the array holds left, top, right, bottom; hence
    // the indices 0, 2, 1, 3.
    c->Output("%-23s= %d\n", "i_bbox.left", i->i_bbox[0]);
    c->Output("%-23s= %d\n", "i_bbox.right", i->i_bbox[2]);
    c->Output("%-23s= %d\n", "i_bbox.top", i->i_bbox[1]);
    c->Output("%-23s= %d\n", "i_bbox.bottom", i->i_bbox[3]);
    c->Output("%-23s= %d\n", "i_visible", i->i_visible);
    c->Output("%-23s= %d\n", "i_solid", i->i_solid);
    c->Output("%-23s= %d\n", "i_persistent", i->i_persistent);
    c->Output("%-23s= %d\n", "i_objindex", i->i_objindex);
    for (int k = 0; k < INSTANCE_ALARM_COUNT; ++k) c->Output("i_timer[%d]           = %d\n", k, i->i_timer[k]);
    c->Output("%-23s= %d\n", "i_marked", i->i_marked());
    c->Output("%-23s= %d\n", "i_deactivated", i->i_deactivated());
    c->Output("%-23s= %d\n", "i_pathindex", i->i_pathindex);
    c->Output("%-23s= %f\n", "i_pathposition", static_cast<double>(i->i_pathposition));
    c->Output("%-23s= %f\n", "i_pathpositionprevious", static_cast<double>(i->i_pathpositionprevious));
    c->Output("%-23s= %f\n", "i_pathspeed", static_cast<double>(i->i_pathspeed));
    c->Output("%-23s= %f\n", "i_pathscale", static_cast<double>(i->i_pathscale));
    c->Output("%-23s= %f\n", "i_pathorientation", static_cast<double>(i->i_pathorientation));
    c->Output("%-23s= %d\n", "i_pathend", i->i_pathend);
    c->Output("%-23s= %f\n", "i_pathxstart", static_cast<double>(i->i_pathxstart));
    c->Output("%-23s= %f\n", "i_pathystart", static_cast<double>(i->i_pathystart));
    c->Output("%-23s= %d\n", "i_timelineindex", i->i_timelineindex);
    c->Output("%-23s= %f\n", "i_timelineposition", static_cast<double>(i->i_timelineposition));
    c->Output("%-23s= %f\n", "i_timelinespeed", static_cast<double>(i->i_timelinespeed));
    c->Output("i_timelinerunning\t     = %d\n", i->Hot().i_timelinerunning);
    c->Output("%-23s= %d\n", "i_timelineloop", i->i_timelineloop);
    const SlotMap* map = i->m_slotMap;
    if (map == nullptr) return;
    // Goes over the whole capacity because used entries may lie anywhere in the table. Variables
    // therefore come out in table order, not by slot or name.
    for (uint32_t k = 0; k < map->m_capacity; ++k) {
        const SlotMapEntry& e = map->m_entries[k];
        // The null test must stay ahead of the Kind() call, which reads through the cell.
        if (e.m_hash == 0 || e.m_cell == nullptr || e.m_cell->Kind() == 0xFFFFFFu) continue;
        const char* name = Variable_UserName(static_cast<int32_t>(e.m_id));
        // A null name must not reach %s; the value is still printed.
        c->Output("%s = ", name != nullptr ? name : "");
        Variable_PrintValue(c, e.m_cell);
        c->Output("\n");
    }
}
