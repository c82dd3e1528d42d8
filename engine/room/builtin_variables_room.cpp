// Global built-in variables of the current room: its size, caption, speed and
// colour, its eight legacy backgrounds and its eight views. Before the first
// room starts the getters read 0 and the setters change nothing.
#include <cstring>

#include "assets/asset_tables.h"
#include "base/memory_manager.h"
#include "script/value/rvalue.h"
#include "graphics/graphics_state.h"
#include "room/room.h"
#include "world/game_state.h"
#include "script/vm/builtin_variables.h"
#include "script/vm/builtin_variables_convert.h"
#include "room/builtin_variables_room.h"
#include "script/vm/runtime_error.h"

namespace builtin_variables_room_detail {

// Gives scripts access to the running room through getter and setter pairs, which
// GlobalBuiltins_RegisterRoomRows binds to variable names. Every access looks up g_RunRoom afresh,
// so a pair always acts on the room that is current at that moment. Backgrounds and views are
// reached through an index helper, and their plain fields get their pairs from two macros. Setters
// convert the script value with builtin_convert before storing it, while getters answer numbers
// through Real, except for the caption. The returned bool reports success, and only SV_RoomSpeed
// can refuse a value.
CRoom* Room() { return g_RunRoom; }

// An index 0 .. 7 selects that entry; anything else entry 0.
uint32_t Entry(uint32_t index) { return index < 8 ? index : 0; }

// Callers test just the returned pointer, so having no room and having a null entry in the table
// are handled alike. An index of 9 selects entry 0 rather than failing.
RoomBackground* Background(uint32_t index) {
    CRoom* room = Room();
    return room != nullptr ? room->m_pBackgrounds[Entry(index)] : nullptr;
}

// Follows the same rules as Background, over the room's view table: null means there is nothing to
// read or write.
RoomView* View(uint32_t index) {
    CRoom* room = Room();
    return room != nullptr ? room->m_pViews[Entry(index)] : nullptr;
}

// Its constant true lets a getter store its number and report success in one return statement.
bool Real(RValue* out, double d) {
    RValue_SetReal(out, d);
    return true;
}

}  // namespace builtin_variables_room_detail

// Row bodies for a field of a background or a view: getter and setter with
// the given conversion; "world" setters also mark the world matrix changed.
#define ZV_BACKGROUND_ROW(Name, field, convert)                                              \
    bool GV_##Name(CInstance*, uint32_t index, RValue* out) {                                \
        RoomBackground* b = builtin_variables_room_detail::Background(index);                \
        return builtin_variables_room_detail::Real(out, b != nullptr ? b->field : 0);        \
    }                                                                                         \
    bool SV_##Name(CInstance*, uint32_t index, RValue* value) {                              \
        RoomBackground* b = builtin_variables_room_detail::Background(index);                \
        if (b != nullptr) b->field = builtin_convert::convert(value);                        \
        return true;                                                                          \
    }

// ZV_VIEW_ROW(ViewXView, xview, Single, true), for example, defines GV_ViewXView and SV_ViewXView.
// The rows for the view rectangle, the port rectangle and the angle pass true for world; those for
// visibility, borders, speeds, object, surface and camera pass false. A new field that affects the
// world matrix must pass true, or a write would not mark that matrix changed. With no view the
// setter returns before converting the value, and still reports success.
#define ZV_VIEW_ROW(Name, field, convert, world)                                             \
    bool GV_##Name(CInstance*, uint32_t index, RValue* out) {                                \
        RoomView* v = builtin_variables_room_detail::View(index);                            \
        return builtin_variables_room_detail::Real(out, v != nullptr ? v->field : 0);        \
    }                                                                                         \
    bool SV_##Name(CInstance*, uint32_t index, RValue* value) {                              \
        RoomView* v = builtin_variables_room_detail::View(index);                            \
        if (v == nullptr) return true;                                                        \
        v->field = builtin_convert::convert(value);                                           \
        if (world) GR_SetWorldMatrixDirty();                                                  \
        return true;                                                                          \
    }

