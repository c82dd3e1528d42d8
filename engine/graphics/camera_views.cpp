// The camera manager: cameras by id in ascending order, the active and the
// default camera, the cache of the room's view cameras, and the calls the
// rooms and the view events make.
#include "graphics/camera_views.h"

#include <algorithm>
#include <cstddef>

// The manager owns the cameras and reaches the rest of the program through the hooks, which may be
// null and are tested before use. A room view first gets only an id and a reserved record; the
// camera is made when GetCamera or a save asks for it, and its matrices are built at that point.
// Ids come from one rising counter, which keeps the camera and reserved lists sorted for binary
// search. Cache entries and the active camera are borrowed pointers, cleared when their camera is
// destroyed.
CCameraManager g_CameraManager;
CameraHooks g_CameraHooks;

namespace camera_views_detail {

constexpr int32_t kRoomViews = 8;

}  // namespace camera_views_detail

CCamera* CCameraManager::CreateCamera() {
    auto* camera = new CCamera();
    // Each new id is above those given out before, so appending keeps the list in order.
    camera->m_id = m_nextId++;
    m_cameras.push_back(camera);
    return camera;
}

int32_t CCameraManager::Find(int32_t id) const {
    if (id == -1) return -1;
    const int32_t count = static_cast<int32_t>(m_cameras.size());
    // The remembered index may be stale after an insertion, so both its range and the id found
    // there are checked before it is used.
    if (m_lastFound >= 0 && m_lastFound < count && m_cameras[m_lastFound]->m_id == id) return m_lastFound;
    // Ids ascend: a binary search, then a walk for a list that a saved game
    // left out of order.
    auto at = std::lower_bound(m_cameras.begin(), m_cameras.end(), id,
                               [](const CCamera* c, int32_t want) { return c->m_id < want; });
    if (at != m_cameras.end() && (*at)->m_id == id) return static_cast<int32_t>(at - m_cameras.begin());
    for (int32_t k = 0; k < count; ++k)
        if (m_cameras[k]->m_id == id) return k;
    return -1;
}

void CCamera::BuildIfPending() {
    if (!m_pending) return;
    m_pending = false;
    // A pending camera gets the orthographic build, using its rectangle as it is at this moment.
    Build2DView(m_viewX + m_viewWidth * 0.5f, m_viewY + m_viewHeight * 0.5f);
}

CCameraManager::ReservedView* CCameraManager::FindReserved(int32_t id) {
    if (m_reservedLive == 0) return nullptr;
    // Dropped records stay in the list, only marked, so the order holds and a match must still be
    // tested for gone.
    auto at = std::lower_bound(m_reserved.begin(), m_reserved.end(), id,
                               [](const ReservedView& r, int32_t want) { return r.id < want; });
    if (at == m_reserved.end() || at->id != id || at->gone) return nullptr;
    return &*at;
}

void CCameraManager::DropReserved(ReservedView* r) {
    r->gone = true;
    // Dropping the last live record empties the list, after which r no longer points at anything.
    // Callers must be finished with the record by then.
    if (--m_reservedLive == 0) m_reserved.clear();
}

int32_t CCameraManager::MakeReserved(int32_t id) {
    ReservedView* r = FindReserved(id);
    if (r == nullptr) return -1;
    auto* c = new CCamera();
    c->m_id = id;
    // The copy has to precede DropReserved, which may clear the list that r points into.
    TakeRoomView(c, *r);
    DropReserved(r);
    // The list stays in ascending id order.
    auto at = std::lower_bound(m_cameras.begin(), m_cameras.end(), id,
                               [](const CCamera* cam, int32_t want) { return cam->m_id < want; });
    const auto k = static_cast<int32_t>(at - m_cameras.begin());
    m_cameras.insert(at, c);
    return k;
}

void CCameraManager::MakeAllReserved() {
    if (m_reservedLive == 0) return;
    // Ids are gathered first because making the last reserved camera clears m_reserved, which
    // would break a loop running over it.
    std::vector<int32_t> ids;
    for (const ReservedView& r : m_reserved)
        if (!r.gone) ids.push_back(r.id);
    for (int32_t id : ids) MakeReserved(id);
}

