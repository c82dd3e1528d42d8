// One camera: matrices built from the view rectangle, applying it to the
// renderer, following a target and the script hooks.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/camera_views.h"
#include "graphics/matrix_maths.h"
#include "graphics/renderer_state.h"
#include "graphics/view_area.h"

namespace camera_detail {

// The inverse of m, or m itself when it is singular.
void InverseOrSelf(const float m[16], float out[16]) {
    // The copy comes first because the result of the inversion isn't checked: it is what remains
    // in out for a singular matrix.
    std::memcpy(out, m, sizeof(float) * 16);
    Matrix_Invert(out, m);
}

float Length3(float a, float b, float c) { return std::sqrt(a * a + b * b + c * c); }

// One axis of target following: the new view position.
float Follow(float position, float border, float size, float view, float speed, int32_t roomSize, bool haveRoom) {
    // The target is kept at least border away from both edges. With size 640, border 100 and view
    // 0, a target at 600 needs 700, so the view moves to 60. When the two borders fill the view
    // (border 400), the target is centred instead.
    float n;
    if (2.0f * border >= size) n = position - size / 2.0f;
    else if (position - border < view) n = position - border;
    else if (position + border > view + size) n = position + border - size;
    else n = view;
    // The far edge is checked last and wins: a 640 wide view in a 500 wide room ends at -140, not
    // 0.
    if (haveRoom) {
        n = std::max(n, 0.0f);
        if (size + n > static_cast<float>(roomSize)) n = static_cast<float>(roomSize) - size;
    }
    // A negative speed means no limit, and 0 holds the axis still. The limit applies after the
    // room clamp, so with speed 5 a move from 0 to 60 goes only to 5.
    if (speed >= 0.0f) {
        if (n - view > speed) n = view + speed;
        else if (view - n > speed) n = view - speed;
    }
    return n;
}

}  // namespace camera_detail

CCamera::CCamera() {
    Matrix_Identity(m_projection);
    Matrix_Identity(m_view);
    Matrix_Identity(m_inverseProjection);
    Matrix_Identity(m_inverseView);
    // The combined matrices start as zeros, not identity, and a matrix setter fills them through
    // Recompute.
    std::memset(m_viewProjection, 0, sizeof(m_viewProjection));
    std::memset(m_inverseViewProjection, 0, sizeof(m_inverseViewProjection));
}

void CCamera::Recompute() {
    Matrix_Multiply(m_viewProjection, m_view, m_projection);
    camera_detail::InverseOrSelf(m_viewProjection, m_inverseViewProjection);
    const float* p = m_projection;
    // The camera counts as 2D when the projection has no cross terms or perspective divide, and
    // world x and y add nothing to depth in the view matrix.
    m_is2D = p[1] == 0.0f && p[2] == 0.0f && p[4] == 0.0f && p[6] == 0.0f && p[8] == 0.0f && p[9] == 0.0f &&
             p[11] == 0.0f && m_view[2] == 0.0f && m_view[6] == 0.0f;
}

// Both matrix setters refresh their own inverse and then the combined matrices. They leave m_dirty
// alone, so a camera still marked dirty is rebuilt later over the matrix set here.
void CCamera::SetViewMat(const float m[16]) {
    std::memcpy(m_view, m, sizeof(m_view));
    camera_detail::InverseOrSelf(m_view, m_inverseView);
    Recompute();
}

void CCamera::SetProjMat(const float m[16]) {
    std::memcpy(m_projection, m, sizeof(m_projection));
    camera_detail::InverseOrSelf(m_projection, m_inverseProjection);
    Recompute();
}

void CCamera::Build2DView(float cx, float cy) {
    // Degrees to radians, negated: an angle of 90 gives an up vector of about (-1, 0, 0), and 0
    // gives (0, 1, 0).
    const float t = m_angle * -0.017453292f;
    const float eye[3] = {cx, cy, -16000.0f}, target[3] = {cx, cy, 0.0f}, up[3] = {std::sin(t), std::cos(t), 0.0f};
    float view[16], projection[16];
    Matrix_BuildLookAt(view, eye, target, up);
    // With the eye at z -16000, this depth range covers world z from -15999 to 16000.
    Matrix_BuildOrtho(projection, m_viewWidth, m_viewHeight, 1.0f, 32000.0f);
    SetViewMat(view);
    SetProjMat(projection);
    m_dirty = false;
}

void CCamera::Build2DViewPerspective(float cx, float cy) {
    const float t = m_angle * -0.017453292f;
    // The eye's distance follows the view width here, where the 2D build uses a fixed one.
    const float eye[3] = {cx, cy, -m_viewWidth}, target[3] = {cx, cy, 0.0f}, up[3] = {std::sin(t), std::cos(t), 0.0f};
    float view[16], projection[16];
    Matrix_BuildLookAt(view, eye, target, up);
    Matrix_BuildPerspective(projection, 1.0f, -(m_viewHeight / m_viewWidth), 1.0f, 32000.0f);
    SetViewMat(view);
    SetProjMat(projection);
    m_dirty = false;
}

