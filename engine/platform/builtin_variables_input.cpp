// Global built-in variables of input, display, clock, events and errors, the
// score/lives/health display, and the platform-description rows.
#include <ctime>

#include "base/timing.h"
#include "base/memory_manager.h"
#include "script/value/rvalue.h"
#include "base/utf8.h"
#include "platform/input_state.h"
#include "world/game_state.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_variables.h"
#include "script/vm/builtin_variables_convert.h"
#include "platform/builtin_variables_input.h"
#include "platform/system_info.h"
#include "script/date_functions.h"
#include "script/vm/runtime_error.h"

namespace builtin_variables_input_detail {
// Gives scripts their global variables for input, display, clock, events, errors and platform. A
// GV_ function puts the present value into out, and an SV_ function converts the assigned value
// and stores it. The values live elsewhere: in the input layer, g_RunnerGlobals, g_CurrentEvent
// and g_Error, or in higher layers reached through g_InputVariableHooks. The two register
// functions at the end tie each script name to its getter and, where it can be assigned, its
// setter. NoMouse serves as the mouse hook and answers 0 until a higher layer puts its own in
// place.
int32_t NoMouse(int32_t) { return 0; }
// These two give the pointer hooks something to point at from the start, so the getters can read
// through them without a null test. Until the hook is replaced, application_surface reads -1.
int32_t g_NoSurface = -1;
int32_t g_PageSize = 0;
}  // namespace builtin_variables_input_detail

// The mouse and pointer hooks start with working defaults, and the getters use them untested, so
// whoever replaces one must not put null there. The two window hooks do start as null and are
// tested before each call.
InputVariableHooks g_InputVariableHooks = {builtin_variables_input_detail::NoMouse, builtin_variables_input_detail::NoMouse,
                                           &builtin_variables_input_detail::g_NoSurface,
                                           &builtin_variables_input_detail::g_PageSize, nullptr, nullptr};

namespace builtin_variables_input_detail {

// Returns true so that a getter can store its number and report success in one expression.
bool Real(RValue* out, double d) {
    RValue_SetReal(out, d);
    return true;
}

// A caption or error text is a string record; a value of another kind stores
// its printed text.
void StoreText(RefString** slot, const RValue* value) {
    RefString* record = nullptr;
    // A string value with no record behind it takes the other branch and is stored as printed
    // text, so the record used below comes from a real string or from Create.
    if (value->Kind() == VALUE_STRING && value->pRefString != nullptr) {
        record = value->pRefString;
        // The new record gains its reference before the old one loses its own. If a script assigns
        // caption_score to itself, both are the same record; releasing first could drop its last
        // reference and leave the slot pointing at freed memory.
        record->IncRef();
    } else {
        char* text = RValue_PrintToNewText(value);
        // The printed text is a temporary block owned here, freed as soon as the record has been
        // made from it.
        record = RefString::Create(text);
        MemFree(text);
    }
    if (*slot != nullptr) (*slot)->DecRef();
    *slot = record;
}

// A slot that was never assigned is null and reads as a string value made from no text, so a
// script gets a string and not an undefined value.
void GetText(RValue* out, RefString* record) {
    if (record != nullptr) RValue_SetStringRecord(out, record);
    else RValue_SetString(out, nullptr);
}

// The current date, broken down in local time or in UTC as the date
// built-ins are set.
std::tm Now() { return Date_CurrentTm(); }

}  // namespace builtin_variables_input_detail

// ---- Mouse and keyboard ----

bool GV_MouseX(CInstance*, uint32_t, RValue* out) { return builtin_variables_input_detail::Real(out, g_InputVariableHooks.mouseRoomX(0)); }
bool GV_MouseY(CInstance*, uint32_t, RValue* out) { return builtin_variables_input_detail::Real(out, g_InputVariableHooks.mouseRoomY(0)); }

bool GV_MouseButton(CInstance*, uint32_t, RValue* out) {
    // The 0 is the device number, as in the mouse position getters; these variables describe the
    // first device.
    return builtin_variables_input_detail::Real(out, IO_GetCurrentButton(0));
}

bool SV_MouseButton(CInstance*, uint32_t, RValue* value) {
    // Note the order of the arguments: the button comes first and the device second.
    IO_SetCurrentButton(builtin_convert::Integer(value), 0);
    return true;
}