int32_t CCameraManager::ReserveForRoomView(float x, float y, float width, float height, int32_t object,
                                           float borderX, float borderY, float speedX, float speedY) {
    // The id is used up now although no camera exists yet, so the caller can store it like any
    // other.
    const int32_t id = m_nextId++;
    m_reserved.push_back({id, object, x, y, width, height, borderX, borderY, speedX, speedY, false});
    ++m_reservedLive;
    return id;
}

CCamera* CCameraManager::GetCamera(int32_t id) {
    // A cached camera is returned without a build check, because RefreshCache fills the cache
    // through this method and the build was done then.
    for (CCamera* c : m_cache)
        if (c != nullptr && c->m_id == id) return c;
    int32_t k = Find(id);
    // Only an id missing from the list is tried as a reserved one, and that step creates the
    // camera. An id unknown to both gives null.
    if (k < 0) k = MakeReserved(id);
    if (k < 0) return nullptr;
    m_lastFound = k;
    m_cameras[k]->BuildIfPending();
    return m_cameras[k];
}

void CCameraManager::DestroyCamera(int32_t id) {
    const int32_t k = Find(id);
    if (k < 0) {
        // A camera never made goes without being made (rooms freed together).
        if (ReservedView* r = FindReserved(id)) DropReserved(r);
        return;
    }
    CCamera* gone = m_cameras[k];
    if (m_active == gone) m_active = nullptr;
    // The cache only speeds up finding cameras by id: it loses the destroyed
    // one and keeps the rest (rooms freed together destroy their view cameras
    // one after another, each without a walk of the others).
    for (CCamera*& c : m_cache)
        if (c == gone) c = nullptr;
    delete gone;
    m_cameras.erase(m_cameras.begin() + k);
    // The erase shifted the later cameras down by one, so the remembered index is dropped.
    m_lastFound = -1;
}

CCamera* CCameraManager::SetActiveCamera(int32_t id) {
    // An unknown id leaves no active camera instead of keeping the previous one.
    m_active = GetCamera(id);
    return m_active;
}

void CCameraManager::RefreshCache() {
    // Emptied first: a destroyed camera must never be handed out again.
    for (CCamera*& c : m_cache) c = nullptr;
    // Slot 0 is the default camera and slots 1 to 8 are the room's views. Each lookup also makes a
    // view camera that was only reserved.
    CCamera* slots[9] = {};
    slots[0] = m_defaultId != -1 ? GetCamera(m_defaultId) : nullptr;
    for (int32_t i = 0; i < camera_views_detail::kRoomViews; ++i) {
        const int32_t id = g_CameraHooks.viewCameraId != nullptr ? g_CameraHooks.viewCameraId(i) : -1;
        slots[1 + i] = id != -1 ? GetCamera(id) : nullptr;
    }
    for (int k = 0; k < 9; ++k) m_cache[k] = slots[k];
}

void CCameraManager::FreeAll() {
    for (CCamera* c : m_cameras) delete c;
    m_cameras.clear();
    m_reserved.clear();
    m_reservedLive = 0;
    for (CCamera*& c : m_cache) c = nullptr;
    m_lastFound = 0;
    // Numbering restarts at 0, so ids held from before this call may later name different cameras.
    m_nextId = 0;
    m_active = nullptr;
    FreeScriptInstance();
}

void CCameraManager::TakeRoomView(CCamera* c, const ReservedView& v) {
    c->m_viewX = v.x, c->m_viewY = v.y, c->m_viewWidth = v.width, c->m_viewHeight = v.height;
    c->m_borderX = v.borderX, c->m_borderY = v.borderY;
    c->m_speedX = v.speedX, c->m_speedY = v.speedY;
    c->m_target = v.object;
    c->m_angle = 0.0f;
    // The matrices wait for BuildIfPending, which GetCamera and SaveState call.
    c->m_pending = true;
}

CCamera* CCameraManager::CreateFromRoomView(float x, float y, float width, float height, int32_t object,
                                            float borderX, float borderY, float speedX, float speedY,
                                            bool deferBuild) {
    CCamera* c = CreateCamera();
    // TakeRoomView reads neither the id nor the final flag of this temporary record.
    TakeRoomView(c, {c->m_id, object, x, y, width, height, borderX, borderY, speedX, speedY, false});
    if (!deferBuild) c->BuildIfPending();
    return c;
}

