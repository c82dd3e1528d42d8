// Readable names of events and keys for runtime error reports.
#include <cstdio>

#include "script/vm/host.h"
#include "script/vm/event_kinds.h"

namespace event_names_detail {

// Turns event kinds, sub-kinds and key codes into text for error reports. The long and short name
// functions choose by kind, then ask the key, step, mouse, other or async function for the
// sub-kind part. Fixed texts are returned directly, while composed ones are written into one of
// two shared buffers, so a caller who needs a result for longer has to copy it before asking for
// another name.
char g_KeyName[64];
// Separate from g_KeyName because a key name is an input when an event name is composed here, and
// snprintf must not read from the buffer it writes.
char g_EventName[512];

// The index is the mouse sub-kind, so the null entries are needed to hold the gaps open: without
// the four after "Mouse Leave", "Joystick 1 Left" would no longer be at 16, the value of
// ev_joystick1_left.
const char* const kMouseNames[62] = {
    "Left Button", "Right Button", "Middle Button", "No Button", "Left Pressed", "Right Pressed",
    "Middle Pressed", "Left Released", "Right Released", "Middle Released", "Mouse Enter", "Mouse Leave",
    nullptr, nullptr, nullptr, nullptr,
    "Joystick 1 Left", "Joystick 1 Right", "Joystick 1 Up", "Joystick 1 Down", nullptr,
    "Joystick 1 Button 1", "Joystick 1 Button 2", "Joystick 1 Button 3", "Joystick 1 Button 4",
    "Joystick 1 Button 5", "Joystick 1 Button 6", "Joystick 1 Button 7", "Joystick 1 Button 8", nullptr, nullptr,
    "Joystick 2 Left", "Joystick 2 Right", "Joystick 2 Up", "Joystick 2 Down", nullptr,
    "Joystick 2 Button 1", "Joystick 2 Button 2", "Joystick 2 Button 3", "Joystick 2 Button 4",
    "Joystick 2 Button 5", "Joystick 2 Button 6", "Joystick 2 Button 7", "Joystick 2 Button 8",
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    "Glob Left Button", "Glob Right Button", "Glob Middle Button", "Glob Left Pressed", "Glob Right Pressed",
    "Glob Middle Pressed", "Glob Left Released", "Glob Right Released", "Glob Middle Released", nullptr,
    "Mouse Wheel Up", "Mouse Wheel Down",
};

// Indexed by the sub-kind of the other event: user events at 10 to 25, "Close Button" at 30, the
// outside views from 40, the boundary views from 50 and "Animation Update" at 58. Sub-kinds from
// 60 up go to kAsyncNames instead.
const char* const kOtherNames[59] = {
    "Outside Room", "Intersect Boundary", "Game Start", "Game End", "Room Start", "Room End", "No More Lives",
    "Animation End", "End Of Path", "No More Health",
    "User Defined 0", "User Defined 1", "User Defined 2", "User Defined 3", "User Defined 4", "User Defined 5",
    "User Defined 6", "User Defined 7", "User Defined 8", "User Defined 9", "User Defined 10", "User Defined 11",
    "User Defined 12", "User Defined 13", "User Defined 14", "User Defined 15",
    nullptr, nullptr, nullptr, nullptr, "Close Button", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr,
    "Outside View 0", "Outside View 1", "Outside View 2", "Outside View 3", "Outside View 4", "Outside View 5",
    "Outside View 6", "Outside View 7", nullptr, nullptr,
    "Boundary View 0", "Boundary View 1", "Boundary View 2", "Boundary View 3", "Boundary View 4",
    "Boundary View 5", "Boundary View 6", "Boundary View 7", "Animation Update",
};

// Entry i belongs to sub-kind 60 + i, so "HTTP" is 62 and "System Event" is 75.
const char* const kAsyncNames[16] = {
    "Image Loaded", "Sound Loaded", "HTTP", "Dialog", nullptr, nullptr, nullptr, "Cloud", "Networking", "Steam",
    "Social", "Push", "Save-Load", "Audio Recording", "Audio Playback", "System Event",
};

template <size_t N>
const char* Lookup(const char* const (&table)[N], int32_t index) {
    // The negative test comes first because the cast to size_t would turn a negative index into a
    // huge one. Gaps in a table get the same text as an index outside it, so callers never receive
    // null.
    if (index < 0 || static_cast<size_t>(index) >= N || table[index] == nullptr) return "<unknown>";
    return table[index];
}

// Null means that the key has no fixed text, which sends Event_GetKeyName on to its number ranges.
const char* FixedKeyName(int32_t key) {
    switch (key) {
        case 0: return "<no key>";
        case 1: return "<any key>";
        case 8: return "<Backspace>";
        case 9: return "<Tab>";
        case 13: return "<Enter>";
        case 16: return "<Shift>";
        case 17: return "<Ctrl>";
        case 18: return "<Alt>";
        case 27: return "<Escape>";
        case 32: return "<Space>";
        case 33: return "<Page Up>";
        case 34: return "<Page Down>";
        case 35: return "<End>";
        case 36: return "<Home>";
        case 37: return "<Left>";
        case 38: return "<Up>";
        case 39: return "<Right>";
        case 40: return "<Down>";
        case 45: return "<Insert>";
        case 46: return "<Delete>";
        case 106: return "Keypad *";
        case 107: return "Keypad +";
        case 109: return "Keypad -";
        case 110: return "Keypad .";
        case 111: return "Keypad /";
        default: return nullptr;
    }
}

}  // namespace event_names_detail

