// Instance motion: the rule that keeps speed/direction and the two speed
// components in step, friction and gravity, and the motion one instance
// makes in the motion phase of a step. The plain setters (position, speeds,
// direction, image transform, alarms, path position) are CInstance methods.
#pragma once
#include <cstdint>

struct CInstance;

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

// Start of a step: the position and path position become the previous ones.
void CInstance_RecordPrevious(CInstance* self);
// The motion-phase work for one instance: friction and gravity, one path
// step (with the end-of-path event, other event 8, when the instance existed
// before the phase, i.e. its creation stamp is not above phaseStamp), then
// the move by the speed components.
void CInstance_MotionStep(CInstance* self, uint64_t phaseStamp);

// Event numbers raised here.
constexpr int32_t MOTION_EVENT_OTHER = 7;
constexpr int32_t MOTION_EVENT_PATH_END = 8;
