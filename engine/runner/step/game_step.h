// One game step: the event phases of the current room in their fixed order,
// the pending list changes applied after each phase, the draw and the
// background scroll; also the per-step image animation.
#pragma once
#include <cstdint>

struct CInstance;

void GameStep();
// Applies the pending activation, object-change and depth-change lists.
void Run_ApplyPendingChanges();
// Re-inserts the instances whose depth changed into the active list.
void Run_ResortDepthChanges();
// Advances the instance's image index; Animation End when it wraps.
void Run_AdvanceImage(CInstance* instance);
// Removes a destroyed instance from the three pending lists.
void Run_ForgetInstance(CInstance* instance);
void Run_WindowResized();

// Completed game steps (reset at game start).
extern int32_t g_GameStepCount;
// Microseconds at the start of the previous step (the step clock).
extern int64_t g_StepClockStart;
// Restarts the step clock (main loop start).
void GameStep_StartClock();
