// Asking whether an instance would collide elsewhere, and moving it by such
// tests: to contact, out of contact, bouncing, snapping, wrapping around the
// room, to a random free place, towards a point. The free tests move the
// instance for the test and put it back before answering. Commands that need
// the room's size take it as arguments.
#pragma once
#include <cstdint>

struct CInstance;

// No live solid instance (PlaceFree) / no live instance at all (PlaceEmpty)
// overlaps self standing at (x, y).
bool Command_PlaceFree(CInstance* self, float x, float y);
bool Command_PlaceEmpty(CInstance* self, float x, float y);
// PlaceEmpty when all is set, else PlaceFree.
bool Command_PlaceTest(CInstance* self, bool all, float x, float y);
// Self standing at (x, y) meets an instance of the target.
bool Command_PlaceMeeting(CInstance* self, int32_t target, float x, float y);
// The position lies on the snap grid (a snap of 0 or less is not checked).
bool Command_PlaceSnapped(CInstance* self, double hsnap, double vsnap);

// Steps of one pixel in a direction while the next place is free (at most
// maxdist steps rounded, 1000 when maxdist is 0 or less).
void Command_MoveContact(CInstance* self, bool all, float direction, float maxdist);
// Steps while the place is not free; answers the last free test.
bool Command_MoveOutside(CInstance* self, bool all, float direction, float maxdist);
void Command_MoveBounce(CInstance* self, bool precise, bool all);
void Command_MoveSnap(CInstance* self, float hsnap, float vsnap);
void Command_MoveTowardsPoint(CInstance* self, float x, float y, float speed);
// move_wrap: through the room's edges grown by a margin.
void Command_MoveWrap(CInstance* self, bool horizontal, bool vertical, float margin, int32_t roomWidth,
                      int32_t roomHeight);
// The wrap action: by the scaled sprite size, in the direction of motion.
void Command_WrapBySprite(CInstance* self, bool horizontal, bool vertical, int32_t roomWidth, int32_t roomHeight);
// A random free place keeping the bounding box inside the room, snapped when a
// snap is 1 or more; after `tries` blocked places the instance stays. An
// empty range takes its minimum.
void Command_MoveRandom(CInstance* self, int32_t hsnap, int32_t vsnap, int32_t roomWidth, int32_t roomHeight,
                        int32_t tries);

// Compiled-code forms.
bool Game_PlaceFree(CInstance* self, float x, float y);
void Game_MoveSnap(CInstance* self, float hsnap, float vsnap);
void Game_MotionSet(CInstance* self, float direction, float speed);
