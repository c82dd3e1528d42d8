// The per-frame update of a room's views (cameras in new-format data, the
// legacy following rule otherwise), the view-port records the mouse mapping
// reads, and the view area shown through the default camera with a small
// cache of built cameras.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "gamedata/general_info.h"
#include "graphics/camera_views.h"
#include "graphics/frame_statistics.h"
#include "graphics/graphics_state.h"
#include "graphics/matrix_maths.h"
#include "graphics/view_area.h"
#include "graphics/window_mapping.h"
#include "room/room.h"
#include "room/room_draw.h"
#include "script/value/rvalue.h"
#include "world/instance.h"
#include "world/object_kinds.h"

namespace room_views_detail {

constexpr int32_t kCacheSlots = 16;

// A copy of a built camera; its own view values serve as the search key.
struct CachedCamera {
    CCamera camera;
    int64_t stamp = -1;  // -1 free, else the frame it was last stored or found
};

CachedCamera g_cache[kCacheSlots];

// Values above 99999 are looked up as instance ids. Smaller ones are object indexes, for which the
// first live instance in the object's list is followed. Null means there is nothing to follow.
CInstance* FollowedInstance(int32_t object) {
    if (object > 99999) {
        CInstance* i = InstanceIdMap::Find(object);
        return i != nullptr && i->IsLive() ? i : nullptr;
    }
    const CObject* kind = Object_Get(object);
    if (kind == nullptr) return nullptr;
    for (const ObjectInstanceNode* n = kind->m_pInstancesFirst; n != nullptr; n = n->m_pNext)
        if (n->m_pInstance != nullptr && n->m_pInstance->IsLive()) return n->m_pInstance;
    return nullptr;
}

// One axis of the following rule: the target edge kept `border` from the
// instance, the room clamp and the speed limit.
float FollowAxis(float at, float border, float view, float size, float roomSize, int32_t speed) {
    float t;
    // Borders that together fill the view leave no free zone, so the instance is centred.
    // Otherwise the view moves just enough: at = 600, border = 100, view = 0 and size = 640 give
    // 600 + 100 - 640 = 60.
    if (2.0f * border >= size) t = at - size / 2.0f;
    else if (at - border < view) t = at - border;
    else if (at + border > view + size) t = at + border - size;
    else t = view;
    t = std::max(t, 0.0f);
    // This comes after the clamp to 0, so a room smaller than the view gives a negative position:
    // a room of 500 with a view of 640 ends at -140.
    if (roomSize < size + t) t = roomSize - size;
    // A negative speed jumps straight to the target and 0 holds the view still. With speed 5, a
    // target of 60 from view 0 gives 5 in this call.
    if (speed >= 0) {
        const auto s = static_cast<float>(speed);
        if (t < view && view - t > s) t = view - s;
        else if (t > view && t - view > s) t = view + s;
    }
    return t;
}

// Computed positions and sizes may differ in their last bits, so cache keys are compared within
// g_MathEpsilon.
bool Near(float a, float b) { return static_cast<double>(std::fabs(a - b)) <= g_MathEpsilon; }

}  // namespace room_views_detail

using namespace room_views_detail;

// Moves only xview and yview. A missing view, a negative object or no live instance leaves the
// view where it is.
void Room_FollowView(CRoom* room, int32_t index) {
    if (room == nullptr || index < 0 || index >= ROOM_VIEW_COUNT || room->m_pViews[index] == nullptr) return;
    RoomView* v = room->m_pViews[index];
    if (v->object < 0) return;
    CInstance* i = FollowedInstance(v->object);
    if (i == nullptr) return;
    if (i->m_bboxDirty()) i->Compute_BoundingBox(1);
    // Rounded down to whole pixels, so a fractional instance position does not by itself put the
    // view between pixels.
    const float ix = std::floor(i->i_x()), iy = std::floor(i->i_y());
    const float x = FollowAxis(ix, static_cast<float>(v->hborder), v->xview, v->wview,
                               static_cast<float>(room->m_width), v->hspeed);
    const float y = FollowAxis(iy, static_cast<float>(v->vborder), v->yview, v->hview,
                               static_cast<float>(room->m_height), v->vspeed);
    v->xview = x;
    v->yview = y;
}

// Works in two passes: all visible views are moved first, then their ports are recorded. The
// records therefore hold this frame's positions, even if updating one camera changes another view.
void Room_UpdateViews(CRoom* room) {
    if (room == nullptr) return;
    if (!room->m_enableViews) {
        // With views switched off no port record may survive from an earlier call. The port scale
        // is left as it was.
        for (int32_t v = 0; v < ROOM_VIEW_COUNT; ++v) GR_ClearViewPort(v);
        return;
    }
    for (int32_t v = 0; v < ROOM_VIEW_COUNT; ++v) {
        const RoomView* view = room->m_pViews[v];
        if (view == nullptr || !view->visible) continue;
        if (g_GeneralInfo.newFormat) {
            // Code reached from Update that reads g_CurrentView finds the view being updated; it
            // is put back to 0 afterwards.
            g_CurrentView = v;
            if (view->cameraId != -1) {
                if (CCamera* c = g_CameraManager.GetCamera(view->cameraId)) c->Update();
            }
            g_CurrentView = 0;
        } else {
            Room_FollowView(room, v);
        }
    }
    for (int32_t v = 0; v < ROOM_VIEW_COUNT; ++v) {
        // Cleared before the visibility test, so a view that has just been hidden leaves no record
        // behind.
        GR_ClearViewPort(v);
        const RoomView* w = room->m_pViews[v];
        if (w == nullptr || !w->visible) continue;
        GR_RecordViewPort(v, w->surfaceId, w->cameraId, static_cast<float>(w->xport), static_cast<float>(w->yport),
                          static_cast<float>(w->wport), static_cast<float>(w->hport), w->xview, w->yview, w->wview,
                          w->hview, w->angle);
    }
    Room_PortScale(room, g_RoomDrawState.widthInUse, g_RoomDrawState.heightInUse, &g_DisplayMapping.portScaleX,
                   &g_DisplayMapping.portScaleY);
}

