// Instance built-in variables: position and motion, identity, alarms, flags,
// depth, bounding box, sprite and image, paths, timelines, layer and a few
// runner-wide values. Every getter writes a real.
#include <cmath>

#include "assets/asset_tables.h"
#include "world/instance.h"
#include "world/instance_pending_lists.h"
#include "script/value/rvalue.h"
#include "room/layer_manager.h"
#include "room/room.h"
#include "world/game_state.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_variables.h"
#include "script/vm/builtin_variables_convert.h"
#include "world/builtin_variables_instance.h"

namespace builtin_variables_instance_detail {

// Common ending of the getters: it stores the answer and returns true, so that a getter can be a
// single return statement. Single-precision and 32-bit integer fields widen to double without
// loss, so a script reads exactly the value held in the field.
bool Real(RValue* out, double d) {
    RValue_SetReal(out, d);
    return true;
}

// Flags solid, visible and persistent: the rounded value is not 0.
uint8_t RoundedFlag(const RValue* v) { return builtin_convert::Rounded(v) != 0 ? 1 : 0; }
// Flags of the timeline: the nearest integer (no float step) is above 0.
uint8_t TimelineFlag(const RValue* v) { return builtin_convert::Integer(v) > 0 ? 1 : 0; }

// A direction reduced to [0, 360) before it reaches the instance; NaN and
// infinities become 0. Repeated adding or subtracting of 360 would never end
// for them, nor for values so large that x - 360 == x.
float ReduceDirection(double d) {
    // This test has to come first, because fmod of an infinity gives NaN, which would pass both
    // comparisons below and reach the instance.
    if (!std::isfinite(d)) return 0.0f;
    // fmod keeps the sign of its first operand, so the result lies strictly between -360 and 360:
    // 725 becomes 5 and -450 becomes -90.
    d = std::fmod(d, 360.0);
    // One addition is enough after fmod: the -90 left over from -450 becomes 270.
    if (d < 0.0) d += 360.0;
    float f = static_cast<float>(d);
    // Narrowing to single can round up to the excluded end. An input of -0.000000001 becomes
    // 359.999999999 as a double, and the nearest single to that is 360 itself, so it is turned
    // into 0 to keep the range half open.
    return f >= 360.0f ? 0.0f : f;
}

// Serves the sprite width, height and both offsets; the pointer to member selects which CSprite
// field is read. The sign of the scale is kept, so a sprite 32 wide at scale -2 answers -64.
float SpriteScaled(const CInstance* self, int32_t CSprite::*field, float scale) {
    // Must precede Sprite_Data: an instance whose sprite index names no existing sprite answers 0
    // instead of having its sprite data read.
    if (!Sprite_Exists(self->i_spriteindex())) return 0.0f;
    return static_cast<float>(Sprite_Data(self->i_spriteindex())->*field) * scale;
}

// Edges are numbered 0 left, 1 top, 2 right, 3 bottom. The number is not checked here, so callers
// must keep to those four.
int32_t Bbox(CInstance* self, int32_t edge) {
    // The box is worked out on demand: it is computed only when the instance has marked it dirty,
    // and before the array is read. Reading i_bbox directly elsewhere would skip this step and
    // could give the edges of an earlier position.
    if (self->m_bboxDirty()) self->Compute_BoundingBox(1);
    return self->i_bbox[edge];
}

}  // namespace builtin_variables_instance_detail

// Rows that read a float field and store the assigned single unchanged.
#define ZV_FIELD_ROW(Name, field)                                                           \
    bool GV_##Name(CInstance* self, uint32_t, RValue* out) {                                \
        return builtin_variables_instance_detail::Real(out, self->field);                   \
    }                                                                                        \
    bool SV_##Name(CInstance* self, uint32_t, RValue* value) {                              \
        self->field = builtin_convert::Single(value);                                        \
        return true;                                                                         \
    }
// Rows that read a float field and hand the single to an instance method.
#define ZV_METHOD_ROW(Name, field, method)                                                  \
    bool GV_##Name(CInstance* self, uint32_t, RValue* out) {                                \
        return builtin_variables_instance_detail::Real(out, self->field);                   \
    }                                                                                        \
    bool SV_##Name(CInstance* self, uint32_t, RValue* value) {                              \
        self->method(builtin_convert::Single(value));                                        \
        return true;                                                                         \
    }
