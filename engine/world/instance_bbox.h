// An instance's collision shape: the axis-aligned bounding box (i_bbox) from
// its collision sprite, scale, angle and position; the rotated sprite box;
// the sprite, mask and skeleton state; the change of object kind and the
// re-insertion into the room's depth-ordered list.
#pragma once
#include <cstdint>

struct CInstance;
struct CSprite;
struct CSkeletonInstance;

// Box coordinates are truncated toward zero when the collision tree is on
// and compatibility rounding is off, else rounded to nearest (half to even).
bool Instance_BoxTruncates();
int32_t Instance_BoxRound(float v);

// After an exact box, records the positions for which the box is known to
// stay inside the instance's tree entry with its present shape (none when
// the entry does not hold the box): Collision_UpdateDirtyInstances then
// leaves the box of a move within them stale.
void CInstance_RecordBoxHold(CInstance* self);

// The sprite whose shape the instance collides with: the mask sprite when
// i_maskindex is 0 or more, else the drawn sprite; null when none exists.
CSprite* CInstance_GetCollisionSprite(const CInstance* self);

// The four corners of the rotated sprite box, (x, y) pairs in the order
// (xa, ya), (xb, ya), (xb, yb), (xa, yb), each rounded to a whole number.
void CInstance_GetOrientedBox(const CInstance* self, double corners[8]);

// The skeleton state, made on first use for a skeleton sprite (null when the
// sprite is no skeleton sprite or no skeleton runtime is installed).
CSkeletonInstance* CInstance_GetSkeletonInstance(CInstance* self);
// Takes the posed skeleton's box into i_bbox (the instance being the
// skeleton runtime's current instance meanwhile); on success clears
// i_bboxdirty, sets i_precise and answers true.
bool CInstance_TakeSkeletonBox(CInstance* self);

// instance_change: the new kind's mask, depth (old-format data), flags and
// sprite; the instance waits on the pending lists for its relink.
void CInstance_ChangeObject(CInstance* self, int32_t objectIndex);
// Moves the instance into its new kind's list (after a change of kind) and
// re-inserts it into the room's active list by depth.
void CInstance_RelinkByDepth(CInstance* self);
// Takes an instance whose change of kind is still pending out of its previous
// kind's list (the instance is going away before its relink).
void CInstance_ForgetPreviousObject(CInstance* self);

// The instance the skeleton runtime works for during a skeleton call is
// g_pDrawingInstance (assets/skeleton_sprites.h).
