/*
 * Turns a view area (position, size and angle) into view and projection matrices and keeps the
 * integer rectangles used for culling. GR_SetViewArea stores the area, derives the cull rectangle,
 * builds both matrices and passes them to GR_SetMatrices, which writes the shared matrix storage.
 * GR_WorldMatrixCull carries the cull rectangle through the inverse world matrix into a separate
 * box, so the rectangle has to be set first. The getters copy out whatever was stored last.
 */
#include "graphics/view_area.h"

#include <cmath>
#include <cstring>

#include "graphics/graphics_state.h"
#include "graphics/matrix_maths.h"
#include "graphics/matrix_state.h"
#include "graphics/render_state.h"
#include "graphics/renderer_state.h"
#include "graphics/vertex_batch.h"

// Matrix storage and product refresh (matrix_state.cpp).
float* GR_Matrix_Storage(int32_t which);
void GR_Matrix_Refresh(bool products);
void GR_Matrix_ReapplyCulling();

namespace view_area_detail {

float g_area[5] = {};
int32_t g_cull[4] = {};
int32_t g_worldBox[4] = {};
// Starts at -1 so that the first call computes the box even if the dirty count is still 0.
int32_t g_seenDirtyCount = -1;

// Gives the upright box around the area turned about its centre. An area of 100 by 50 at the
// origin turned by 90 degrees needs about 50 by 100, so x runs from about 25 to 75 and y from
// about -25 to 75.
void CullRect(float x, float y, float w, float h, float angle, int32_t out[4]) {
    if (std::fabs(angle) >= 0.001f) {
        const float a = angle * 0.017453292f, s = std::fabs(std::sin(a)), c = std::fabs(std::cos(a));
        const float bw = s * h + c * w, bh = c * h + s * w;
        out[0] = static_cast<int32_t>(x + (w - bw) * 0.5f);
        out[2] = static_cast<int32_t>(x + (w + bw) * 0.5f);
        out[1] = static_cast<int32_t>(y + (h - bh) * 0.5f);
        out[3] = static_cast<int32_t>(y + (h + bh) * 0.5f);
    } else {
        // The cast cuts towards zero, so each side is first pushed out by almost one pixel to keep
        // partly covered pixels inside: a left edge of 10.5 becomes 9 and a right edge of 20.2
        // becomes 21.
        out[0] = static_cast<int32_t>(x - 0.999f);
        out[1] = static_cast<int32_t>(y - 0.999f);
        out[2] = static_cast<int32_t>(x + w + 0.999f);
        out[3] = static_cast<int32_t>(y + h + 0.999f);
    }
}

}  // namespace view_area_detail

void GR_SetMatrices(const float* world, const float* view, const float* projection) {
    if (!g_RendererState.initialised) return;
    // Vertices already batched belong to the old matrices and must be drawn before these are
    // overwritten.
    FlushVerts();
    if (world) std::memcpy(GR_Matrix_Storage(MATRIX_WORLD), world, sizeof(float) * 16);
    if (view) std::memcpy(GR_Matrix_Storage(MATRIX_VIEW), view, sizeof(float) * 16);
    if (projection) std::memcpy(GR_Matrix_Storage(MATRIX_PROJECTION), projection, sizeof(float) * 16);
    if (world || view || projection) GR_Matrix_Refresh(world != nullptr || view != nullptr);
    // A projection can mirror the picture, which reverses the winding of triangles, so the culling
    // mode is applied again after it changes.
    if (projection) GR_Matrix_ReapplyCulling();
}

// Changes the rectangle alone; the stored view area and the matrices stay as they were.
void GR_SetViewCullRect(float x, float y, float w, float h, float angle) {
    view_area_detail::CullRect(x, y, w, h, angle, view_area_detail::g_cull);
}

void GR_GetViewCullRect(int32_t out[4]) { std::memcpy(out, view_area_detail::g_cull, sizeof(int32_t) * 4); }