void CCamera::Rebuild() {
    const float cx = m_viewX + m_viewWidth * 0.5f, cy = m_viewY + m_viewHeight * 0.5f;
    if (IsPerspective()) Build2DViewPerspective(cx, cy);
    else Build2DView(cx, cy);
}

void CCamera::Apply() {
    using namespace camera_detail;
    // Has to come first, since the cull rectangle below is read back from the matrices.
    if (m_dirty) Rebuild();
    float x = 0, y = 0, w = 1, h = 1, angle = 0;
    if (IsPerspective()) {
        int32_t rw = 1, rh = 1;
        // A perspective camera culls against the whole room from the origin, or a 1 by 1 area when
        // no room size is available.
        if (g_CameraHooks.roomSize == nullptr || !g_CameraHooks.roomSize(&rw, &rh)) rw = rh = 1;
        w = static_cast<float>(rw);
        h = static_cast<float>(rh);
    } else {
        const float* p = m_inverseViewProjection;
        // Clip space spans two units, so twice the length of an inverse row is the view's world
        // size: a 640 wide view has a row of length 320.
        w = Length3(2.0f * p[0], 2.0f * p[1], 2.0f * p[2]);
        h = Length3(2.0f * p[4], 2.0f * p[5], 2.0f * p[6]);
        // The translation row of the inverse view is the eye position, which is the centre of the
        // view.
        x = m_inverseView[12] - w * 0.5f;
        y = m_inverseView[13] - h * 0.5f;
        if (h > 0.0f) {
            // Rounding can push the cosine just past 1: clamp it so the
            // angle stays a number.
            float a = std::acos(std::clamp(2.0f * p[5] / h, -1.0f, 1.0f));
            // acos only covers half a turn, so the sign of the other term picks the half: 90
            // degrees becomes 270.
            if (2.0f * p[4] / h < 0.0f) a = 6.2831855f - a;
            angle = a * 57.295776f;
        }
    }
    GR_SetViewCullRect(x, y, w, h, angle);
    if (g_RendererState.renderTargetSign > 0) {
        float mirrored[16];
        std::memcpy(mirrored, m_projection, sizeof(mirrored));
        // Negates the y column in a copy, which flips the picture vertically while the camera's
        // own projection stays as it was.
        for (int r = 0; r < 4; ++r) mirrored[r * 4 + 1] = -mirrored[r * 4 + 1];
        GR_SetMatrices(nullptr, m_view, mirrored);
    } else {
        GR_SetMatrices(nullptr, m_view, m_projection);
    }
}

void CCamera::Update() {
    using namespace camera_detail;
    // An update script replaces target following altogether, even when no script hook is there to
    // run it.
    if (m_updateScript != -1) {
        RunScript(m_updateScript);
    } else if (m_target >= 0 && g_CameraHooks.followTarget != nullptr) {
        float ix = 0, iy = 0;
        if (g_CameraHooks.followTarget(m_target, &ix, &iy)) {
            int32_t rw = 0, rh = 0;
            const bool room = g_CameraHooks.roomSize != nullptr && g_CameraHooks.roomSize(&rw, &rh);
            m_viewX = Follow(std::floor(ix), m_borderX, m_viewWidth, m_viewX, m_speedX, rw, room);
            m_viewY = Follow(std::floor(iy), m_borderY, m_viewHeight, m_viewY, m_speedY, rh, room);
            // Runs even if the position didn't change, so with a followed target, matrices set by
            // hand are overwritten on each update.
            Rebuild();
        }
    }
    if (m_dirty) Rebuild();
}

void CCamera::RunScript(int32_t script) {
    if (script == -1 || g_CameraHooks.runScript == nullptr) return;
    g_CameraHooks.runScript(script, m_id, g_CameraManager.ScriptInstance());
}

void CCamera::RunBeginScript() { RunScript(m_beginScript); }
void CCamera::RunEndScript() { RunScript(m_endScript); }

// Copies the matrices, the view rectangle and the angle. The id, follow settings and scripts
// remain this camera's own.
void CCamera::CopyFrom(const CCamera& o) {
    std::memcpy(m_projection, o.m_projection, sizeof(m_projection));
    std::memcpy(m_view, o.m_view, sizeof(m_view));
    std::memcpy(m_viewProjection, o.m_viewProjection, sizeof(m_viewProjection));
    std::memcpy(m_inverseProjection, o.m_inverseProjection, sizeof(m_inverseProjection));
    std::memcpy(m_inverseView, o.m_inverseView, sizeof(m_inverseView));
    std::memcpy(m_inverseViewProjection, o.m_inverseViewProjection, sizeof(m_inverseViewProjection));
    m_viewX = o.m_viewX, m_viewY = o.m_viewY, m_viewWidth = o.m_viewWidth, m_viewHeight = o.m_viewHeight;
    m_angle = o.m_angle;
}