// Each row defines two functions whose names must match those used in
// GlobalBuiltins_RegisterRoomRows. The generated setters convert the value but check no range, so
// a background index can name an asset that does not exist; the size getters below test for that.
// The conversion argument decides the stored kind: Flag for switches, Integer for indices and
// whole numbers, Single for fractional ones.
ZV_BACKGROUND_ROW(BackgroundVisible, visible, Flag)
ZV_BACKGROUND_ROW(BackgroundForeground, foreground, Flag)
ZV_BACKGROUND_ROW(BackgroundIndex, index, Integer)
ZV_BACKGROUND_ROW(BackgroundX, x, Single)
ZV_BACKGROUND_ROW(BackgroundY, y, Single)
ZV_BACKGROUND_ROW(BackgroundHtiled, htiled, Flag)
ZV_BACKGROUND_ROW(BackgroundVtiled, vtiled, Flag)
ZV_BACKGROUND_ROW(BackgroundXscale, xscale, Single)
ZV_BACKGROUND_ROW(BackgroundYscale, yscale, Single)
ZV_BACKGROUND_ROW(BackgroundHspeed, hspeed, Single)
ZV_BACKGROUND_ROW(BackgroundVspeed, vspeed, Single)
ZV_BACKGROUND_ROW(BackgroundBlend, blend, Integer)
ZV_BACKGROUND_ROW(BackgroundAlpha, alpha, Single)

ZV_VIEW_ROW(ViewVisible, visible, Flag, false)
ZV_VIEW_ROW(ViewXView, xview, Single, true)
ZV_VIEW_ROW(ViewYView, yview, Single, true)
ZV_VIEW_ROW(ViewWView, wview, Single, true)
ZV_VIEW_ROW(ViewHView, hview, Single, true)
ZV_VIEW_ROW(ViewXPort, xport, Integer, true)
ZV_VIEW_ROW(ViewYPort, yport, Integer, true)
ZV_VIEW_ROW(ViewWPort, wport, Integer, true)
ZV_VIEW_ROW(ViewHPort, hport, Integer, true)
ZV_VIEW_ROW(ViewAngle, angle, Single, true)
ZV_VIEW_ROW(ViewHBorder, hborder, Integer, false)
ZV_VIEW_ROW(ViewVBorder, vborder, Integer, false)
ZV_VIEW_ROW(ViewHSpeed, hspeed, Integer, false)
ZV_VIEW_ROW(ViewVSpeed, vspeed, Integer, false)
ZV_VIEW_ROW(ViewObject, object, Integer, false)
ZV_VIEW_ROW(ViewSurfaceId, surfaceId, Integer, false)
ZV_VIEW_ROW(ViewCamera, cameraId, Integer, false)

#undef ZV_BACKGROUND_ROW
#undef ZV_VIEW_ROW

bool GV_BackgroundWidth(CInstance*, uint32_t index, RValue* out) {
    RoomBackground* b = builtin_variables_room_detail::Background(index);
    // The order of the tests matters: the null check protects the read of b->index, and the
    // existence check comes before Background_Data is dereferenced, as a script may have stored
    // any integer there.
    const bool exists = b != nullptr && Background_Exists(b->index);
    // This is the width of the background asset itself, so the entry's xscale does not enter into
    // it.
    return builtin_variables_room_detail::Real(out, exists ? Background_Data(b->index)->GetWidth() : 0);
}

bool GV_BackgroundHeight(CInstance*, uint32_t index, RValue* out) {
    RoomBackground* b = builtin_variables_room_detail::Background(index);
    // The same two tests as for the width, needed again because each getter looks up the entry on
    // its own.
    const bool exists = b != nullptr && Background_Exists(b->index);
    return builtin_variables_room_detail::Real(out, exists ? Background_Data(b->index)->GetHeight() : 0);
}