// Stretches the rectangle around all visible ports to the given size. Two ports spanning 0 to 640
// and 640 to 1280, with a width of 640, give scaleX = 640 / 1280 = 0.5.
void Room_PortScale(const CRoom* room, int32_t width, int32_t height, float* scaleX, float* scaleY) {
    // The extents start inside out, so the first visible port sets all four.
    float minX = 999999.0f, minY = 999999.0f, maxX = -999999.0f, maxY = -999999.0f;
    for (const RoomView* v : room->m_pViews) {
        if (v == nullptr || !v->visible) continue;
        maxX = std::max(maxX, static_cast<float>(v->xport + v->wport));
        minY = std::min(minY, static_cast<float>(v->yport));
        minX = std::min(minX, static_cast<float>(v->xport));
        maxY = std::max(maxY, static_cast<float>(v->yport + v->hport));
    }
    // With no visible port (or an empty extent) the scale stays 1: nothing of
    // the room is drawn then.
    const float w = maxX - minX, h = maxY - minY;
    *scaleX = w > 0.0f ? static_cast<float>(width) / w : 1.0f;
    *scaleY = h > 0.0f ? static_cast<float>(height) / h : 1.0f;
}

// All five values must match. The pointer leads into the cache itself, so a later store can
// overwrite what it points to.
CCamera* ViewCameraCache_Find(float x, float y, float width, float height, float angle) {
    for (CachedCamera& slot : g_cache) {
        if (slot.stamp == -1) continue;
        const CCamera& c = slot.camera;
        if (Near(c.GetViewHeight(), height) && Near(c.GetViewWidth(), width) && Near(c.GetViewX(), x) &&
            Near(c.GetViewY(), y) && Near(c.GetViewAngle(), angle)) {
            // A hit counts as use and keeps this slot from being the oldest when
            // ViewCameraCache_Store needs room.
            slot.stamp = GR_GetFrameCounter();
            return &slot.camera;
        }
    }
    return nullptr;
}

// Takes a free slot first, otherwise the one unused for longest. It does not look for an equal
// entry; Room_SetViewArea calls it only after a failed search.
void ViewCameraCache_Store(const CCamera* camera) {
    if (camera == nullptr) return;
    const int64_t now = GR_GetFrameCounter();
    CachedCamera* chosen = nullptr;
    for (CachedCamera& slot : g_cache) {
        if (slot.stamp == -1) {
            chosen = &slot;
            break;
        }
    }
    if (chosen == nullptr) {
        for (CachedCamera& slot : g_cache) {
            // Stamps later than the current frame are passed over; if every slot has one, nothing
            // is stored.
            if (slot.stamp <= now && (chosen == nullptr || slot.stamp < chosen->stamp)) chosen = &slot;
        }
    }
    if (chosen == nullptr) return;
    chosen->stamp = now;
    chosen->camera.CopyFrom(*camera);
}

void ViewCameraCache_Clear() {
    // Only the stamps are reset; the old cameras stay in their slots until overwritten, but the
    // search skips them.
    for (CachedCamera& slot : g_cache) slot.stamp = -1;
}

// Sets up the default camera for the area and makes it active; without a default camera nothing
// happens.
void Room_SetViewArea(float x, float y, float width, float height, float angle) {
    CCamera* camera = g_CameraManager.GetCamera(g_CameraManager.m_defaultId);
    if (camera == nullptr) return;
    if (camera->IsOrthographic()) {
        if (const CCamera* cached = ViewCameraCache_Find(x, y, width, height, angle)) {
            camera->CopyFrom(*cached);
        } else {
            camera->SetViewX(x);
            camera->SetViewY(y);
            camera->SetViewWidth(width);
            camera->SetViewHeight(height);
            camera->SetViewAngle(angle);
            camera->Build2DView(x + width / 2.0f, y + height / 2.0f);
            camera->Apply();
            // Stored after the view has been built, so a later hit can take the finished camera
            // instead of building it again.
            ViewCameraCache_Store(camera);
        }
    } else {
        // Degrees to radians with the sign turned: angle 0 gives the up vector (0, 1, 0), and 90
        // gives about (-1, 0, 0).
        const float a = -angle * 0.017453292f;
        // The eye stands over the centre of the area, as far from the plane z = 0 as the area is
        // wide, so a wider area is seen from further away.
        const float eye[3] = {x + width / 2.0f, y + height / 2.0f, -width};
        const float at[3] = {x + width / 2.0f, y + height / 2.0f, 0.0f};
        const float up[3] = {std::sin(a), std::cos(a), 0.0f};
        float view[16], projection[16];
        Matrix_BuildLookAt(view, eye, at, up);
        Matrix_BuildPerspective(projection, 1.0f, -(height / width), 1.0f, 32000.0f);
        camera->SetViewMat(view);
        camera->SetProjMat(projection);
        camera->Apply();
        // The matrices were handed over directly, so the culling rectangle is given from the area
        // itself.
        GR_SetViewCullRect(x, y, width, height, angle);
    }
    g_CameraManager.SetActiveCamera(camera->GetID());
    // For a camera copied from the cache this is the only Apply, so it must stay outside the
    // branches.
    camera->Apply();
}
