// The keyboard and mouse event phases.
#include "runner/step/input_events.h"

#include <cstring>

#include "base/profiler.h"
#include "gamedata/general_info.h"
#include "graphics/graphics_state.h"
#include "platform/gestures.h"
#include "platform/input_state.h"
#include "platform/window_options.h"
#include "runner/step/step_events.h"
#include "world/instance_collision.h"

namespace input_events_detail {

constexpr int32_t kFirstKeyWithEvents = 8;
constexpr int32_t kNoKey = 0, kAnyKey = 1;

// Mouse sub-kinds.
constexpr int32_t kMouseNoButton = 3;
constexpr int32_t kMousePressedFirst = 4;   // 4..6 under the pointer
constexpr int32_t kMouseReleasedFirst = 7;  // 7..9 under the pointer
constexpr int32_t kMouseEnter = 10, kMouseLeave = 11;
constexpr int32_t kGlobalPressed = 12, kGlobalReleased = 13;
constexpr int32_t kGlobalHeldFirst = 50, kGlobalPressedFirst = 53, kGlobalReleasedFirst = 56;
constexpr int32_t kWheelUp = 60, kWheelDown = 61;

// The pointer's room position for this mouse phase.
int32_t g_PointerX = 0, g_PointerY = 0;

bool CoversPointer(CInstance* instance) {
    return CInstance_Collision_Point(instance, true, static_cast<float>(g_PointerX), static_cast<float>(g_PointerY));
}

bool Held(int32_t b) { return IO_ButtonDown(b, 0) || IO_ButtonPressed(b, 0); }

void HeldEvents() {
    bool any = false;
    for (int32_t b = 1; b <= 3; ++b) {
        if (!Held(b)) continue;
        any = true;
        Event_PerformUnderPointer(b - 1);
        Event_PerformForAll(EVENT_MOUSE, kGlobalHeldFirst + b - 1);
    }
    if (!any) Event_PerformUnderPointer(kMouseNoButton);
}

void MouseEvents() {
    // Gesture recognition runs first in this phase (newer game data only).
    Gesture_Process(g_GeneralInfo.newFormat);
    g_PointerX = GR_ViewsMouseGetX(0);
    g_PointerY = GR_ViewsMouseGetY(0);
    const bool newOrder = g_GeneralInfo.newFormat;
    if (!newOrder) HeldEvents();
    for (int32_t b = 1; b <= 3; ++b) {
        if (!IO_ButtonPressed(b, 0)) continue;
        Event_PerformUnderPointer(kMousePressedFirst + b - 1);
        Event_PerformForAll(EVENT_MOUSE, kGlobalPressed);
        Event_PerformForAll(EVENT_MOUSE, kGlobalPressedFirst + b - 1);
    }
    if (newOrder) HeldEvents();
    for (int32_t b = 1; b <= 3; ++b) {
        if (!IO_ButtonReleased(b, 0)) continue;
        Event_PerformUnderPointer(kMouseReleasedFirst + b - 1);
        Event_PerformForAll(EVENT_MOUSE, kGlobalReleased);
        Event_PerformForAll(EVENT_MOUSE, kGlobalReleasedFirst + b - 1);
    }
    Event_MouseEnterLeave();
    if (IO_WheelUp(0)) Event_PerformForAll(EVENT_MOUSE, kWheelUp);
    if (IO_WheelDown(0)) Event_PerformForAll(EVENT_MOUSE, kWheelDown);
}

// Walks the eligible instances of the objects listed for (kind, sub) whose
// state passes the test and performs the event on them.
template <typename Test>
void PerformWhere(int32_t kind, int32_t sub, Test&& test) {
    const uint64_t stamp = EventPhase_Begin();
    EventPhase_ForEachListed(kind, sub, stamp, [kind, sub, &test](CInstance* i, CObject* o) {
        if (test(i)) EventPhase_Perform(i, o, kind, sub);
    });
}

}  // namespace input_events_detail

