// The room resource built-ins: a data room's properties, legacy backgrounds,
// views (or, with layer-era game data, view ports and cameras) and legacy
// tile records. A missing room, or a slot outside 0..7, changes nothing.
#include <algorithm>

#include "assets/background_table.h"
#include "base/memory_manager.h"
#include "gamedata/general_info.h"
#include "graphics/texture_handles.h"
#include "room/builtins_room_resource.h"
#include "room/room.h"
#include "room/room_table.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/runtime_error.h"

namespace builtins_resource_room_detail {

// The argument count has no name here, so the bodies cannot test it; they read fixed positions and
// rely on the counts given in the tables below.
#define ROOM_FN(name) void name(RValue* result, CInstance*, CInstance*, int32_t, [[maybe_unused]] RValue* args)

void Real(RValue* result, double value) { RValue_SetReal(result, value); }

// The index picks a room from the room table, not the room that is running, and the result can be
// null.
CRoom* RoomArg(RValue* args) { return Room_Data(ZoGetInt32(args, 0)); }

// The view record of (room, slot) arguments, or null.
RoomView* ViewArg(RValue* args) {
    // The slot is compared with the limits before it is used as an index. The record in the slot
    // can itself be null, so one null test by the caller covers all three cases.
    CRoom* room = RoomArg(args);
    const int32_t slot = ZoGetInt32(args, 1);
    if (room == nullptr || slot < 0 || slot >= ROOM_VIEW_COUNT) return nullptr;
    return room->m_pViews[slot];
}

// The pointer comes in by reference so that the room ends up holding the new copy, which it then
// owns. The old text is freed first, so value must not point into it. A null value is stored as an
// empty text.
void ReplaceText(char*& text, const char* value) {
    MemFree(text);
    text = String_Duplicate(value != nullptr ? value : "");
}

ROOM_FN(Exists) { Real(result, Room_Exists(ZoGetInt32(args, 0)) ? 1 : 0); }
ROOM_FN(GetName) { RValue_SetString(result, Room_GetName(ZoGetInt32(args, 0))); }
// Like the other setters here it leaves the result untouched, and a missing room makes the call do
// nothing.
ROOM_FN(SetWidth) {
    (void)result;
    if (CRoom* room = RoomArg(args)) room->m_width = ZoGetInt32(args, 1);
}
ROOM_FN(SetHeight) {
    (void)result;
    if (CRoom* room = RoomArg(args)) room->m_height = ZoGetInt32(args, 1);
}
ROOM_FN(SetCaption) {
    (void)result;
    if (CRoom* room = RoomArg(args)) ReplaceText(room->m_pCaption, ZoGetString(args, 1));
}
ROOM_FN(SetPersistent) {
    (void)result;
    // Flags are stored as exactly 1 or 0, whatever true value the script passed.
    if (CRoom* room = RoomArg(args)) room->m_persistent = ZoGetBool(args, 1) ? 1 : 0;
}
ROOM_FN(SetCode) {
    (void)result;
    if (CRoom* room = RoomArg(args)) ReplaceText(room->m_pCreationCodeText, ZoGetString(args, 1));
}
ROOM_FN(SetBackgroundColour) {
    (void)result;
    CRoom* room = RoomArg(args);
    if (room == nullptr) return;
    // The colour and the flag that shows it are set together, so a call cannot change one and keep
    // the other.
    room->m_colour = ZoGetUint32(args, 1);
    room->m_showColour = ZoGetBool(args, 2) ? 1 : 0;
}

ROOM_FN(SetBackground) {
    (void)result;
    CRoom* room = RoomArg(args);
    const int32_t slot = ZoGetInt32(args, 1);
    // The order of the tests matters: the room before its array, the slot limits before the
    // indexing, and the record last because it is read through the slot.
    if (room == nullptr || slot < 0 || slot >= ROOM_BACKGROUND_COUNT || room->m_pBackgrounds[slot] == nullptr) return;
    RoomBackground& b = *room->m_pBackgrounds[slot];
    b.visible = ZoGetBool(args, 2) ? 1 : 0;
    b.foreground = ZoGetBool(args, 3) ? 1 : 0;
    b.index = ZoGetInt32(args, 4);
    b.x = ZoGetFloat(args, 5);
    b.y = ZoGetFloat(args, 6);
    b.htiled = ZoGetBool(args, 7) ? 1 : 0;
    b.vtiled = ZoGetBool(args, 8) ? 1 : 0;
    b.hspeed = ZoGetFloat(args, 9);
    b.vspeed = ZoGetFloat(args, 10);
    b.alpha = ZoGetFloat(args, 11);
    // The script passes no scales, so each call puts both back to 1 and drops any scale the slot
    // had before.
    b.xscale = b.yscale = 1.0f;
}

ROOM_FN(SetView) {
    (void)result;
    RoomView* v = ViewArg(args);
    if (v == nullptr) return;
    v->visible = ZoGetBool(args, 2) ? 1 : 0;
    // The rectangle of the view is read as floats, while the port, borders, speeds and object are
    // whole numbers. Argument 15 is the last one read, which matches the 16 in the registration.
    v->xview = ZoGetFloat(args, 3);
    v->yview = ZoGetFloat(args, 4);
    v->wview = ZoGetFloat(args, 5);
    v->hview = ZoGetFloat(args, 6);
    v->xport = ZoGetInt32(args, 7);
    v->yport = ZoGetInt32(args, 8);
    v->wport = ZoGetInt32(args, 9);
    v->hport = ZoGetInt32(args, 10);
    v->hborder = ZoGetInt32(args, 11);
    v->vborder = ZoGetInt32(args, 12);
    v->hspeed = ZoGetInt32(args, 13);
    v->vspeed = ZoGetInt32(args, 14);
    v->object = ZoGetInt32(args, 15);
}

ROOM_FN(SetViewport) {
    (void)result;
    RoomView* v = ViewArg(args);
    if (v == nullptr) return;
    // Only the visible flag and the port change; the view rectangle, borders, speeds, object and
    // camera of the record keep their values.
    v->visible = ZoGetBool(args, 2) ? 1 : 0;
    v->xport = ZoGetInt32(args, 3);
    v->yport = ZoGetInt32(args, 4);
    v->wport = ZoGetInt32(args, 5);
    v->hport = ZoGetInt32(args, 6);
}

ROOM_FN(GetViewport) {
    // The zeros are the answer for a missing room or slot, so a script gets five elements in every
    // case. The order is that of arguments 2 to 6 of room_set_viewport.
    double values[5] = {0, 0, 0, 0, 0};
    if (const RoomView* v = ViewArg(args)) {
        values[0] = v->visible != 0 ? 1 : 0;
        values[1] = v->xport;
        values[2] = v->yport;
        values[3] = v->wport;
        values[4] = v->hport;
    }
    CreateRealArray(result, 5, values);
}

ROOM_FN(SetViewEnabled) {
    (void)result;
    if (CRoom* room = RoomArg(args)) room->m_enableViews = ZoGetBool(args, 1) ? 1 : 0;
}

ROOM_FN(GetCamera) {
    const RoomView* v = ViewArg(args);
    // A missing view answers -1, so a script can see the difference from a slot that holds a
    // camera id of 0.
    Real(result, v != nullptr ? v->cameraId : -1);
}

ROOM_FN(SetCamera) {
    (void)result;
    // The id is stored as given; no lookup here tells whether such a camera exists.
    if (RoomView* v = ViewArg(args)) v->cameraId = ZoGetInt32(args, 2);
}

// room_tile_add and its _ext form; blend is the colour word with alpha on top.
void AddTile(RValue* result, RValue* args, float xscale, float yscale, uint32_t blend) {
    // The background is tested before the room, so when both are missing the runtime error is
    // shown. A missing room alone answers -1 without a message.
    if (!Background_Exists(ZoGetInt32(args, 1))) {
        Error_ShowRuntime("Background does not exist.", false);
        return Real(result, -1);
    }
    CRoom* room = RoomArg(args);
    if (room == nullptr) return Real(result, -1);
    // Arguments 1 to 8 are passed on in order as whole numbers. The blend and the scales come from
    // the two callers, because only the _ext form takes them from the script.
    Real(result, room->AddTile(ZoGetInt32(args, 1), ZoGetInt32(args, 2), ZoGetInt32(args, 3), ZoGetInt32(args, 4),
                               ZoGetInt32(args, 5), ZoGetInt32(args, 6), ZoGetInt32(args, 7), ZoGetInt32(args, 8),
                               blend, xscale, yscale));
}

// The plain form means no scaling, white, and an alpha byte of 255.
ROOM_FN(TileAdd) { AddTile(result, args, 1.0f, 1.0f, 0xFFFFFFFFu); }

ROOM_FN(TileAddExt) {
    // Limiting alpha to 0..1 keeps the product within 0..255, so it fits the top byte once
    // shifted. An alpha of 0.5 gives 127.5, cut to 127, and the blend word 0x7FFFFFFF; an alpha of
    // 3 counts as 1 and gives 0xFFFFFFFF.
    const double alpha = std::clamp(ZoGetReal(args, 11), 0.0, 1.0);
    const uint32_t blend = static_cast<uint32_t>(alpha * 255.0) << 24 | 0xFFFFFFu;
    AddTile(result, args, ZoGetFloat(args, 9), ZoGetFloat(args, 10), blend);
}

ROOM_FN(TileClear) {
    (void)result;
    if (CRoom* room = RoomArg(args)) room->ClearTileRecords();
}

#undef ROOM_FN

// The first number of a row must cover the highest argument its function reads:
// room_set_background reads up to argument 11 and has 12. Several names may share one function, as
// both spellings of colour do.
const BuiltinRegistration kFirst[] = {
    {"room_exists", Exists, 1, 0},
    {"room_get_name", GetName, 1, 0},
    {"room_name", GetName, 1, 0},
    {"room_set_width", SetWidth, 2, 1},
    {"room_set_height", SetHeight, 2, 1},
    {"room_set_caption", SetCaption, 2, 1},
    {"room_set_persistent", SetPersistent, 2, 1},
    {"room_set_code", SetCode, 2, 1},
    {"room_set_background_color", SetBackgroundColour, 3, 1},
    {"room_set_background_colour", SetBackgroundColour, 3, 1},
    {"room_set_background", SetBackground, 12, 1},
};
// These two are registered only for layer-era data and take the place of room_set_view there.
const BuiltinRegistration kLayerEraViews[] = {
    {"room_set_viewport", SetViewport, 7, 1},
    {"room_get_viewport", GetViewport, 2, 1},
};
const BuiltinRegistration kCameras[] = {
    {"room_get_camera", GetCamera, 2, 1},
    {"room_set_camera", SetCamera, 3, 1},
};
// The _ext row has 12 because alpha is read from argument 11, after the scales in 9 and 10.
const BuiltinRegistration kTiles[] = {
    {"room_tile_add", TileAdd, 9, 1},
    {"room_tile_add_ext", TileAddExt, 12, 1},
    {"room_tile_clear", TileClear, 1, 1},
};

// N is deduced from the array itself, so a row added to a table is registered without a count to
// update. A plain pointer would not match this parameter.
template <size_t N>
void Add(const BuiltinRegistration (&rows)[N]) {
    Function_AddTable(rows, static_cast<int32_t>(N));
}

}  // namespace builtins_resource_room_detail

// Layer-era game data sets view ports and cameras; older data whole views.
void InitRoomResourceFunctions() {
    using namespace builtins_resource_room_detail;
    // The format is read once, so g_GeneralInfo must be filled in before this call; changing it
    // later does not alter which names are registered.
    const bool layerEra = g_GeneralInfo.newFormat;
    Add(kFirst);
    // Exactly one of the two ways to set a view is registered, so scripts for one format do not
    // find the names of the other. room_set_view_enabled below is shared by both.
    if (!layerEra) Function_Add("room_set_view", SetView, 16, 1);
    if (layerEra) Add(kLayerEraViews);
    Function_Add("room_set_view_enabled", SetViewEnabled, 2, 1);
    if (layerEra) Add(kCameras);
    Add(kTiles);
}
