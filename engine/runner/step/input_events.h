// The keyboard and mouse phases of the game step: the latched input turned
// into keyboard (5), key-press (9), key-release (10) and mouse (6) events.
// Keys come in ascending code order, each key's keyboard, press and release
// together, then the "any key" / "no key" events. Mouse events are either
// instance events (only instances under the pointer) or global ones.
#pragma once
#include <cstdint>

// All keyboard, key-press and key-release events of the step.
void Event_HandleKeyboard();
// All mouse events of the step (nothing while the window is hidden).
void Event_HandleMouse();
// (kind, sub) on every eligible instance of the objects listed for it.
void Event_PerformForAll(int32_t kind, int32_t sub);
// Mouse sub-kind on the eligible instances that cover the pointer's room position.
void Event_PerformUnderPointer(int32_t sub);
// Evaluates the mouse-over state and performs mouse enter (10) and leave (11).
void Event_MouseEnterLeave();