bool GV_MouseLastButton(CInstance*, uint32_t, RValue* out) {
    return builtin_variables_input_detail::Real(out, IO_GetLastButton(0));
}

bool SV_MouseLastButton(CInstance*, uint32_t, RValue* value) {
    IO_SetLastButton(builtin_convert::Integer(value), 0);
    return true;
}

bool GV_KeyboardKey(CInstance*, uint32_t, RValue* out) { return builtin_variables_input_detail::Real(out, IO_GetCurrentKey()); }

bool SV_KeyboardKey(CInstance*, uint32_t, RValue* value) {
    IO_SetCurrentKey(builtin_convert::Integer(value));
    return true;
}

bool GV_KeyboardLastKey(CInstance*, uint32_t, RValue* out) { return builtin_variables_input_detail::Real(out, IO_GetLastKey()); }

bool SV_KeyboardLastKey(CInstance*, uint32_t, RValue* value) {
    IO_SetKeyboardKey(builtin_convert::Integer(value));
    return true;
}

bool GV_KeyboardLastChar(CInstance*, uint32_t, RValue* out) {
    char text[4];
    char* end = text;
    UTF8_EncodeChar(&end, IO_GetLastChar());
    *end = '\0';
    RValue_SetString(out, text);
    return true;
}

// The first character of the text, decoded from UTF-8.
bool SV_KeyboardLastChar(CInstance*, uint32_t, RValue* value) {
    const char* text = RValue_GetString(value);
    // With no text to read, the stored character stays as it was. The decoder moves only the local
    // pointer, so the assigned value itself does not change.
    if (text != nullptr) IO_SetKeyboardLastKey(UTF8_DecodeChar(&text));
    return true;
}

bool GV_KeyboardString(CInstance*, uint32_t, RValue* out) {
    RValue_SetString(out, IO_GetKeyboardString());
    return true;
}

bool SV_KeyboardString(CInstance*, uint32_t, RValue* value) {
    IO_SetKeyboardString(RValue_GetString(value));
    return true;
}

// ---- Display, score display, frame rate ----

bool GV_CursorSprite(CInstance*, uint32_t, RValue* out) {
    return builtin_variables_input_detail::Real(out, g_RunnerGlobals.m_cursorSprite);
}

bool SV_CursorSprite(CInstance*, uint32_t, RValue* value) {
    g_RunnerGlobals.m_cursorSprite = builtin_convert::Integer(value);
    return true;
}

bool GV_ShowScore(CInstance*, uint32_t, RValue* out) {
    // The flag is turned into exactly 1 or 0, so a script can compare it with either number.
    return builtin_variables_input_detail::Real(out, g_RunnerGlobals.m_showScore ? 1 : 0);
}

bool SV_ShowScore(CInstance*, uint32_t, RValue* value) {
    g_RunnerGlobals.m_showScore = builtin_convert::Flag(value);
    // Set on each assignment, also when the script assigns false, so it records that a choice was
    // made and not what the choice was. Lives and health have no such mark.
    g_RunnerGlobals.m_scoreDisplaySet = 1;
    return true;
}

bool GV_ShowLives(CInstance*, uint32_t, RValue* out) {
    return builtin_variables_input_detail::Real(out, g_RunnerGlobals.m_showLives ? 1 : 0);
}

bool SV_ShowLives(CInstance*, uint32_t, RValue* value) {
    g_RunnerGlobals.m_showLives = builtin_convert::Flag(value);
    return true;
}

bool GV_ShowHealth(CInstance*, uint32_t, RValue* out) {
    return builtin_variables_input_detail::Real(out, g_RunnerGlobals.m_showHealth ? 1 : 0);
}

bool SV_ShowHealth(CInstance*, uint32_t, RValue* value) {
    g_RunnerGlobals.m_showHealth = builtin_convert::Flag(value);
    return true;
}

bool GV_CaptionScore(CInstance*, uint32_t, RValue* out) {
    builtin_variables_input_detail::GetText(out, g_RunnerGlobals.m_pCaptionScore);
    return true;
}