// Read-only rows of one expression of `self`.
#define ZV_READ_ROW(Name, expression)                                                        \
    bool GV_##Name(CInstance* self, uint32_t, RValue* out) {                                \
        (void)self;                                                                          \
        return builtin_variables_instance_detail::Real(out, expression);                    \
    }

// Each field or method row defines a getter GV_ and a setter SV_ with the given name, and a read
// row defines only the getter. Choose the field form when a plain store is enough, and the method
// form when the instance has to react through its own setter, as with speed or image_xscale.
// Fields written with parentheses are accessors that must return a reference, since the field form
// assigns to them. gravity_direction is a field row, so unlike direction it is not reduced: an
// assigned 450 reads back as 450.
ZV_FIELD_ROW(XPrevious, i_xprevious())
ZV_FIELD_ROW(YPrevious, i_yprevious())
ZV_FIELD_ROW(XStart, i_xstart)
ZV_FIELD_ROW(YStart, i_ystart)
ZV_METHOD_ROW(HSpeed, i_hspeed(), SetHspeed)
ZV_METHOD_ROW(VSpeed, i_vspeed(), SetVspeed)
ZV_METHOD_ROW(Speed, i_speed(), SetSpeed)
ZV_METHOD_ROW(Friction, i_friction, SetFriction)
ZV_METHOD_ROW(Gravity, i_gravity, SetGravity)
ZV_FIELD_ROW(GravityDirection, i_gravitydir)
ZV_FIELD_ROW(ImageIndex, i_imageindex())
ZV_METHOD_ROW(ImageXScale, i_imagescalex, SetImageScaleX)
ZV_METHOD_ROW(ImageYScale, i_imagescaley, SetImageScaleY)
ZV_METHOD_ROW(ImageAngle, i_imageangle, SetImageAngle)
ZV_FIELD_ROW(ImageAlpha, i_imagealpha)
ZV_FIELD_ROW(ImageSpeed, i_imagespeed())
ZV_METHOD_ROW(PathPosition, i_pathposition, SetPathPosition)
ZV_METHOD_ROW(PathPositionPrevious, i_pathpositionprevious, SetPathPositionPrevious)
ZV_METHOD_ROW(PathSpeed, i_pathspeed, SetPathSpeed)
ZV_FIELD_ROW(PathScale, i_pathscale)
ZV_FIELD_ROW(PathOrientation, i_pathorientation)
ZV_FIELD_ROW(TimelinePosition, i_timelineposition)
ZV_FIELD_ROW(TimelineSpeed, i_timelinespeed)

ZV_READ_ROW(ObjectIndex, self->i_objindex)
ZV_READ_ROW(Id, self->i_id)
ZV_READ_ROW(BboxLeft, builtin_variables_instance_detail::Bbox(self, 0))
ZV_READ_ROW(BboxTop, builtin_variables_instance_detail::Bbox(self, 1))
ZV_READ_ROW(BboxRight, builtin_variables_instance_detail::Bbox(self, 2))
ZV_READ_ROW(BboxBottom, builtin_variables_instance_detail::Bbox(self, 3))
ZV_READ_ROW(ImageNumber, self->GetImageNumber())
ZV_READ_ROW(SpriteWidth, builtin_variables_instance_detail::SpriteScaled(self, &CSprite::m_width, self->i_imagescalex))
ZV_READ_ROW(SpriteHeight,
            builtin_variables_instance_detail::SpriteScaled(self, &CSprite::m_height, self->i_imagescaley))
ZV_READ_ROW(SpriteXOffset,
            builtin_variables_instance_detail::SpriteScaled(self, &CSprite::m_xOrigin, self->i_imagescalex))
ZV_READ_ROW(SpriteYOffset,
            builtin_variables_instance_detail::SpriteScaled(self, &CSprite::m_yOrigin, self->i_imagescaley))