void GR_GetViewArea(float out[5]) { std::memcpy(out, view_area_detail::g_area, sizeof(float) * 5); }

void GR_SetViewArea(float x, float y, float w, float h, float angle) {
    using namespace view_area_detail;
    const float area[5] = {x, y, w, h, angle};
    // The area and the cull rectangle are stored even before the renderer is initialised; only the
    // matrices are then left out, by GR_SetMatrices.
    std::memcpy(g_area, area, sizeof(area));
    CullRect(x, y, w, h, angle, g_cull);
    const float a = angle * 0.017453292f;
    const float cx = x + w * 0.5f, cy = y + h * 0.5f;
    // The view is turned through its up vector: angle 0 gives (0, 1, 0) and 90 gives about (-1, 0,
    // 0).
    const float up[3] = {std::sin(-a), std::cos(-a), 0.0f};
    const float sign = static_cast<float>(g_RendererState.renderTargetSign);
    float view[16], projection[16];
    const float target[3] = {cx, cy, 0.0f};
    if (g_RendererState.mode3D && g_RenderSideState.perspective) {
        // The eye stands as far from the z 0 plane as the area is wide, so it backs off when the
        // view grows. The orthographic branch keeps a fixed distance, since depth does not change
        // size there.
        const float eye[3] = {cx, cy, -w};
        Matrix_BuildLookAt(view, eye, target, up);
        Matrix_BuildPerspective(projection, 1.0f, sign * h / w, 1.0f, 32000.0f);
    } else {
        const float eye[3] = {cx, cy, -16000.0f};
        Matrix_BuildLookAt(view, eye, target, up);
        const float hh = g_RendererState.mode3D ? sign * h : -sign * h;
        Matrix_BuildOrtho(projection, w, hh, 1.0f, 32000.0f);
    }
    GR_SetMatrices(nullptr, view, projection);
}

void GR_WorldMatrixCull() {
    using namespace view_area_detail;
    // The dirty count stands in for comparing matrices: an unchanged count skips the inversion.
    if (g_seenDirtyCount == g_WorldMatrixDirtyCount) return;
    g_seenDirtyCount = g_WorldMatrixDirtyCount;
    const float* world = GR_Matrix_Get(MATRIX_WORLD);
    float m[16];
    std::memcpy(m, world, sizeof(m));
    Matrix_Invert(m, world);   // a singular world matrix is used as it is
    const float xs[4] = {static_cast<float>(g_cull[0]), static_cast<float>(g_cull[2]), static_cast<float>(g_cull[2]),
                         static_cast<float>(g_cull[0])};
    const float ys[4] = {static_cast<float>(g_cull[1]), static_cast<float>(g_cull[1]), static_cast<float>(g_cull[3]),
                         static_cast<float>(g_cull[3])};
    // All four corners are transformed because a turned or mirrored world can make any of them the
    // extreme one. The first corner seeds the box, which needs no start values.
    for (int k = 0; k < 4; ++k) {
        const int32_t px = static_cast<int32_t>(xs[k] * m[0] + ys[k] * m[4] + m[12]);
        const int32_t py = static_cast<int32_t>(xs[k] * m[1] + ys[k] * m[5] + m[13]);
        if (k == 0 || px < g_worldBox[0]) g_worldBox[0] = px;
        if (k == 0 || py < g_worldBox[1]) g_worldBox[1] = py;
        if (k == 0 || px > g_worldBox[2]) g_worldBox[2] = px;
        if (k == 0 || py > g_worldBox[3]) g_worldBox[3] = py;
    }
}

void GR_GetWorldCullBox(int32_t out[4]) { std::memcpy(out, view_area_detail::g_worldBox, sizeof(int32_t) * 4); }

void GR_SetViewCullRectExact(const int32_t rect[4]) {
    std::memcpy(view_area_detail::g_cull, rect, sizeof(int32_t) * 4);
}