bool SV_CaptionScore(CInstance*, uint32_t, RValue* value) {
    // The address of the slot is passed because StoreText both releases the record held there and
    // puts the new one in its place.
    builtin_variables_input_detail::StoreText(&g_RunnerGlobals.m_pCaptionScore, value);
    return true;
}

bool GV_CaptionLives(CInstance*, uint32_t, RValue* out) {
    builtin_variables_input_detail::GetText(out, g_RunnerGlobals.m_pCaptionLives);
    return true;
}

bool SV_CaptionLives(CInstance*, uint32_t, RValue* value) {
    builtin_variables_input_detail::StoreText(&g_RunnerGlobals.m_pCaptionLives, value);
    return true;
}

bool GV_CaptionHealth(CInstance*, uint32_t, RValue* out) {
    builtin_variables_input_detail::GetText(out, g_RunnerGlobals.m_pCaptionHealth);
    return true;
}

bool SV_CaptionHealth(CInstance*, uint32_t, RValue* value) {
    builtin_variables_input_detail::StoreText(&g_RunnerGlobals.m_pCaptionHealth, value);
    return true;
}

bool GV_Fps(CInstance*, uint32_t, RValue* out) { return builtin_variables_input_detail::Real(out, g_RunnerGlobals.m_fps); }

bool GV_FpsReal(CInstance*, uint32_t, RValue* out) {
    return builtin_variables_input_detail::Real(out, g_RunnerGlobals.m_fpsReal);
}

// ---- Clock ----

bool GV_CurrentTime(CInstance*, uint32_t, RValue* out) {
    // The division happens before the conversion to double, so with an integer clock the rest is
    // dropped: 1234567 gives 1234, not 1234.567.
    return builtin_variables_input_detail::Real(out, static_cast<double>(Timing_Time() / 1000));
}

bool GV_CurrentYear(CInstance*, uint32_t, RValue* out) {
    // tm_year counts from 1900, so 124 reads as 2024. Each clock getter asks for the time anew; a
    // script that reads the hour at 10:59:59 and the minute a moment later can get 10 and 0.
    return builtin_variables_input_detail::Real(out, builtin_variables_input_detail::Now().tm_year + 1900);
}

bool GV_CurrentMonth(CInstance*, uint32_t, RValue* out) {
    // tm_mon runs from 0 to 11, so January, stored as 0, reads as 1. The day of the month needs no
    // such shift, as it already starts at 1.
    return builtin_variables_input_detail::Real(out, builtin_variables_input_detail::Now().tm_mon + 1);
}

bool GV_CurrentDay(CInstance*, uint32_t, RValue* out) {
    return builtin_variables_input_detail::Real(out, builtin_variables_input_detail::Now().tm_mday);
}

bool GV_CurrentWeekday(CInstance*, uint32_t, RValue* out) {
    // Passed on as the C library counts it, from 0 for Sunday to 6 for Saturday.
    return builtin_variables_input_detail::Real(out, builtin_variables_input_detail::Now().tm_wday);
}

bool GV_CurrentHour(CInstance*, uint32_t, RValue* out) {
    return builtin_variables_input_detail::Real(out, builtin_variables_input_detail::Now().tm_hour);
}

bool GV_CurrentMinute(CInstance*, uint32_t, RValue* out) {
    return builtin_variables_input_detail::Real(out, builtin_variables_input_detail::Now().tm_min);
}

bool GV_CurrentSecond(CInstance*, uint32_t, RValue* out) {
    return builtin_variables_input_detail::Real(out, builtin_variables_input_detail::Now().tm_sec);
}

// ---- Events, errors, surfaces ----

bool GV_EventType(CInstance*, uint32_t, RValue* out) { return builtin_variables_input_detail::Real(out, g_CurrentEvent.m_type); }

bool GV_EventNumber(CInstance*, uint32_t, RValue* out) {
    // The four event variables show whatever g_CurrentEvent holds at the moment of reading;
    // nothing is kept here between events.
    return builtin_variables_input_detail::Real(out, g_CurrentEvent.m_number);
}

bool GV_EventObject(CInstance*, uint32_t, RValue* out) {
    return builtin_variables_input_detail::Real(out, g_CurrentEvent.m_object);
}

