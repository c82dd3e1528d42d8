/*
 * Connects the camera manager, the debug overlay and the surface code to rooms, instances, scripts
 * and GUI settings through function pointers, so that graphics need not include those layers. Most
 * callbacks look up the running room or an instance afresh on each call and answer false, -1 or
 * null when there is none. Camera scripts run on an instance that the graphics side holds as a
 * void pointer, made, used and freed through three matching hooks.
 */
#include "runner/app/graphics_hooks_install.h"

#include "audio/al_debug_draw.h"
#include "base/default_font.h"
#include "graphics/debug_overlay.h"

#include "gamedata/scripts.h"
#include "graphics/camera_views.h"
#include "graphics/surfaces.h"
#include "room/room.h"
#include "services/gui_settings.h"
#include "runner/app/main_loop.h"
#include "script/value/rvalue.h"
#include "script/vm/runtime_error.h"
#include "world/game_state.h"
#include "world/instance.h"
#include "world/object_kinds.h"

namespace graphics_hooks_install_detail {

bool RoomSize(int32_t* width, int32_t* height) {
    const CRoom* room = g_RunRoom;
    if (room == nullptr) return false;
    *width = room->m_width;
    *height = room->m_height;
    return true;
}

int32_t ViewCameraId(int32_t view) {
    const CRoom* room = g_RunRoom;
    // The range test must stay ahead of the array access; a bad view number, an empty view slot
    // and no room all give -1.
    if (room == nullptr || view < 0 || view >= ROOM_VIEW_COUNT || room->m_pViews[view] == nullptr) return -1;
    return room->m_pViews[view]->cameraId;
}

// An instance id names that instance; an object index its first live
// instance.
CInstance* FollowedInstance(int32_t target) {
    // Values from 100000 up are taken as instance ids and smaller ones as object indices, so
    // 100005 is looked up in the id map and 12 in the object table.
    if (target >= 100000) {
        CInstance* i = InstanceIdMap::Find(target);
        return i != nullptr && i->IsLive() ? i : nullptr;
    }
    const CObject* kind = Object_Get(target);
    if (kind == nullptr) return nullptr;
    // Instances that are no longer live may still be linked here, so the walk goes past them
    // instead of taking the first node.
    for (const ObjectInstanceNode* n = kind->m_pInstancesFirst; n != nullptr; n = n->m_pNext)
        if (n->m_pInstance != nullptr && n->m_pInstance->IsLive()) return n->m_pInstance;
    return nullptr;
}

bool FollowTarget(int32_t target, float* x, float* y) {
    CInstance* i = FollowedInstance(target);
    if (i == nullptr) return false;
    if (i->m_bboxDirty()) i->Compute_BoundingBox(1);
    *x = i->i_x();
    *y = i->i_y();
    return true;
}

void RunScript(int32_t script, int32_t cameraId, void* scriptInstance) {
    auto* self = static_cast<CInstance*>(scriptInstance);
    if (self == nullptr) return;
    // The camera id is lent to the script through the current event's object field. The old value
    // is put back afterwards, or an event that was already running would go on with a camera id in
    // its place.
    const int32_t saved = g_CurrentEvent.m_object;
    g_CurrentEvent.m_object = cameraId;
    RValue result{};
    Script_Execute(script, self, self, 0, &result, nullptr);
    RValue_Release(&result);
    g_CurrentEvent.m_object = saved;
}

// The pointer maps to the room, or to view 0's port when views are on and
// view 0 is shown; without a room the back buffer stays.
bool PointerArea(int32_t* width, int32_t* height) {
    const CRoom* room = g_RunRoom;
    if (room == nullptr) return false;
    const RoomView* v0 = room->m_pViews[0];
    // All three conditions are needed: a hidden view 0 falls back to the room's size even while
    // views are on.
    if (room->m_enableViews && v0 != nullptr && v0->visible) {
        *width = v0->wport;
        *height = v0->hport;
    } else {
        *width = room->m_width;
        *height = room->m_height;
    }
    return true;
}

void AudioDebugDraw() {
    AudioDebugDrawer drawer;
    drawer.textWidth = [](const char* text) { return GR_DebugTextWidth(text, 1 << 20); };
    drawer.text = [](float x, float y, const char* text, uint32_t c1, uint32_t c2) {
        // The text is an argument to "%s" and not the format itself, so a percent sign in it is
        // drawn as it is.
        GR_DebugTextF(c1, c2, "%s", x, y, text);
    };
    drawer.rectangle = [](float x, float y, float w, float h, uint32_t c) { GR_DebugFillRect(c, x, y, w, h); };
    Audio_DebugDraw(drawer);
}

}  // namespace graphics_hooks_install_detail

void Graphics_InstallHooks() {
    using namespace graphics_hooks_install_detail;
    g_CameraHooks.roomSize = RoomSize;
    g_CameraHooks.viewCameraId = ViewCameraId;
    g_CameraHooks.followTarget = FollowTarget;
    g_CameraHooks.createScriptInstance = []() -> void* { return new CInstance(0, -1, false, 0.0f, 0.0f); };
    // The cast back to CInstance is what lets delete run the right destructor; deleting through
    // void* would be undefined.
    g_CameraHooks.freeScriptInstance = [](void* instance) { delete static_cast<CInstance*>(instance); };
    g_CameraHooks.runScript = RunScript;
    g_DebugOverlayHooks.pointerArea = PointerArea;
    g_pDebugFontGlyphs = DefaultFontGlyphs;
    g_DebugOverlayHooks.runnerPaused = []() { return g_MainLoop.paused; };
    g_DebugOverlayHooks.audioDebugDraw = AudioDebugDraw;
    g_SurfaceGuiHooks.guiPhase = []() { return g_GuiSettings.guiPhase; };
    g_SurfaceGuiHooks.setGuiView = GUI_BeginDraw;
}
