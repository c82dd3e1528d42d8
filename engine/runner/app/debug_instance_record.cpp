// The instance record of debugger replies: position, motion, image, alarms,
// path, flags, bounding box, sprite size, physics, timeline, layer and the
// instance's own variables, in that order.
#include "runner/app/debug_instance_record.h"

#include "assets/asset_tables.h"
#include "assets/sprite_record.h"
#include "base/text_lines.h"
#include "net/debug_commands.h"
#include "net/debug_packet.h"
#include "script/value/ref_array.h"
#include "script/vm/builtin_variables.h"
#include "world/instance.h"

namespace debug_instance_record_detail {

// Must equal the number of u and f calls in WritePhysics, 18 in all. If a field is added there
// without raising this, records without a physics object come out shorter than those with one and
// everything after them shifts.
constexpr int32_t kPhysicsFields = 18;

// A built-in variable of the instance as a number (0 when it has no value).
double BuiltinReal(CInstance* instance, const char* name) {
    const int32_t id = BuiltInVariable_Find(name);
    // An id outside the table, or a row without a getter, ends as 0.0 before the table is indexed
    // or a null pointer is called.
    if (id < 0 || id >= g_VariableTable.count || g_VariableTable.rows[id].getter == nullptr) return 0.0;
    RValue out = RValue_MakeReal(0.0);
    if (!g_VariableTable.rows[id].getter(instance, static_cast<uint32_t>(ARRAY_INDEX_NONE), &out)) return 0.0;
    double v = 0.0;
    // Kinds other than these four, a string for instance, leave v at 0.0 but still reach the
    // release below. An int64 beyond 2^53 can lose its low digits in the double.
    switch (out.Kind()) {
        case VALUE_REAL:
        case VALUE_BOOL: v = out.val; break;
        case VALUE_INT32: v = out.v32; break;
        case VALUE_INT64: v = static_cast<double>(out.v64); break;
        default: break;
    }
    RValue_Release(&out);
    return v;
}

void WritePhysics(DebugWriter& w, CInstance* i) {
    // Zeros fill the same 18 places, so the timeline fields follow at the same field position with
    // or without physics.
    if (i->m_pPhysicsObject == nullptr) {
        for (int32_t k = 0; k < kPhysicsFields; ++k) w.U32(0);
        return;
    }
    // u sends 1 for any non-zero value, so 0.5 becomes 1, while f narrows to float. The order of
    // the calls below is the order of the fields in the record.
    auto u = [&](const char* name) { w.U32(BuiltinReal(i, name) != 0.0 ? 1 : 0); };
    auto f = [&](const char* name) { w.F32(static_cast<float>(BuiltinReal(i, name))); };
    u("phy_active");
    u("phy_fixed_rotation");
    f("phy_angular_velocity");
    f("phy_linear_velocity_x");
    f("phy_linear_velocity_y");
    f("phy_speed_x");
    f("phy_speed_y");
    f("phy_position_x");
    f("phy_position_y");
    f("phy_rotation");
    u("phy_bullet");
    f("phy_com_x");
    f("phy_com_y");
    u("phy_dynamic");
    u("phy_kinematic");
    f("phy_inertia");
    f("phy_mass");
    u("phy_sleeping");
}

}  // namespace debug_instance_record_detail

bool Runner_DebugWriteInstance(CInstance* i, DebugWriter& w) {
    using namespace debug_instance_record_detail;
    // Tested before the first write, so a false result leaves w as it was.
    if (i == nullptr || i->m_classKind != OBJECT_KIND_INSTANCE) return false;
    w.U32(static_cast<uint32_t>(i->i_id));
    w.U32(static_cast<uint32_t>(i->i_objindex));
    // The values go out without names or tags, so a reader can tell them apart only by position.
    for (float v : {i->i_x(), i->i_y(), i->i_direction(), i->i_friction, i->i_gravity, i->i_gravitydir, i->i_hspeed(),
                    i->i_vspeed(), i->i_speed(), i->i_xprevious(), i->i_yprevious()})
        w.F32(v);
    w.U32(static_cast<uint32_t>(i->i_spriteindex()));
    w.F32(i->i_imagealpha);
    w.F32(i->i_imageangle);
    w.U32(i->i_imageblend);
    w.F32(i->i_imageindex());
    w.U32(static_cast<uint32_t>(i->GetImageNumber()));
    w.F32(i->i_imagespeed());
    w.F32(i->i_imagescalex);
    w.F32(i->i_imagescaley);
    for (uint32_t a = 0; a < 12; ++a) w.U32(static_cast<uint32_t>(i->GetTimer(a)));
    // A negative index keeps its bits in the cast: -1 goes out as 0xFFFFFFFF.
    w.U32(static_cast<uint32_t>(i->i_pathindex));
    w.F32(i->i_pathposition);
    w.F32(i->i_pathpositionprevious);
    w.U32(static_cast<uint32_t>(i->i_pathend));
    for (float v : {i->i_pathscale, i->i_pathspeed, i->i_pathorientation, i->i_xstart, i->i_ystart}) w.F32(v);
    w.U32(i->i_persistent != 0 ? 1 : 0);
    w.F32(i->i_depth);
    w.U32(i->i_visible != 0 ? 1 : 0);
    w.S32(i->i_maskindex);
    w.U32(i->i_solid != 0 ? 1 : 0);
    // The stored box can be out of date while this flag is set, so it is recomputed before the
    // four edges are read.
    if (i->m_bboxDirty() != 0) i->Compute_BoundingBox(1);
    // Top, bottom, left, right (the record keeps left, top, right, bottom).
    w.S32(i->i_bbox[1]);
    w.S32(i->i_bbox[3]);
    w.S32(i->i_bbox[0]);
    w.S32(i->i_bbox[2]);
    const CSprite* sprite = Sprite_Data(i->i_spriteindex());
    // Size and origin are scaled as the instance is drawn: a 32 wide sprite at xscale -2 gives
    // -64, so a mirrored sprite has a negative width. Without a sprite four zeros hold the places.
    if (sprite != nullptr) {
        w.F32(static_cast<float>(sprite->m_width) * i->i_imagescalex);
        w.F32(static_cast<float>(sprite->m_height) * i->i_imagescaley);
        w.F32(static_cast<float>(sprite->m_xOrigin) * i->i_imagescalex);
        w.F32(static_cast<float>(sprite->m_yOrigin) * i->i_imagescaley);
    } else {
        for (int k = 0; k < 4; ++k) w.F32(0.0f);
    }
    WritePhysics(w, i);
    w.U32(static_cast<uint32_t>(i->i_timelineindex));
    w.U32(i->Hot().i_timelinerunning != 0 ? 1 : 0);
    w.F32(i->i_timelinespeed);
    w.F32(i->i_timelineposition);
    w.U32(i->i_timelineloop != 0 ? 1 : 0);
    // This field exists only in the new format, so the variables after it start one field earlier
    // otherwise. As a float, a layer id is exact up to 16777216.
    if (g_NewFormat) w.F32(static_cast<float>(i->m_layerId));
    Debug_WriteInstanceVariables(w, i);
    return true;
}

bool Runner_DebugWriteInstanceById(int32_t id, DebugWriter& w) {
    if (id < 0) return false;
    CInstance* i = InstanceIdMap::Find(id);
    // An instance may still be found by id after it was marked; it is then reported as absent and
    // nothing is written.
    if (i == nullptr || i->i_marked() != 0) return false;
    return Runner_DebugWriteInstance(i, w);
}