CCamera* CCameraManager::CloneCamera(int32_t id) {
    // GetCamera also completes a pending build, so the matrices copied below are real ones. The
    // pointer outlives growth of the list in CreateCamera, since the list holds pointers, not
    // cameras.
    CCamera* source = GetCamera(id);
    if (source == nullptr) return nullptr;
    CCamera* c = CreateCamera();
    c->m_viewX = source->m_viewX, c->m_viewY = source->m_viewY;
    c->m_viewWidth = source->m_viewWidth, c->m_viewHeight = source->m_viewHeight;
    c->m_speedX = source->m_speedX, c->m_speedY = source->m_speedY;
    c->m_borderX = source->m_borderX, c->m_borderY = source->m_borderY;
    c->m_angle = source->m_angle;
    c->m_target = source->m_target;
    c->m_beginScript = source->m_beginScript;
    c->m_endScript = source->m_endScript;
    c->m_updateScript = source->m_updateScript;
    // Going through the setters derives the inverses, the combined matrices and the 2D flag for
    // the clone.
    c->SetViewMat(source->m_view);
    c->SetProjMat(source->m_projection);
    return c;
}

void CCameraManager::CreateScriptInstance() {
    // An existing instance is kept, so repeated calls create one only, but the cache is refreshed
    // each time.
    if (m_scriptInstance == nullptr && g_CameraHooks.createScriptInstance != nullptr)
        m_scriptInstance = g_CameraHooks.createScriptInstance();
    RefreshCache();
}

void CCameraManager::FreeScriptInstance() {
    if (m_scriptInstance != nullptr && g_CameraHooks.freeScriptInstance != nullptr)
        g_CameraHooks.freeScriptInstance(m_scriptInstance);
    m_scriptInstance = nullptr;
}

void Camera_ResetForGameData() {
    g_CameraManager.FreeAll();
    // FreeAll has reset the counter, so the default camera gets id 0. It must exist before the
    // refresh, which looks it up for slot 0.
    g_CameraManager.m_defaultId = g_CameraManager.CreateCamera()->GetID();
    g_CameraManager.RefreshCache();
}

bool Camera_ActiveIsPerspective() {
    const CCamera* c = g_CameraManager.GetActiveCamera();
    // With no active camera the answer is false, the same as for an orthographic one.
    return c != nullptr && !c->IsOrthographic();
}

bool Camera_GetInverseViewProj(int32_t cameraId, float out[16]) {
    CCamera* c = g_CameraManager.GetCamera(cameraId);
    if (c == nullptr) return false;
    // Update does more than rebuild: it may run the camera's update script or move the view
    // towards its target first.
    if (c->NeedsRebuild()) c->Update();
    const float* m = c->GetInverseViewProjMat();
    for (int k = 0; k < 16; ++k) out[k] = m[k];
    return true;
}

void CameraManager_CreateScriptInstance() { g_CameraManager.CreateScriptInstance(); }
void CameraManager_FreeScriptInstance() { g_CameraManager.FreeScriptInstance(); }

int32_t Camera_CreateFromView(float x, float y, float width, float height, float /*angle*/, int32_t followObject,
                              int32_t hborder, int32_t vborder, int32_t hspeed, int32_t vspeed) {
    // Only reserves, so the returned id has no camera behind it until its first lookup. The angle
    // isn't passed on, and the view starts at 0.
    return g_CameraManager.ReserveForRoomView(x, y, width, height, followObject, static_cast<float>(hborder),
                                              static_cast<float>(vborder), static_cast<float>(hspeed),
                                              static_cast<float>(vspeed));
}

int32_t Camera_Clone(int32_t cameraId) {
    CCamera* c = g_CameraManager.CloneCamera(cameraId);
    // An unknown source gives -1, the id that Find treats as no camera.
    return c != nullptr ? c->GetID() : -1;
}

void Camera_Destroy(int32_t cameraId) { g_CameraManager.DestroyCamera(cameraId); }