ZV_READ_ROW(PathIndex, self->i_pathindex)
ZV_READ_ROW(AsyncLoad, g_AsyncLoadMap)
ZV_READ_ROW(EventData, g_EventDataMap)
ZV_READ_ROW(DisplayAA, 0)
ZV_READ_ROW(DeltaTime, static_cast<double>(g_DeltaTime))
ZV_READ_ROW(WebglEnabled, 1)

#undef ZV_FIELD_ROW
#undef ZV_METHOD_ROW
#undef ZV_READ_ROW

// ---- Position and motion ----

bool GV_X(CInstance* self, uint32_t, RValue* out) { return builtin_variables_instance_detail::Real(out, self->i_x()); }

// Moves the instance through SetPosition instead of writing the field. That method takes both
// coordinates, so the current y is passed along unchanged.
bool SV_X(CInstance* self, uint32_t, RValue* value) {
    self->SetPosition(builtin_convert::Single(value), self->i_y());
    return true;
}

bool GV_Y(CInstance* self, uint32_t, RValue* out) { return builtin_variables_instance_detail::Real(out, self->i_y()); }

// Counterpart of the x setter: the current x goes along unchanged. A script that assigns x and
// then y therefore causes two SetPosition calls, the first with the old y.
bool SV_Y(CInstance* self, uint32_t, RValue* value) {
    self->SetPosition(self->i_x(), builtin_convert::Single(value));
    return true;
}

bool GV_Direction(CInstance* self, uint32_t, RValue* out) {
    return builtin_variables_instance_detail::Real(out, self->i_direction());
}

// The reduction is done in double precision and only its result is narrowed. An assigned
// 1000000090 gives 10 this way; rounded to single first it would be 1000000064 and end up as 344.
bool SV_Direction(CInstance* self, uint32_t, RValue* value) {
    self->SetDirection(builtin_variables_instance_detail::ReduceDirection(builtin_convert::Number(value)));
    return true;
}

// ---- Alarms, flags, depth ----

bool GV_Alarm(CInstance* self, uint32_t index, RValue* out) {
    // There are twelve alarms, 0 to 11, and any other index reads alarm 0. The index is unsigned,
    // so a negative one converted to it becomes a large number and takes the same route.
    return builtin_variables_instance_detail::Real(out, self->GetTimer(index > 11 ? 0 : index));
}

bool SV_Alarm(CInstance* self, uint32_t index, RValue* value) {
    // Maps the index exactly as the getter does, so a value written to alarm[12] is read back from
    // alarm[12], although both mean alarm 0. The two expressions must be changed together.
    self->SetTimer(index > 11 ? 0 : index, builtin_convert::Rounded(value));
    return true;
}

bool GV_Solid(CInstance* self, uint32_t, RValue* out) { return builtin_variables_instance_detail::Real(out, self->i_solid ? 1 : 0); }

bool SV_Solid(CInstance* self, uint32_t, RValue* value) {
    // Any rounded value other than 0 sets the flag, negative ones included: -1 stores 1, while 0.3
    // rounds to 0 and clears it. The timeline flags follow a different rule.
    self->i_solid = builtin_variables_instance_detail::RoundedFlag(value);
    return true;
}

bool GV_Visible(CInstance* self, uint32_t, RValue* out) {
    return builtin_variables_instance_detail::Real(out, self->i_visible ? 1 : 0);
}

bool SV_Visible(CInstance* self, uint32_t, RValue* value) {
    self->i_visible = builtin_variables_instance_detail::RoundedFlag(value);
    return true;
}

bool GV_Persistent(CInstance* self, uint32_t, RValue* out) {
    return builtin_variables_instance_detail::Real(out, self->i_persistent ? 1 : 0);
}

bool SV_Persistent(CInstance* self, uint32_t, RValue* value) {
    self->i_persistent = builtin_variables_instance_detail::RoundedFlag(value);
    return true;
}

bool GV_Depth(CInstance* self, uint32_t, RValue* out) { return builtin_variables_instance_detail::Real(out, self->i_depth); }