// Reads a global instead of a room field, so it needs no room and ignores the index. It is
// registered without a setter.
bool GV_ViewCurrent(CInstance*, uint32_t, RValue* out) { return builtin_variables_room_detail::Real(out, g_CurrentView); }

// ---- The room's own properties ----

bool GV_RoomWidth(CInstance*, uint32_t, RValue* out) {
    CRoom* room = builtin_variables_room_detail::Room();
    // The index parameter is unused here, as in the other accessors for the room as a whole.
    return builtin_variables_room_detail::Real(out, room != nullptr ? room->m_width : 0);
}

bool SV_RoomWidth(CInstance*, uint32_t, RValue* value) {
    // Stores the converted number without a range check, and nothing else is updated here. Without
    // a room the value is dropped and the write still counts as a success.
    if (CRoom* room = builtin_variables_room_detail::Room()) room->m_width = builtin_convert::Integer(value);
    return true;
}

bool GV_RoomHeight(CInstance*, uint32_t, RValue* out) {
    CRoom* room = builtin_variables_room_detail::Room();
    return builtin_variables_room_detail::Real(out, room != nullptr ? room->m_height : 0);
}

bool SV_RoomHeight(CInstance*, uint32_t, RValue* value) {
    // Works like the width setter: zero and negative numbers are stored as they come.
    if (CRoom* room = builtin_variables_room_detail::Room()) room->m_height = builtin_convert::Integer(value);
    return true;
}

bool GV_RoomCaption(CInstance*, uint32_t, RValue* out) {
    CRoom* room = builtin_variables_room_detail::Room();
    // The one getter that answers a string. With no room it hands a null pointer to
    // RValue_SetString, not an empty text.
    RValue_SetString(out, room != nullptr ? room->m_pCaption : nullptr);
    return true;
}

bool SV_RoomCaption(CInstance*, uint32_t, RValue* value) {
    CRoom* room = builtin_variables_room_detail::Room();
    // Leaves before anything is duplicated, so no copy is left without an owner when there is no
    // room.
    if (room == nullptr) return true;
    const char* text = RValue_GetString(value);
    // The duplicate is made before the old caption is freed, so the text stays readable even if it
    // points into that caption. A null text leaves the room with a null caption.
    char* copy = text != nullptr ? String_Duplicate(text) : nullptr;
    MemFree(room->m_pCaption);
    // The room now owns the copy, which the next write to the caption releases with MemFree.
    // Anything stored here must therefore come from a matching allocation, not from a literal or a
    // borrowed pointer.
    room->m_pCaption = copy;
    return true;
}

bool GV_RoomSpeed(CInstance*, uint32_t, RValue* out) {
    // In frame-time mode the speed belongs to the global timer, so it can be read before a room
    // exists. SV_RoomSpeed switches on the same flag, which keeps reads and writes on the same
    // source.
    if (g_RunnerGlobals.m_useFrameTime) return builtin_variables_room_detail::Real(out, g_RunnerGlobals.m_frameTimer.GetFPS());
    CRoom* room = builtin_variables_room_detail::Room();
    return builtin_variables_room_detail::Real(out, room != nullptr ? room->m_speed : 0);
}

bool SV_RoomSpeed(CInstance*, uint32_t, RValue* value) {
    // Converted once and kept as a double, because the timer takes the fraction while the room
    // stores an integer.
    const double number = builtin_convert::Number(value);
    // Checked before the mode is chosen, so a bad speed is refused for the timer and the room
    // alike, and even with no room. A value of 0 or -5 stops here and leaves the old speed in
    // place; 30 passes.
    if (builtin_convert::Integer(number) < 1) {
        Error_ShowRuntime("Trying to set the room speed to a value <= 0.", false);
        return false;
    }
    if (g_RunnerGlobals.m_useFrameTime) {
        // The unrounded number goes to the timer, so a rate such as 59.94 is not cut to an integer
        // on the way.
        g_RunnerGlobals.m_frameTimer.SetFPS(number);
    } else if (CRoom* room = builtin_variables_room_detail::Room()) {
        // Reached only outside frame-time mode. With no room the valid speed is dropped and the
        // function still returns true.
        room->m_speed = Real_ToInt32(number);
    }
    return true;
}

