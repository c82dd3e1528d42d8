// Counting, finding and measuring instances: instance_number, instance_find,
// instance_exists, instance_position, instance_nearest and _furthest,
// instance_place, distance_to_point and distance_to_object. Targets are as
// for the collision queries; where the instance iterator walks, self (-1) and
// other (-2) work as well.
#pragma once
#include <cstdint>

#include "world/collision_queries.h"

struct CInstance;

// Live instances of a target: -3 the active list, an object its list with
// descendants plus the pending object changes into exactly that object, an
// id 1 or 0.
int32_t Command_InstanceNumber(int32_t target);
// The instances whose shape holds the point (precise), first or all.
CInstance* Command_InstancePosition(int32_t target, InstanceFoundList* list, float x, float y);
bool Command_PositionMeeting(int32_t target, float x, float y);
// The live instance whose position is nearest to / furthest from (x, y); the
// first of equals wins; an id target answers null.
CInstance* Command_InstanceNearest(int32_t target, float x, float y);
CInstance* Command_InstanceFurthest(int32_t target, float x, float y);
// The instances that self would meet standing at (x, y), first or all.
CInstance* Command_InstancePlace(CInstance* self, int32_t target, InstanceFoundList* list, float x, float y);
// The n-th live instance (from 0) of a designator, or null.
CInstance* Command_InstanceFind(CInstance* self, CInstance* other, int32_t target, int32_t n);
// Distance from self's bounding box to a point, and to the nearest live
// instance of a designator (1000000 when there is none).
double Command_DistanceToPoint(CInstance* self, double x, double y);
float Command_DistanceToObject(CInstance* self, CInstance* other, int32_t target);

// Compiled-code forms.
bool Game_InstanceExists(CInstance* self, CInstance* other, int32_t target);
int32_t Game_InstanceNumber(CInstance* self, CInstance* other, int32_t target);
// position_meeting: self (-1) and other (-2) name their ids; the tree path
// takes the point truncated to integers.
bool Game_PositionMeeting(CInstance* self, CInstance* other, int32_t target, float x, float y);