bool GV_EventAction(CInstance*, uint32_t, RValue* out) {
    return builtin_variables_input_detail::Real(out, g_CurrentEvent.m_action);
}

// A constant: the row has no setter, so a script reads 0 whatever it does.
bool GV_SecureMode(CInstance*, uint32_t, RValue* out) { return builtin_variables_input_detail::Real(out, 0); }

bool GV_ErrorOccurred(CInstance*, uint32_t, RValue* out) {
    return builtin_variables_input_detail::Real(out, g_Error.occurred ? 1 : 0);
}

bool SV_ErrorOccurred(CInstance*, uint32_t, RValue* value) {
    const double d = builtin_convert::Number(value);
    // An assigned 0.5 sets the flag and 0.4 clears it.
    g_Error.occurred = !(d < 0.5);  // not-a-number sets the flag
    return true;
}

bool GV_ErrorLast(CInstance*, uint32_t, RValue* out) {
    // While the stored value is not a string, as before any text has been set, the script still
    // gets a string, made from no text.
    if (g_Error.last.Kind() == VALUE_STRING) copy_value(out, &g_Error.last);
    else RValue_SetString(out, nullptr);
    return true;
}

bool SV_ErrorLast(CInstance*, uint32_t, RValue* value) {
    RefString* record = g_Error.last.Kind() == VALUE_STRING ? g_Error.last.pRefString : nullptr;
    // StoreText gives up one reference of the record it finds in its slot. The local variable
    // therefore needs a reference of its own; without it StoreText would use up the one held by
    // g_Error.last, and the release below would drop it a second time.
    if (record != nullptr) record->IncRef();
    builtin_variables_input_detail::StoreText(&record, value);
    // By now the new record is held by the local reference, so clearing the old value cannot free
    // it, even when a script assigns error_last to itself and the two are the same record.
    RValue_Release(&g_Error.last);
    RValue_InitStringRecord(&g_Error.last, record);
    // Gives up the local reference taken by StoreText; from here on g_Error.last is what holds the
    // record.
    record->DecRef();
    return true;
}

bool GV_ApplicationSurface(CInstance*, uint32_t, RValue* out) {
    // The pointer is followed at each read, so a change made by the layer that owns the number
    // shows at once, with no call to this code.
    return builtin_variables_input_detail::Real(out, *g_InputVariableHooks.pApplicationSurface);
}

bool GV_FontTexturePageSize(CInstance*, uint32_t, RValue* out) {
    return builtin_variables_input_detail::Real(out, *g_InputVariableHooks.pFontTexturePageSize);
}

// Writes through the same pointer that the getter reads, so the owning layer's variable changes
// directly. The assigned value is handled as a list of one argument, hence the index 0.
bool SV_FontTexturePageSize(CInstance*, uint32_t, RValue* value) {
    *g_InputVariableHooks.pFontTexturePageSize = ZoGetInt32(value, 0);
    return true;
}

// ---- Platform description: this runner describes itself as the Mac
// platform (os_type 1) with no device kind and no browser.

bool GV_OsType(CInstance*, uint32_t, RValue* out) { return builtin_variables_input_detail::Real(out, 1); }
bool GV_OsDevice(CInstance*, uint32_t, RValue* out) { return builtin_variables_input_detail::Real(out, -1); }
bool GV_OsVersion(CInstance*, uint32_t, RValue* out) {
    // Asked for at each read, unlike the fixed answers of the other os_ variables.
    return builtin_variables_input_detail::Real(out, Platform_GetOSVersion());
}
bool GV_OsBrowser(CInstance*, uint32_t, RValue* out) { return builtin_variables_input_detail::Real(out, -1); }
bool GV_BrowserWidth(CInstance*, uint32_t, RValue* out) {
    // The local copy means that the pointer tested is also the one called. Before the window layer
    // sets its hook the width reads 0.
    const auto f = g_InputVariableHooks.windowWidth;
    return builtin_variables_input_detail::Real(out, f != nullptr ? f() : 0);
}
bool GV_BrowserHeight(CInstance*, uint32_t, RValue* out) {
    const auto f = g_InputVariableHooks.windowHeight;
    return builtin_variables_input_detail::Real(out, f != nullptr ? f() : 0);
}

