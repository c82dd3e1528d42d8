// The numbering of event kinds and sub-kinds, and the readable names of
// events and keys that error reports print.
#pragma once
#include <cstdint>

// Event kinds; an object kind's event table has one list per kind 0 .. 14.
enum EventKind : int32_t {
    EVENT_CREATE = 0,
    EVENT_DESTROY = 1,
    EVENT_ALARM = 2,
    EVENT_STEP = 3,
    EVENT_COLLISION = 4,
    EVENT_KEYBOARD = 5,
    EVENT_MOUSE = 6,
    EVENT_OTHER = 7,
    EVENT_DRAW = 8,
    EVENT_KEYPRESS = 9,
    EVENT_KEYRELEASE = 10,
    EVENT_TRIGGER = 11,
    EVENT_CLEANUP = 12,
    EVENT_GESTURE = 13,
    EVENT_PRECREATE = 14,
    EVENT_KIND_COUNT = 15,
};

// Sub-kinds used by the runner itself.
constexpr int32_t EVENT_STEP_NORMAL = 0, EVENT_STEP_BEGIN = 1, EVENT_STEP_END = 2;
constexpr int32_t EVENT_OTHER_NO_MORE_LIVES = 6;
constexpr int32_t EVENT_OTHER_NO_MORE_HEALTH = 9;
constexpr int32_t EVENT_OTHER_USER0 = 10;  // user event n is sub-kind 10 + n
constexpr int32_t EVENT_OTHER_ASYNC_FIRST = 60;
// Nested performances allowed through PerformEvent / PerformEventAsync.
constexpr int32_t PERFORM_EVENT_MAX_DEPTH = 32;

// Names. The result is a constant text or a shared buffer that the next call
// of the same family overwrites.
const char* Event_GetKeyName(int32_t key);
const char* Event_GetStepName(int32_t sub);
const char* Event_GetMouseName(int32_t sub);
const char* Event_GetOtherName(int32_t sub);
const char* Event_GetAsyncName(int32_t sub);
const char* Event_GetLongName(int32_t kind, int32_t sub);
const char* Event_GetShortName(int32_t kind, int32_t sub);