bool SV_Depth(CInstance* self, uint32_t, RValue* value) {
    // Converted before the comparison, so that the test looks at the value that would be stored. A
    // double such as 0.1 differs from its own single and would never compare equal.
    const float depth = builtin_convert::Single(value);
    // Assigning the depth an instance already has is accepted but does nothing. A script that sets
    // the same depth in every step thus causes no layer change and no new pending entry.
    if (depth == self->i_depth) return true;
    self->i_depth = depth;
    // The call receives the room and the instance but no depth, so the new value must already be
    // in i_depth at this point.
    CLayerManager::ChangeInstanceDepth(g_RunRoom, self);
    PendingDepthChanges.Add(self);
    return true;
}

// ---- Sprite, image, mask ----

bool GV_SpriteIndex(CInstance* self, uint32_t, RValue* out) {
    return builtin_variables_instance_detail::Real(out, self->i_spriteindex());
}

// Uses RValue_ToInt32 on the script value directly, whereas mask_index goes through
// builtin_convert::Rounded. The two setters therefore need not treat fractions alike, and one
// conversion should not be swapped for the other unnoticed.
bool SV_SpriteIndex(CInstance* self, uint32_t, RValue* value) {
    self->SetSpriteIndex(RValue_ToInt32(value));
    return true;
}

bool GV_ImageSingle(CInstance* self, uint32_t, RValue* out) {
    // Has no field of its own and is derived from image_speed and image_index. While the speed is
    // anything but 0 the answer is -1; once it is 0 the answer is the current frame.
    return builtin_variables_instance_detail::Real(out, self->i_imagespeed() != 0.0f ? -1.0 : self->i_imageindex());
}

bool SV_ImageSingle(CInstance* self, uint32_t, RValue* value) {
    const float v = builtin_convert::Single(value);
    // Zero or more freezes the animation on that frame: 2.5 stores 2.5 as the image index,
    // fraction included, and sets the speed to 0, so the getter then answers 2.5.
    if (v >= 0.0f) {
        self->i_imageindex() = v;
        self->i_imagespeed() = 0.0f;
    } else {
        // A negative value restarts the animation from the frame it is on, as the index is left
        // alone. The speed becomes 1 whatever it was before, so an earlier image_speed of 0.5 is
        // not restored. NaN fails the comparison above and also ends up here.
        self->i_imagespeed() = 1.0f;
    }
    return true;
}

bool GV_ImageBlend(CInstance* self, uint32_t, RValue* out) {
    return builtin_variables_instance_detail::Real(out, self->i_imageblend);
}

bool SV_ImageBlend(CInstance* self, uint32_t, RValue* value) {
    // The number passes through a signed 32-bit integer and is then reinterpreted as unsigned,
    // which keeps all 32 bits: -1 becomes 4294967295.
    self->i_imageblend = static_cast<uint32_t>(Real_ToInt32Wrap(builtin_convert::Number(value)));
    return true;
}

bool GV_MaskIndex(CInstance* self, uint32_t, RValue* out) {
    return builtin_variables_instance_detail::Real(out, self->i_maskindex);
}

bool SV_MaskIndex(CInstance* self, uint32_t, RValue* value) {
    self->SetMaskIndex(builtin_convert::Rounded(value));
    return true;
}

// ---- Paths and timelines ----

bool GV_PathEndAction(CInstance* self, uint32_t, RValue* out) {
    return builtin_variables_instance_detail::Real(out, self->i_pathend);
}

bool SV_PathEndAction(CInstance* self, uint32_t, RValue* value) {
    self->i_pathend = builtin_convert::Rounded(value);
    return true;
}

bool GV_TimelineIndex(CInstance* self, uint32_t, RValue* out) {
    return builtin_variables_instance_detail::Real(out, self->i_timelineindex);
}

bool SV_TimelineIndex(CInstance* self, uint32_t, RValue* value) {
    // Stores the index only. Position, speed and the running flag keep their values, so a script
    // sets those through their own variables.
    self->i_timelineindex = builtin_convert::Rounded(value);
    return true;
}

bool GV_TimelineRunning(CInstance* self, uint32_t, RValue* out) {
    return builtin_variables_instance_detail::Real(out, self->Hot().i_timelinerunning ? 1 : 0);
}

bool SV_TimelineRunning(CInstance* self, uint32_t, RValue* value) {
    // Only values whose nearest integer is above 0 switch the timeline on, so -1 stores 0 here but
    // 1 in solid, visible and persistent. The flag lives in the part reached through Hot(), unlike
    // i_timelineloop, which sits in the instance itself.
    self->Hot().i_timelinerunning = builtin_variables_instance_detail::TimelineFlag(value);
    return true;
}

