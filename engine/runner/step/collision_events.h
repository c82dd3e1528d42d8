// The collision-event phase: the overlapping pairs of instances whose object
// kinds have a collision event for each other run those events on both
// instances; a pair with a solid member is put back to where it was at the
// start of the step. Candidates come from the object kinds' collision pair
// list, or, with the collision tree option on, from the collision tree
// searched around the instances on the moved list.
#pragma once
#include <cstdint>

struct CInstance;

void Collision_ProcessEvents();
// Tree mode: the search callback (appends the candidate pair) and the
// handling of one candidate. The callback always answers true.
bool Collision_PairCallback(CInstance* found, void* query);
void Collision_HandlePair(CInstance* query, CInstance* found);

// Handles a colliding pair (both modes): solid pairs go back, both events
// run, solid pairs move again and go back once more if they still overlap.
void Collision_HandleColliding(CInstance* a, CInstance* b);

// Current collision pass number of tree mode (advanced once per phase).
extern int32_t g_CollisionPassNumber;
// Frees the candidate buffer (shutdown).
void Collision_FreeCandidates();