bool GV_RoomPersistent(CInstance*, uint32_t, RValue* out) {
    CRoom* room = builtin_variables_room_detail::Room();
    // The && binds tighter than the ?:, so the whole test picks 1 or 0, and having no room reads
    // as 0.
    return builtin_variables_room_detail::Real(out, room != nullptr && room->m_persistent ? 1 : 0);
}

bool SV_RoomPersistent(CInstance*, uint32_t, RValue* value) {
    // Changes only the flag on the running room; other rooms keep theirs.
    if (CRoom* room = builtin_variables_room_detail::Room()) room->m_persistent = builtin_convert::Flag(value);
    return true;
}

bool GV_BackgroundColour(CInstance*, uint32_t, RValue* out) {
    CRoom* room = builtin_variables_room_detail::Room();
    // The 0u keeps the expression unsigned, so a colour with its top bit set reads as a large
    // positive number, not a negative one.
    return builtin_variables_room_detail::Real(out, room != nullptr ? room->m_colour : 0u);
}

bool SV_BackgroundColour(CInstance*, uint32_t, RValue* value) {
    if (CRoom* room = builtin_variables_room_detail::Room()) {
        // The cast keeps the bits of a negative input: -1 is stored as 4294967295, and the getter
        // reports that number.
        room->m_colour = static_cast<uint32_t>(builtin_convert::Integer(value));
    }
    return true;
}

bool GV_BackgroundShowColour(CInstance*, uint32_t, RValue* out) {
    CRoom* room = builtin_variables_room_detail::Room();
    return builtin_variables_room_detail::Real(out, room != nullptr && room->m_showColour ? 1 : 0);
}

bool SV_BackgroundShowColour(CInstance*, uint32_t, RValue* value) {
    // Independent of the colour itself: switching this off keeps m_colour, so switching it on
    // again brings the same colour back.
    if (CRoom* room = builtin_variables_room_detail::Room()) room->m_showColour = builtin_convert::Flag(value);
    return true;
}

bool GV_ViewEnabled(CInstance*, uint32_t, RValue* out) {
    CRoom* room = builtin_variables_room_detail::Room();
    return builtin_variables_room_detail::Real(out, room != nullptr && room->m_enableViews ? 1 : 0);
}

bool SV_ViewEnabled(CInstance*, uint32_t, RValue* value) {
    // Sets only the room-wide switch; the visible flag of each view stays as it was.
    if (CRoom* room = builtin_variables_room_detail::Room()) room->m_enableViews = builtin_convert::Flag(value);
    return true;
}

