// Cameras and the camera manager: a camera is a view rectangle turned by an
// angle with its view and projection matrices (and their inverses and
// products), optionally following an instance inside a border at a limited
// speed, with begin, end and update scripts. The manager owns every camera by
// id, knows the active and the default camera and caches the current room's
// view cameras. What lies above graphics (rooms, instances, scripts) is
// reached through g_CameraHooks, filled by the runner.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class IBuffer;

class CCamera {
public:
    CCamera();

    // Rebuild view and projection from the rectangle about its centre: plain
    // orthographic, or a perspective whose z = 0 plane shows the rectangle.
    void Build2DView(float centreX, float centreY);
    void Build2DViewPerspective(float centreX, float centreY);
    // Rebuild (perspective or 2-D by the projection) about the centre.
    void Rebuild();
    void SetViewMat(const float m[16]);
    void SetProjMat(const float m[16]);
    const float* GetViewMat() const { return m_view; }
    const float* GetProjMat() const { return m_projection; }
    const float* GetViewProjMat() const { return m_viewProjection; }
    const float* GetInverseViewMat() const { return m_inverseView; }
    const float* GetInverseProjMat() const { return m_inverseProjection; }
    const float* GetInverseViewProjMat() const { return m_inverseViewProjection; }

    // Makes this the renderer's current view: cull rectangle and matrices
    // (the projection mirrored in y while the back buffer is the target).
    void Apply();
    // Per-frame: the update script, or following the target.
    void Update();
    void RunBeginScript();
    void RunEndScript();
    void CopyFrom(const CCamera& other);
    // The saved-game block of one camera; Deserialise answers false when the
    // buffer ends first.
    void Serialise(IBuffer* buffer) const;
    bool Deserialise(IBuffer* buffer);

    int32_t GetID() const { return m_id; }
    bool IsOrthographic() const { return m_is2D; }
    bool IsPerspective() const { return m_projection[11] != 0.0f; }
    bool NeedsRebuild() const { return m_dirty; }
    void MarkDirty() { m_dirty = true; }

    float GetViewX() const { return m_viewX; }
    float GetViewY() const { return m_viewY; }
    float GetViewWidth() const { return m_viewWidth; }
    float GetViewHeight() const { return m_viewHeight; }
    float GetViewAngle() const { return m_angle; }
    float GetSpeedX() const { return m_speedX; }
    float GetSpeedY() const { return m_speedY; }
    float GetBorderX() const { return m_borderX; }
    float GetBorderY() const { return m_borderY; }
    int32_t GetTarget() const { return m_target; }
    int32_t GetBeginScript() const { return m_beginScript; }
    int32_t GetEndScript() const { return m_endScript; }
    int32_t GetUpdateScript() const { return m_updateScript; }
    void SetViewX(float v) { m_viewX = v; }
    void SetViewY(float v) { m_viewY = v; }
    void SetViewWidth(float v) { m_viewWidth = v; }
    void SetViewHeight(float v) { m_viewHeight = v; }
    void SetViewAngle(float v) { m_angle = v; }
    void SetSpeed(float x, float y) { m_speedX = x, m_speedY = y; }
    void SetBorder(float x, float y) { m_borderX = x, m_borderY = y; }
    void SetTarget(int32_t target) { m_target = target; }
    void SetBeginScript(int32_t s) { m_beginScript = s; }
    void SetEndScript(int32_t s) { m_endScript = s; }
    void SetUpdateScript(int32_t s) { m_updateScript = s; }

private:
    friend class CCameraManager;
    void Recompute();
    // A room view's camera is built when first asked for.
    void BuildIfPending();
    void RunScript(int32_t script);

    int32_t m_id = -1;
    float m_projection[16], m_view[16], m_viewProjection[16];
    float m_inverseProjection[16], m_inverseView[16], m_inverseViewProjection[16];
    float m_viewX = 0, m_viewY = 0, m_viewWidth = 0, m_viewHeight = 0;
    float m_speedX = 0, m_speedY = 0, m_borderX = 0, m_borderY = 0;
    float m_angle = 0;
    int32_t m_target = -1, m_beginScript = -1, m_endScript = -1, m_updateScript = -1;
    bool m_is2D = true;
    bool m_dirty = false;
    bool m_pending = false;  // made from a room view, matrices not built yet
};

