// The room rows of the built-in variable table: the room, its backgrounds and
// views.
#pragma once
#include <cstdint>

struct CInstance;
struct RValue;

void GlobalBuiltins_RegisterRoomRows();

// View rows that the view functions call directly.
bool GV_ViewVisible(CInstance* self, uint32_t index, RValue* out);
bool GV_ViewXPort(CInstance* self, uint32_t index, RValue* out);
bool GV_ViewYPort(CInstance* self, uint32_t index, RValue* out);
bool GV_ViewWPort(CInstance* self, uint32_t index, RValue* out);
bool GV_ViewHPort(CInstance* self, uint32_t index, RValue* out);
bool GV_ViewSurfaceId(CInstance* self, uint32_t index, RValue* out);
bool GV_ViewCamera(CInstance* self, uint32_t index, RValue* out);
bool SV_ViewVisible(CInstance* self, uint32_t index, RValue* value);
bool SV_ViewXPort(CInstance* self, uint32_t index, RValue* value);
bool SV_ViewYPort(CInstance* self, uint32_t index, RValue* value);
bool SV_ViewWPort(CInstance* self, uint32_t index, RValue* value);
bool SV_ViewHPort(CInstance* self, uint32_t index, RValue* value);
bool SV_ViewSurfaceId(CInstance* self, uint32_t index, RValue* value);
bool SV_ViewCamera(CInstance* self, uint32_t index, RValue* value);