bool GV_TimelineLoop(CInstance* self, uint32_t, RValue* out) {
    return builtin_variables_instance_detail::Real(out, self->i_timelineloop ? 1 : 0);
}

bool SV_TimelineLoop(CInstance* self, uint32_t, RValue* value) {
    self->i_timelineloop = builtin_variables_instance_detail::TimelineFlag(value);
    return true;
}

// ---- Layer ----

bool GV_Layer(CInstance* self, uint32_t, RValue* out) {
    int32_t id = -1;
    // m_layerId alone does not prove membership, because the setter below stores the id even when
    // no such layer is found. Without this flag set the answer stays -1.
    if (self->m_onLayer) {
        CLayer* layer = CLayerManager::GetLayerFromID(g_RunRoom, self->m_layerId);
        // A layer marked dynamic is reported as -1, just like no layer at all, so scripts do not
        // get the id of such a layer from this variable.
        if (layer != nullptr && !layer->m_dynamic) id = layer->m_id;
    }
    return builtin_variables_instance_detail::Real(out, id);
}

bool SV_Layer(CInstance* self, uint32_t, RValue* value) {
    // Removal comes first, while m_layerId still names the layer the instance is leaving. The call
    // gets only the room and the instance, so overwriting the id beforehand would take that
    // information away.
    CLayerManager::RemoveInstance(g_RunRoom, self);
    self->m_layerId = Real_ToInt32(builtin_convert::Number(value));
    CLayer* layer = CLayerManager::GetLayerFromID(g_RunRoom, self->m_layerId);
    // With an unknown id the instance has already left its old layer and is added to no other; the
    // getter then answers -1, because the same lookup fails there. Assigning the current layer is
    // no shortcut either: the instance is removed and added again.
    if (layer != nullptr) CLayerManager::AddInstanceToLayer(g_RunRoom, layer, self);
    return true;
}