void GlobalBuiltins_RegisterRoomRows() {
    // In every row the last argument is true when a setter is given and false when it is nullptr;
    // keep the two in step when adding a row.
    BuiltInVariable_Add("room_width", GV_RoomWidth, SV_RoomWidth, true);
    BuiltInVariable_Add("room_height", GV_RoomHeight, SV_RoomHeight, true);
    BuiltInVariable_Add("room_caption", GV_RoomCaption, SV_RoomCaption, true);
    BuiltInVariable_Add("room_speed", GV_RoomSpeed, SV_RoomSpeed, true);
    BuiltInVariable_Add("room_persistent", GV_RoomPersistent, SV_RoomPersistent, true);
    // Both spellings of the colour variables are bound to the same function pairs, so a write
    // through one is read back through the other. A change to one spelling's row has to be
    // repeated in the other's.
    BuiltInVariable_Add("background_color", GV_BackgroundColour, SV_BackgroundColour, true);
    BuiltInVariable_Add("background_showcolor", GV_BackgroundShowColour, SV_BackgroundShowColour, true);
    BuiltInVariable_Add("background_colour", GV_BackgroundColour, SV_BackgroundColour, true);
    BuiltInVariable_Add("background_showcolour", GV_BackgroundShowColour, SV_BackgroundShowColour, true);
    // From here to background_alpha the accessors use the index to pick one of the eight
    // backgrounds.
    BuiltInVariable_Add("background_visible", GV_BackgroundVisible, SV_BackgroundVisible, true);
    BuiltInVariable_Add("background_foreground", GV_BackgroundForeground, SV_BackgroundForeground, true);
    BuiltInVariable_Add("background_index", GV_BackgroundIndex, SV_BackgroundIndex, true);
    BuiltInVariable_Add("background_x", GV_BackgroundX, SV_BackgroundX, true);
    BuiltInVariable_Add("background_y", GV_BackgroundY, SV_BackgroundY, true);
    // The size is derived from the background asset, so there is no setter; a script changes it
    // indirectly by writing background_index.
    BuiltInVariable_Add("background_width", GV_BackgroundWidth, nullptr, false);
    BuiltInVariable_Add("background_height", GV_BackgroundHeight, nullptr, false);
    BuiltInVariable_Add("background_htiled", GV_BackgroundHtiled, SV_BackgroundHtiled, true);
    BuiltInVariable_Add("background_vtiled", GV_BackgroundVtiled, SV_BackgroundVtiled, true);
    BuiltInVariable_Add("background_xscale", GV_BackgroundXscale, SV_BackgroundXscale, true);
    BuiltInVariable_Add("background_yscale", GV_BackgroundYscale, SV_BackgroundYscale, true);
    BuiltInVariable_Add("background_hspeed", GV_BackgroundHspeed, SV_BackgroundHspeed, true);
    BuiltInVariable_Add("background_vspeed", GV_BackgroundVspeed, SV_BackgroundVspeed, true);
    BuiltInVariable_Add("background_blend", GV_BackgroundBlend, SV_BackgroundBlend, true);
    BuiltInVariable_Add("background_alpha", GV_BackgroundAlpha, SV_BackgroundAlpha, true);
    // This variable and view_current ignore the index, unlike the view rows after them, which
    // select a view by it.
    BuiltInVariable_Add("view_enabled", GV_ViewEnabled, SV_ViewEnabled, true);
    BuiltInVariable_Add("view_current", GV_ViewCurrent, nullptr, false);
    BuiltInVariable_Add("view_visible", GV_ViewVisible, SV_ViewVisible, true);
    BuiltInVariable_Add("view_xview", GV_ViewXView, SV_ViewXView, true);
    BuiltInVariable_Add("view_yview", GV_ViewYView, SV_ViewYView, true);
    BuiltInVariable_Add("view_wview", GV_ViewWView, SV_ViewWView, true);
    BuiltInVariable_Add("view_hview", GV_ViewHView, SV_ViewHView, true);
    BuiltInVariable_Add("view_xport", GV_ViewXPort, SV_ViewXPort, true);
    BuiltInVariable_Add("view_yport", GV_ViewYPort, SV_ViewYPort, true);
    BuiltInVariable_Add("view_wport", GV_ViewWPort, SV_ViewWPort, true);
    BuiltInVariable_Add("view_hport", GV_ViewHPort, SV_ViewHPort, true);
    BuiltInVariable_Add("view_angle", GV_ViewAngle, SV_ViewAngle, true);
    BuiltInVariable_Add("view_hborder", GV_ViewHBorder, SV_ViewHBorder, true);
    BuiltInVariable_Add("view_vborder", GV_ViewVBorder, SV_ViewVBorder, true);
    BuiltInVariable_Add("view_hspeed", GV_ViewHSpeed, SV_ViewHSpeed, true);
    BuiltInVariable_Add("view_vspeed", GV_ViewVSpeed, SV_ViewVSpeed, true);
    BuiltInVariable_Add("view_object", GV_ViewObject, SV_ViewObject, true);
    BuiltInVariable_Add("view_surface_id", GV_ViewSurfaceId, SV_ViewSurfaceId, true);
    BuiltInVariable_Add("view_camera", GV_ViewCamera, SV_ViewCamera, true);
}