void Event_PerformForAll(int32_t kind, int32_t sub) {
    input_events_detail::PerformWhere(kind, sub, [](CInstance*) { return true; });
}

void Event_PerformUnderPointer(int32_t sub) {
    input_events_detail::PerformWhere(EVENT_MOUSE, sub, input_events_detail::CoversPointer);
}

void Event_MouseEnterLeave() {
    using namespace input_events_detail;
    const uint64_t s = EventPhase_Begin();
    for (int32_t sub : {kMouseEnter, kMouseLeave}) {
        const EventObjectList& list = EventObjectLists[EVENT_MOUSE][sub];
        for (int32_t k = 0; k < list.m_count; ++k) {
            CObject* object = Object_Get(list.m_pObjects[k]);
            if (object == nullptr) continue;
            for (ObjectInstanceNode* node = object->m_pInstancesFirst; node != nullptr; node = node->m_pNext) {
                CInstance* i = node->m_pInstance;
                if (i == nullptr || i->i_marked() != 0 || i->i_deactivated() != 0 || i->m_creationPass() >= s) continue;
                // The stamp makes an object with both handlers evaluate once.
                i->m_creationPass() = s;
                const uint8_t now = CoversPointer(i) ? 1 : 2;
                i->m_mouseOver = static_cast<uint8_t>((((i->m_mouseOver & 3) ^ now) << 2) + now);
            }
        }
    }
    PerformWhere(EVENT_MOUSE, kMouseEnter, [](CInstance* i) { return (i->m_mouseOver & 0x5) == 0x5; });
    PerformWhere(EVENT_MOUSE, kMouseLeave, [](CInstance* i) { return (i->m_mouseOver & 0xA) == 0xA; });
}

namespace input_events_detail {

// True when none of the eight keys from `first` (a multiple of eight) is
// down, pressed or released now.
bool EightKeysIdle(int32_t first) {
    uint64_t down = 0, pressed = 0, released = 0;
    std::memcpy(&down, &g_IOState.keyDown[first], 8);
    std::memcpy(&pressed, &g_IOState.keyPressed[first], 8);
    std::memcpy(&released, &g_IOState.keyReleased[first], 8);
    return (down | pressed | released) == 0;
}

}  // namespace input_events_detail

void Event_HandleKeyboard() {
    using namespace input_events_detail;
    static_assert(kFirstKeyWithEvents % 8 == 0 && kIOKeys % 8 == 0);
    bool any = false, anyPressed = false, anyReleased = false;
    for (int32_t k = kFirstKeyWithEvents; k < kIOKeys; ++k) {
        // Eight idle keys at a time are passed over, each group read when
        // the walk reaches it (an event of an earlier key may set a later
        // one's state).
        while (k % 8 == 0 && k < kIOKeys && EightKeysIdle(k)) k += 8;
        if (k >= kIOKeys) break;
        if (IO_KeyDown(k) || IO_KeyPressed(k)) {
            Event_PerformForAll(EVENT_KEYBOARD, k);
            if (IO_KeyPressed(k)) {
                Event_PerformForAll(EVENT_KEYPRESS, k);
                anyPressed = true;
            }
            any = true;
        }
        if (IO_KeyReleased(k)) {
            Event_PerformForAll(EVENT_KEYRELEASE, k);
            anyReleased = true;
        }
    }
    Event_PerformForAll(EVENT_KEYBOARD, any ? kAnyKey : kNoKey);
    Event_PerformForAll(EVENT_KEYPRESS, anyPressed ? kAnyKey : kNoKey);
    Event_PerformForAll(EVENT_KEYRELEASE, anyReleased ? kAnyKey : kNoKey);
}

void Event_HandleMouse() {
    if (g_bWindowVisible == 0) return;
    const bool profiled = g_ProfilerActive;
    if (profiled) Profiler::Push(PROFILE_KIND_RUNNER, PROFILE_HandleMouse);
    input_events_detail::MouseEvents();
    if (profiled) Profiler::Pop();
}