// Ties each script name to the functions above. A null setter marks a variable for which this file
// provides no way to write. The closing flag is passed separately and cannot be derived from the
// setter, as async_load and event_data have none but still pass true.
void Variable_RegisterInstanceBuiltins() {
    BuiltInVariable_Add("x", GV_X, SV_X, true);
    BuiltInVariable_Add("y", GV_Y, SV_Y, true);
    BuiltInVariable_Add("xprevious", GV_XPrevious, SV_XPrevious, true);
    BuiltInVariable_Add("yprevious", GV_YPrevious, SV_YPrevious, true);
    BuiltInVariable_Add("xstart", GV_XStart, SV_XStart, true);
    BuiltInVariable_Add("ystart", GV_YStart, SV_YStart, true);
    BuiltInVariable_Add("hspeed", GV_HSpeed, SV_HSpeed, true);
    BuiltInVariable_Add("vspeed", GV_VSpeed, SV_VSpeed, true);
    BuiltInVariable_Add("direction", GV_Direction, SV_Direction, true);
    BuiltInVariable_Add("speed", GV_Speed, SV_Speed, true);
    BuiltInVariable_Add("friction", GV_Friction, SV_Friction, true);
    BuiltInVariable_Add("gravity", GV_Gravity, SV_Gravity, true);
    BuiltInVariable_Add("gravity_direction", GV_GravityDirection, SV_GravityDirection, true);
    BuiltInVariable_Add("object_index", GV_ObjectIndex, nullptr, false);
    BuiltInVariable_Add("id", GV_Id, nullptr, false);
    // The only variable in this file whose getter and setter use the index argument; the others
    // leave it unnamed and ignore it.
    BuiltInVariable_Add("alarm", GV_Alarm, SV_Alarm, true);
    BuiltInVariable_Add("solid", GV_Solid, SV_Solid, true);
    BuiltInVariable_Add("visible", GV_Visible, SV_Visible, true);
    BuiltInVariable_Add("persistent", GV_Persistent, SV_Persistent, true);
    BuiltInVariable_Add("depth", GV_Depth, SV_Depth, true);
    // The rows run left, right, top, bottom, while the box array is ordered left, top, right,
    // bottom. The getters carry the right edge number, so the row order does not matter for the
    // result.
    BuiltInVariable_Add("bbox_left", GV_BboxLeft, nullptr, false);
    BuiltInVariable_Add("bbox_right", GV_BboxRight, nullptr, false);
    BuiltInVariable_Add("bbox_top", GV_BboxTop, nullptr, false);
    BuiltInVariable_Add("bbox_bottom", GV_BboxBottom, nullptr, false);
    BuiltInVariable_Add("sprite_index", GV_SpriteIndex, SV_SpriteIndex, true);
    BuiltInVariable_Add("image_index", GV_ImageIndex, SV_ImageIndex, true);
    BuiltInVariable_Add("image_single", GV_ImageSingle, SV_ImageSingle, true);
    BuiltInVariable_Add("image_number", GV_ImageNumber, nullptr, false);
    BuiltInVariable_Add("sprite_width", GV_SpriteWidth, nullptr, false);
    BuiltInVariable_Add("sprite_height", GV_SpriteHeight, nullptr, false);
    BuiltInVariable_Add("sprite_xoffset", GV_SpriteXOffset, nullptr, false);
    BuiltInVariable_Add("sprite_yoffset", GV_SpriteYOffset, nullptr, false);
    BuiltInVariable_Add("image_xscale", GV_ImageXScale, SV_ImageXScale, true);
    BuiltInVariable_Add("image_yscale", GV_ImageYScale, SV_ImageYScale, true);
    BuiltInVariable_Add("image_angle", GV_ImageAngle, SV_ImageAngle, true);
    BuiltInVariable_Add("image_alpha", GV_ImageAlpha, SV_ImageAlpha, true);
    BuiltInVariable_Add("image_blend", GV_ImageBlend, SV_ImageBlend, true);
    BuiltInVariable_Add("image_speed", GV_ImageSpeed, SV_ImageSpeed, true);
    BuiltInVariable_Add("mask_index", GV_MaskIndex, SV_MaskIndex, true);
    BuiltInVariable_Add("path_index", GV_PathIndex, nullptr, false);
    BuiltInVariable_Add("path_position", GV_PathPosition, SV_PathPosition, true);
    BuiltInVariable_Add("path_positionprevious", GV_PathPositionPrevious, SV_PathPositionPrevious, true);
    BuiltInVariable_Add("path_speed", GV_PathSpeed, SV_PathSpeed, true);
    BuiltInVariable_Add("path_scale", GV_PathScale, SV_PathScale, true);
    BuiltInVariable_Add("path_orientation", GV_PathOrientation, SV_PathOrientation, true);
    BuiltInVariable_Add("path_endaction", GV_PathEndAction, SV_PathEndAction, true);
    BuiltInVariable_Add("timeline_index", GV_TimelineIndex, SV_TimelineIndex, true);
    BuiltInVariable_Add("timeline_position", GV_TimelinePosition, SV_TimelinePosition, true);
    BuiltInVariable_Add("timeline_speed", GV_TimelineSpeed, SV_TimelineSpeed, true);
    BuiltInVariable_Add("timeline_running", GV_TimelineRunning, SV_TimelineRunning, true);
    BuiltInVariable_Add("timeline_loop", GV_TimelineLoop, SV_TimelineLoop, true);
    BuiltInVariable_Add("async_load", GV_AsyncLoad, nullptr, true);
    BuiltInVariable_Add("event_data", GV_EventData, nullptr, true);
    // The physics variables are added at this point, between event_data and display_aa. Moving the
    // call changes the order in which the names are registered.
    InstanceBuiltins_RegisterPhysicsRows();
    // Answers a constant 0 whatever the instance, as webgl_enabled below answers a constant 1.
    BuiltInVariable_Add("display_aa", GV_DisplayAA, nullptr, false);
    BuiltInVariable_Add("delta_time", GV_DeltaTime, nullptr, false);
    BuiltInVariable_Add("webgl_enabled", GV_WebglEnabled, nullptr, false);
    BuiltInVariable_Add("layer", GV_Layer, SV_Layer, true);
}