// In these rows a null setter goes together with false and a real setter with true. Keep the two
// in step when a variable becomes assignable: the last argument has to change along with the
// setter.
void GlobalBuiltins_RegisterInputRows() {
    BuiltInVariable_Add("mouse_x", GV_MouseX, nullptr, false);
    BuiltInVariable_Add("mouse_y", GV_MouseY, nullptr, false);
    BuiltInVariable_Add("mouse_button", GV_MouseButton, SV_MouseButton, true);
    BuiltInVariable_Add("mouse_lastbutton", GV_MouseLastButton, SV_MouseLastButton, true);
    BuiltInVariable_Add("keyboard_key", GV_KeyboardKey, SV_KeyboardKey, true);
    BuiltInVariable_Add("keyboard_lastkey", GV_KeyboardLastKey, SV_KeyboardLastKey, true);
    BuiltInVariable_Add("keyboard_lastchar", GV_KeyboardLastChar, SV_KeyboardLastChar, true);
    BuiltInVariable_Add("keyboard_string", GV_KeyboardString, SV_KeyboardString, true);
    BuiltInVariable_Add("cursor_sprite", GV_CursorSprite, SV_CursorSprite, true);
    BuiltInVariable_Add("show_score", GV_ShowScore, SV_ShowScore, true);
    BuiltInVariable_Add("show_lives", GV_ShowLives, SV_ShowLives, true);
    BuiltInVariable_Add("show_health", GV_ShowHealth, SV_ShowHealth, true);
    BuiltInVariable_Add("caption_score", GV_CaptionScore, SV_CaptionScore, true);
    BuiltInVariable_Add("caption_lives", GV_CaptionLives, SV_CaptionLives, true);
    BuiltInVariable_Add("caption_health", GV_CaptionHealth, SV_CaptionHealth, true);
    BuiltInVariable_Add("fps", GV_Fps, nullptr, false);
    BuiltInVariable_Add("fps_real", GV_FpsReal, nullptr, false);
    BuiltInVariable_Add("current_time", GV_CurrentTime, nullptr, false);
    BuiltInVariable_Add("current_year", GV_CurrentYear, nullptr, false);
    BuiltInVariable_Add("current_month", GV_CurrentMonth, nullptr, false);
    BuiltInVariable_Add("current_day", GV_CurrentDay, nullptr, false);
    BuiltInVariable_Add("current_weekday", GV_CurrentWeekday, nullptr, false);
    BuiltInVariable_Add("current_hour", GV_CurrentHour, nullptr, false);
    BuiltInVariable_Add("current_minute", GV_CurrentMinute, nullptr, false);
    BuiltInVariable_Add("current_second", GV_CurrentSecond, nullptr, false);
    BuiltInVariable_Add("event_type", GV_EventType, nullptr, false);
    BuiltInVariable_Add("event_number", GV_EventNumber, nullptr, false);
    BuiltInVariable_Add("event_object", GV_EventObject, nullptr, false);
    BuiltInVariable_Add("event_action", GV_EventAction, nullptr, false);
    BuiltInVariable_Add("secure_mode", GV_SecureMode, nullptr, false);
    BuiltInVariable_Add("error_occurred", GV_ErrorOccurred, SV_ErrorOccurred, true);
    BuiltInVariable_Add("error_last", GV_ErrorLast, SV_ErrorLast, true);
    BuiltInVariable_Add("application_surface", GV_ApplicationSurface, nullptr, false);
    BuiltInVariable_Add("font_texture_page_size", GV_FontTexturePageSize, SV_FontTexturePageSize, true);
}

// All of these rows are read-only. They are added by a function of their own, so both register
// functions must be called for the full set of names.
void GlobalBuiltins_RegisterPlatformRows() {
    BuiltInVariable_Add("os_type", GV_OsType, nullptr, false);
    BuiltInVariable_Add("os_device", GV_OsDevice, nullptr, false);
    BuiltInVariable_Add("os_version", GV_OsVersion, nullptr, false);
    BuiltInVariable_Add("os_browser", GV_OsBrowser, nullptr, false);
    BuiltInVariable_Add("browser_width", GV_BrowserWidth, nullptr, false);
    BuiltInVariable_Add("browser_height", GV_BrowserHeight, nullptr, false);
}
