// Instance motion: the rule that keeps speed/direction and the two speed
// components in step, friction and gravity, and the motion one instance
// makes in the motion phase of a step. The plain setters (position, speeds,
// direction, image transform, alarms, path position) are CInstance methods.
#pragma once
#include <bit>
#include <cstdint>

#include "gamedata/options_chunk.h"
#include "world/collision_tree.h"
#include "world/instance.h"
#include "world/kind_boxes.h"

// The degree factor and its inverse, as single-precision constants.
constexpr float MOTION_DEG_TO_RAD = 0.017453292f;
constexpr float MOTION_RAD_TO_DEG = 57.295776f;

// The nearest whole number (half to even) when v lies within 0.0001 of it,
// else v.
float Motion_Snap(float v);
// A direction wrapped into [0, 360). Values that are not finite, or so large
// that adding 360 no longer changes them, come back as their remainder by 360
// without looping.
float Motion_WrapDirection(float degrees);

// Speed and direction from the two components (snapped), then the box marked.
void CInstance_Compute_SpeedDirection(CInstance* self);
// The two components from speed and direction, snapped (no marking).
void CInstance_SpeedToComponents(CInstance* self);
// Adds a velocity of speed s in direction d (degrees) to the components.
void CInstance_AddMotion(CInstance* self, float direction, float speed);
// One step of friction, then gravity.
void CInstance_ApplyFrictionAndGravity(CInstance* self);

// The box marked stale, the kind's kept boxes touched and the collision
// tree told, whatever kinds it keeps.
inline void CInstance_MarkBoxStale(CInstance* self) {
    self->m_bboxDirty() = 1;
    KindBoxes_Touch(self);
    Collision_MarkInstanceDirty(self);
}

// The box marked stale after a move; with the collision tree on, an
// instance of a kind the tree keeps also goes on its work lists.
// `hot` is the instance's hot part, which a walk has at hand.
inline void CInstance_MarkMoved(CInstance* self, InstanceHot& hot) {
    hot.m_bboxDirty = 1;
    CObject* kind = hot.m_pObject;
    KindBoxes_TouchKind(kind);
    if (g_Options.collisionTree && (kind == nullptr || kind->m_treeSkip == 0)) Collision_MarkInstanceDirty(self);
}
inline void CInstance_MarkMoved(CInstance* self) { CInstance_MarkMoved(self, self->Hot()); }

// What CInstance::SetPosition does, inline for the step's walks. The
// skeleton (on the instance's second line) is read only for a position that
// did not change, of an instance that may have one.
inline void CInstance_MoveTo(CInstance* self, InstanceHot& hot, float x, float y) {
    if (x == hot.i_x && y == hot.i_y && (!hot.m_stepExtras || self->m_pSkeleton == nullptr)) return;
    hot.i_x = x;
    hot.i_y = y;
    CInstance_MarkMoved(self, hot);
}
inline void CInstance_MoveTo(CInstance* self, float x, float y) { CInstance_MoveTo(self, self->Hot(), x, y); }

// Start of a step: the position and path position become the previous ones.
// With m_stepExtras clear the two path positions are the same already; else
// the flag is worked out afresh once they are.
inline void CInstance_RecordPrevious(CInstance* self, InstanceHot& hot) {
    hot.i_xprevious = hot.i_x;
    hot.i_yprevious = hot.i_y;
    if (!hot.m_stepExtras) return;
    // On the instance's second line, which a step mostly leaves clean: the
    // same bits are not written again.
    if (std::bit_cast<uint32_t>(self->i_pathpositionprevious) != std::bit_cast<uint32_t>(self->i_pathposition))
        self->i_pathpositionprevious = self->i_pathposition;
    self->RefreshStepExtras();
}
inline void CInstance_RecordPrevious(CInstance* self) { CInstance_RecordPrevious(self, self->Hot()); }

// Friction and gravity, then one path step (the first two parts of the
// motion step below).
void CInstance_MotionForces(CInstance* self, uint64_t phaseStamp);

// The motion-phase work for one instance: friction and gravity, one path
// step (with the end-of-path event, other event 8, when the instance existed
// before the phase, i.e. its creation stamp is not above phaseStamp), then
// the move by the speed components. Inline: most instances have neither
// friction nor gravity nor a path, and only move.
inline void CInstance_MotionStep(CInstance* self, InstanceHot& hot, uint64_t phaseStamp) {
    if (hot.m_stepExtras && (self->i_friction != 0.0f || self->i_gravity != 0.0f || self->i_pathindex >= 0))
        CInstance_MotionForces(self, phaseStamp);
    CInstance_MoveTo(self, hot, hot.i_x + hot.i_hspeed, hot.i_y + hot.i_vspeed);
}
inline void CInstance_MotionStep(CInstance* self, uint64_t phaseStamp) {
    CInstance_MotionStep(self, self->Hot(), phaseStamp);
}

// Event numbers raised here.
constexpr int32_t MOTION_EVENT_OTHER = 7;
constexpr int32_t MOTION_EVENT_PATH_END = 8;