class CCameraManager {
public:
    CCamera* CreateCamera();
    CCamera* GetCamera(int32_t id);
    void DestroyCamera(int32_t id);
    CCamera* GetActiveCamera() const { return m_active; }
    CCamera* SetActiveCamera(int32_t id);
    void RefreshCache();
    void FreeAll();
    // A camera for a room view's rectangle, border, speed and followed
    // object, built about the rectangle's centre. Deferred, its matrices are
    // built when the camera is first asked for (GetCamera, a saved game): a
    // game's rooms make many cameras at load that only the rooms visited use.
    CCamera* CreateFromRoomView(float x, float y, float width, float height, int32_t object, float borderX,
                                float borderY, float speedX, float speedY, bool deferBuild = false);
    // Takes the next id for a room view's camera without making it: the
    // camera is made under that id, as CreateFromRoomView would have made it,
    // when something first asks for it (GetCamera, a saved game). Most of a
    // game's rooms are never entered, and their views' cameras never made.
    int32_t ReserveForRoomView(float x, float y, float width, float height, int32_t object, float borderX,
                               float borderY, float speedX, float speedY);
    CCamera* CloneCamera(int32_t id);
    void CreateScriptInstance();
    void FreeScriptInstance();
    // The cameras of a saved game. A block that ends early is refused and
    // leaves the cameras as they were.
    bool SaveState(IBuffer* buffer);
    bool LoadState(IBuffer* buffer);
    // The two halves of LoadState, for a caller that stages a whole file
    // before changing anything: read the block, then put it in place.
    static bool ReadState(IBuffer* buffer, std::vector<std::unique_ptr<CCamera>>& out);
    void CommitState(std::vector<std::unique_ptr<CCamera>>& loaded);
    void* ScriptInstance() const { return m_scriptInstance; }
    int32_t Count() const { return static_cast<int32_t>(m_cameras.size()) + m_reservedLive; }

    int32_t m_defaultId = -1;

private:
    int32_t m_nextId = 0;
    CCamera* m_active = nullptr;
    void* m_scriptInstance = nullptr;
    std::vector<CCamera*> m_cameras;   // ascending ids
    CCamera* m_cache[9] = {};
    int32_t m_lastFound = -1;

    // A room view's camera whose id is taken but which is not made yet.
    struct ReservedView {
        int32_t id;
        int32_t object;
        float x, y, width, height, borderX, borderY, speedX, speedY;
        bool gone;  // destroyed before it was made
    };
    std::vector<ReservedView> m_reserved;  // ascending ids
    int32_t m_reservedLive = 0;

    // Position of the camera with the id in m_cameras, or -1.
    int32_t Find(int32_t id) const;
    // The reserved camera with the id made and put in m_cameras: its
    // position there, or -1 when no camera with that id is reserved.
    int32_t MakeReserved(int32_t id);
    void MakeAllReserved();
    ReservedView* FindReserved(int32_t id);
    void DropReserved(ReservedView* r);
    // A room view's rectangle, border, speed and followed object; the
    // matrices are built when the camera is first asked for.
    static void TakeRoomView(CCamera* c, const ReservedView& view);
};

extern CCameraManager g_CameraManager;

// What cameras ask of the layers above: the current room's size and view
// cameras, the position of an instance to follow (none: false), the hidden
// script instance, and running a camera script with the camera's id as the
// current object. Defaults answer "no room", "nothing" and run nothing.
struct CameraHooks {
    bool (*roomSize)(int32_t* width, int32_t* height) = nullptr;
    int32_t (*viewCameraId)(int32_t view) = nullptr;
    bool (*followTarget)(int32_t target, float* x, float* y) = nullptr;
    void* (*createScriptInstance)() = nullptr;
    void (*freeScriptInstance)(void* instance) = nullptr;
    void (*runScript)(int32_t script, int32_t cameraId, void* scriptInstance) = nullptr;
};
extern CameraHooks g_CameraHooks;

// Registers the camera_* and view_* built-ins.
void InitCameraFunctions();

// The game data's load: every camera freed, then the default camera.
void Camera_ResetForGameData();
// An active camera that is not plain 2-D (sprites are not culled through it).
bool Camera_ActiveIsPerspective();

// The calls the rooms and the view events make.
// The inverse of the camera's view-projection matrix (16 floats, memory
// order), the camera rebuilt first when it needs it; false when no camera has
// that id.
bool Camera_GetInverseViewProj(int32_t cameraId, float out[16]);
void CameraManager_CreateScriptInstance();
void CameraManager_FreeScriptInstance();
// Cameras of room views (layer-era games): one made from a view's area,
// angle and follow settings (-1 when none is made), a copy, and the end.
int32_t Camera_CreateFromView(float x, float y, float width, float height, float angle, int32_t followObject,
                              int32_t hborder, int32_t vborder, int32_t hspeed, int32_t vspeed);
int32_t Camera_Clone(int32_t cameraId);
void Camera_Destroy(int32_t cameraId);