const char* Event_GetKeyName(int32_t key) {
    using namespace event_names_detail;
    if (const char* fixed = FixedKeyName(key)) return fixed;
    if ((key >= 48 && key <= 57) || (key >= 65 && key <= 90)) {
        // For digits and letters the key code equals the ASCII code of the digit or capital
        // letter, so 65 gives "A-key" and 48 gives "0-key".
        std::snprintf(g_KeyName, sizeof(g_KeyName), "%c-key", static_cast<char>(key));
    } else if (key >= 96 && key <= 105) {
        // 96 is keypad zero, so key 101 gives "Keypad-5".
        std::snprintf(g_KeyName, sizeof(g_KeyName), "Keypad-%d", key - 96);
    } else if (key >= 112 && key <= 123) {
        // 112 is F1, so key 116 gives "F5".
        std::snprintf(g_KeyName, sizeof(g_KeyName), "F%d", key - 111);
    } else {
        return "<unknown>";
    }
    return g_KeyName;
}

const char* Event_GetStepName(int32_t sub) {
    if (sub == EVENT_STEP_BEGIN) return "Begin";
    if (sub == EVENT_STEP_END) return "End";
    // The normal step and any unknown sub-kind give an empty text, which lets the short name put
    // this directly before "Step".
    return "";
}

const char* Event_GetMouseName(int32_t sub) { return event_names_detail::Lookup(event_names_detail::kMouseNames, sub); }

const char* Event_GetOtherName(int32_t sub) { return event_names_detail::Lookup(event_names_detail::kOtherNames, sub); }

const char* Event_GetAsyncName(int32_t sub) {
    // Sub-kinds below 60 become negative indexes here and end as "<unknown>".
    return event_names_detail::Lookup(event_names_detail::kAsyncNames, sub - EVENT_OTHER_ASYNC_FIRST);
}

const char* Event_GetLongName(int32_t kind, int32_t sub) {
    // Cases that return at once leave this buffer untouched; those that break have filled it and
    // reach the common return.
    char* out = event_names_detail::g_EventName;
    const size_t n = sizeof(event_names_detail::g_EventName);
    switch (kind) {
        case EVENT_CREATE: return "Create Event";
        case EVENT_DESTROY: return "Destroy Event";
        case EVENT_ALARM: std::snprintf(out, n, "Alarm Event for alarm %d", sub); break;
        case EVENT_STEP: std::snprintf(out, n, " Step Event%d", sub); break;
        case EVENT_COLLISION: std::snprintf(out, n, " Step Event%s", g_ScriptHost.objectName(sub)); break;
        case EVENT_KEYBOARD:
            std::snprintf(out, n, "%s%s%s", "Keyboard Event for ", Event_GetKeyName(sub), " Key");
            break;
        case EVENT_MOUSE: std::snprintf(out, n, "%s%s", "Mouse Event for ", Event_GetMouseName(sub)); break;
        case EVENT_OTHER:
            // Asynchronous events arrive as the other kind with sub-kinds from 60 up: 63 gives
            // "Async Event: Dialog", while 4 gives "Other Event: Room Start".
            if (sub >= EVENT_OTHER_ASYNC_FIRST) std::snprintf(out, n, "Async Event: %s", Event_GetAsyncName(sub));
            else std::snprintf(out, n, "%s%s", "Other Event: ", Event_GetOtherName(sub));
            break;
        case EVENT_DRAW: return "Draw Event";
        case EVENT_KEYPRESS:
            std::snprintf(out, n, "%s%s%s", "Key Press Event for ", Event_GetKeyName(sub), " Key");
            break;
        case EVENT_KEYRELEASE:
            std::snprintf(out, n, "%s%s%s", "Key Release Event for ", Event_GetKeyName(sub), " Key");
            break;
        case EVENT_PRECREATE: return "PreCreate Event";
        // The trigger, clean-up and gesture kinds also end here, since they have no case of their
        // own.
        default: return "<Unknown Event>";
    }
    return out;
}

const char* Event_GetShortName(int32_t kind, int32_t sub) {
    char* out = event_names_detail::g_EventName;
    const size_t n = sizeof(event_names_detail::g_EventName);
    switch (kind) {
        case EVENT_CREATE: return "Create";
        case EVENT_DESTROY: return "Destroy";
        case EVENT_ALARM: std::snprintf(out, n, "Alarm %d", sub); break;
        // Sub-kind 1 gives "BeginStep", 2 gives "EndStep" and 0 just "Step".
        case EVENT_STEP: std::snprintf(out, n, "%s%s", Event_GetStepName(sub), "Step"); break;
        case EVENT_COLLISION: return g_ScriptHost.objectName(sub);
        // No composing is needed, so the result may lie in g_KeyName, and the next key name
        // overwrites it, even one asked for by a long name.
        case EVENT_KEYBOARD: return Event_GetKeyName(sub);
        case EVENT_MOUSE: return Event_GetMouseName(sub);
        case EVENT_OTHER: return sub >= EVENT_OTHER_ASYNC_FIRST ? Event_GetAsyncName(sub) : Event_GetOtherName(sub);
        case EVENT_DRAW: return "Draw";
        // The prefix tells key press and release apart from the plain keyboard event, which shows
        // the key alone: "press A-key" against "A-key".
        case EVENT_KEYPRESS: std::snprintf(out, n, "%s%s", "press ", Event_GetKeyName(sub)); break;
        case EVENT_KEYRELEASE: std::snprintf(out, n, "%s%s", "release ", Event_GetKeyName(sub)); break;
        case EVENT_PRECREATE: return "PreCreate";
        default: return "<Unknown Event>";
    }
    return out;
}
