// Walking an instance towards a goal while avoiding obstacles, one step per
// call (straight, or by the potential method that fans out around the
// straight direction), and planners that simulate such walks to record the
// route into a path. Obstacles: target -3 means all instances (checkAll) or
// solid ones; any other target is an object index or an instance id.
#pragma once
#include <cstdint>

class CPath;
struct CInstance;

// The settings of the potential step, one set for the whole run.
struct PotentialSettings {
    float maxTurn = 30.0f;    // degrees a step may turn; also the turn on the spot
    float turnStep = 10.0f;   // degrees between the directions tried
    float lookAhead = 3.0f;   // the look-ahead position lies this many steps ahead
    bool turnOnSpot = true;   // with no direction free, turn by maxTurn
};

extern PotentialSettings g_PotentialSettings;

// Direction in degrees from the first point to the second (0 along +x, 90 up).
float Motion_PointDirection(float x1, float y1, float x2, float y2);
// Unsigned difference of two directions, 0..180.
float Motion_AngleDifference(float a, float b);
// Stores the settings, each number raised to at least 1.
void Motion_PotentialSettings(bool turnOnSpot, float maxTurn, float turnStep, float lookAhead);

// One straight step; true when this step's destination is the goal (also
// when that destination was not clear and the instance stayed).
bool Motion_LinearStep(CInstance* self, int32_t target, bool checkAll, float xgoal, float ygoal, float stepSize);
// One candidate direction of the potential step; true when taken.
bool Motion_TryDirection(CInstance* self, int32_t target, bool checkAll, float direction, float stepSize);
// One potential step; true when the goal lies within one step.
bool Motion_PotentialStep(CInstance* self, int32_t target, bool checkAll, float xgoal, float ygoal, float stepSize);
// Record repeated steps into the path; the instance ends where it began.
// True when the goal was reached.
bool Motion_LinearPath(CInstance* self, CPath* path, int32_t target, bool checkAll, float xgoal, float ygoal,
                       float stepSize);
bool Motion_PotentialPath(CInstance* self, CPath* path, int32_t target, bool checkAll, float xgoal, float ygoal,
                          float stepSize, float maxFactor);
