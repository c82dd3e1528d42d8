// The gesture recogniser: pointer devices become touches, and taps, double
// taps, drags, flicks, pinches and rotations become gesture events (kind 13;
// the global form is the sub-kind + 64), each carrying a map for event_data.
// It runs once per step from the mouse phase on the latched input.
//
// Rooms, views and instances sit above the platform, so the recogniser asks
// them through g_GestureHooks: the defaults treat the window as the room and
// the GUI, find no view and no target, and dispatch nothing.
#pragma once
#include <cstdint>
#include <vector>


#include "script/vm/event_kinds.h"

// EVENT_GESTURE (13) is the event kind.
constexpr int32_t kGestureGlobalOffset = 64;

// Sub-kinds.
enum GestureEvent : int32_t {
    GESTURE_TAP = 0,
    GESTURE_DOUBLE_TAP = 1,
    GESTURE_DRAG_START = 2,
    GESTURE_DRAGGING = 3,
    GESTURE_DRAG_END = 4,
    GESTURE_FLICK = 5,
    GESTURE_PINCH_START = 6,
    GESTURE_PINCH_IN = 7,
    GESTURE_PINCH_OUT = 8,
    GESTURE_PINCH_END = 9,
    GESTURE_ROTATE_START = 10,
    GESTURE_ROTATING = 11,
    GESTURE_ROTATE_END = 12,
};

struct GestureSettings {
    int64_t dragTime = 160000;  // microseconds
    float dragDistance = 0.1f;  // inches
    float flickSpeed = 2.0f;    // inches per second
    int64_t doubleTapTime = 100000;
    float doubleTapDistance = 0.1f;
    float pinchDistance = 0.1f;
    float pinchAngleTowards = 45.0f;  // degrees
    float pinchAngleAway = 45.0f;
    float oppositeMotionAngle = 45.0f;  // fixed
    int64_t rotateTime = 160000;
    float rotateAngle = 5.0f;  // degrees
    bool tapCount = true;
};
extern GestureSettings g_GestureSettings;

// One posted gesture event: its map and the instances it goes to.
struct GestureEventRecord {
    int32_t sub = 0;
    int32_t map = -1;
    std::vector<int32_t> targets;
};

struct GestureHooks {
    // Screen resolution in dots per inch (96 when the platform reports none).
    float (*dpiX)();
    float (*dpiY)();
    // The topmost view under a window point, or -1.
    int32_t (*viewAt)(float x, float y);
    // Window point to room through a view (-1: the topmost view under it).
    void (*windowToRoom)(int32_t view, float x, float y, float* roomX, float* roomY);
    void (*windowToGui)(float x, float y, float* guiX, float* guiY);
    // Instances at a window point with a handler for (13, sub): appended to
    // targets when not yet present.
    void (*collectTargets)(int32_t sub, float x, float y, std::vector<int32_t>* targets);
    // Performs the event on its targets and the global event on everyone,
    // with event_data set to the record's map.
    void (*dispatch)(const GestureEventRecord& record);
};
extern GestureHooks g_GestureHooks;
void Gesture_ResetHooks();

// The per-step work at time now (microseconds of the runner's clock): event
// maps of the previous step destroyed, touches tracked, gestures advanced,
// events dispatched, new presses, pinches and rotations detected.
void Gesture_ProcessAt(int64_t now);
// The same at the runner's clock; nothing unless enabled (the game data's
// version-2 flag) and the window is visible.
void Gesture_Process(bool enabled);
// Destroys every touch, gesture and pending event record.
void Gesture_FreeAll();

// Registers the 22 gesture setting built-ins.
void Function_Gesture_Init();
