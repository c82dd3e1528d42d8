// Gesture events on instances: the recogniser's target collection and event
// dispatch, filled into g_GestureHooks.
#pragma once

// Fills the target and dispatch hooks of the gesture recogniser.
void GestureEvents_InstallHooks();
