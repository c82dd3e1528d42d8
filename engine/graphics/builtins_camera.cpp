// The camera and view built-ins over the camera manager and the room's view
// variables. Every one answers -1 first;
// a camera id that names no camera leaves it at that.
#include <cstdio>

#include "graphics/camera_views.h"
#include "script/value/ref_array.h"
#include "script/value/rvalue.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/builtin_variables.h"
#include "script/vm/runtime_error.h"

namespace builtins_camera_detail {

// Lets scripts create, change and query cameras by id, and read or write view variables by view
// number. Most camera functions start in Camera, which stores -1 as the result, checks the
// argument count and looks up the id in argument 0; a null from it ends the call. Getters then
// replace the -1, while setters leave it and act on the CCamera, marking it dirty where the
// rectangle or angle changed. The view functions use no camera and forward to the accessors in
// g_VariableTable. InitCameraFunctions hands the name table to the function registry.
void Real(RValue* r, double v) {
    r->kind = VALUE_REAL;
    r->val = v;
}

// The argument count check of the fixed-count built-ins.
bool Count(const char* name, int32_t argc, int32_t wanted) {
    // The match is exact, so surplus arguments are refused as well as missing ones.
    if (argc == wanted) return true;
    char message[128];
    std::snprintf(message, sizeof(message), "%s() - wrong number of arguments", name);
    Error_Show(message, false);
    return false;
}

// The camera named by argument 0, after the count check; none: null.
CCamera* Camera(const char* name, RValue* r, int32_t argc, RValue* a, int32_t wanted) {
    // Stored before either check, so a wrong count and an unknown id give the script the same -1.
    Real(r, -1);
    if (!Count(name, argc, wanted)) return nullptr;
    // Argument 0 is read only after the count check has shown that it exists; the callers here ask
    // for at least one argument.
    return g_CameraManager.GetCamera(ZoGetInt32(a, 0));
}

// Element k of the script array is m[k], the order MatrixIn reads back, so a matrix fetched from
// one camera can be given to another unchanged.
void MatrixOut(RValue* r, const float* m) {
    RValue* row = RefArray_NewRow(r, 16);
    for (int k = 0; k < 16; ++k) Real(&row[k], m[k]);
}

// Reads the 16 floats of an array's first row; false (reported) otherwise.
bool MatrixIn(const char* name, const RValue* v, float out[16]) {
    char message[160];
    // The kind is tested first, so the row count is asked only of a value that is an array.
    if (v->Kind() != VALUE_ARRAY || RefArray_RowCount(v) < 1) {
        std::snprintf(message, sizeof(message), "%s() - array invalid (has it been created properly?)", name);
        Error_ShowRuntime(message, false);
        return false;
    }
    // Row 0 alone must hold all 16 entries; further rows are not looked at.
    if (RefArray_RowLength(v, 0) != 16) {
        std::snprintf(message, sizeof(message), "%s() - must be 16 entries in array", name);
        Error_ShowRuntime(message, false);
        return false;
    }
    // out is written only after both checks, so a refused array leaves it as it was. An element
    // that cannot be found becomes 0, and the reals are narrowed to float.
    for (int32_t k = 0; k < 16; ++k) {
        const RValue* e = RefArray_ElementForRead(v, k);
        out[k] = e != nullptr ? static_cast<float>(RValue_ToReal(e)) : 0.0f;
    }
    return true;
}

// Gives the functions the one signature that the registration table takes. The two instances stay
// unnamed because no camera function needs them, and the attributes cover bodies that ignore an
// argument.
#define CAM_FN(fn) \
    void fn([[maybe_unused]] RValue* r, CInstance*, CInstance*, [[maybe_unused]] int32_t argc, [[maybe_unused]] RValue* a)

CAM_FN(Create) {
    Real(r, -1);
    // Checked by hand because Camera would look for an id in argument 0, and there is none yet.
    if (argc != 0) {
        Error_Show("camera_create() - doesn't take any arguments", false);
        return;
    }
    Real(r, g_CameraManager.CreateCamera()->GetID());
}

// Takes x, y, width and height, then optionally angle, target, two speeds and two borders. The
// count varies, so its table row holds -1 and the minimum is checked here. An omitted value gets a
// default: 0 for angle and borders, -1 for target and speeds.
CAM_FN(CreateView) {
    Real(r, -1);
    if (argc < 4) {
        Error_Show("camera_create_view() - must have at least 4 arguments", false);
        return;
    }
    // Created after the count check, so a refused call leaves no camera behind.
    CCamera* c = g_CameraManager.CreateCamera();
    c->SetViewX(ZoGetFloat(a, 0));
    c->SetViewY(ZoGetFloat(a, 1));
    c->SetViewWidth(ZoGetFloat(a, 2));
    c->SetViewHeight(ZoGetFloat(a, 3));
    c->SetViewAngle(argc > 4 ? ZoGetFloat(a, 4) : 0.0f);
    c->SetTarget(argc > 5 ? ZoGetInt32(a, 5) : -1);
    // Each half has its own default: with seven arguments the x speed is the script's and the y
    // speed is -1.
    c->SetSpeed(argc > 6 ? ZoGetFloat(a, 6) : -1.0f, argc > 7 ? ZoGetFloat(a, 7) : -1.0f);
    c->SetBorder(argc > 8 ? ZoGetFloat(a, 8) : 0.0f, argc > 9 ? ZoGetFloat(a, 9) : 0.0f);
    // Comes after the size and angle are set and builds at once instead of marking the camera
    // dirty. Build2DView is given the centre, not the corner: x 100, y 50, width 640 and height
    // 480 give 420, 290.
    c->Build2DView(c->GetViewX() + c->GetViewWidth() * 0.5f, c->GetViewY() + c->GetViewHeight() * 0.5f);
    Real(r, c->GetID());
}

// The lookup serves only as a check; the manager destroys by id, so the id is read again. An
// unknown id never reaches DestroyCamera.
CAM_FN(Destroy) {
    if (Camera("camera_destroy", r, argc, a, 1) != nullptr) g_CameraManager.DestroyCamera(ZoGetInt32(a, 0));
}
CAM_FN(Apply) {
    if (CCamera* c = Camera("camera_apply", r, argc, a, 1)) c->Apply();
}
// Has no id argument, so it does not go through Camera; without an active camera the answer is -1.
CAM_FN(GetActive) {
    const CCamera* c = g_CameraManager.GetActiveCamera();
    Real(r, c != nullptr ? c->GetID() : -1);
}
CAM_FN(GetDefault) {
    Real(r, -1);
    // The stored default id is confirmed with the manager, so an id that no longer names a camera
    // is answered with -1.
    if (g_CameraManager.GetCamera(g_CameraManager.m_defaultId) != nullptr) Real(r, g_CameraManager.m_defaultId);
}
CAM_FN(SetDefault) {
    const int32_t id = ZoGetInt32(a, 0);
    // An unknown id leaves the present default in place.
    if (g_CameraManager.GetCamera(id) != nullptr) {
        g_CameraManager.m_defaultId = id;
        // Runs after the new id is stored, so the refresh sees the new default.
        g_CameraManager.RefreshCache();
    }
}

// The camera is looked up before the array is examined, so an unknown id ends the call without an
// array message. The matrix is handed over only when MatrixIn has filled all 16 floats. The script
// gets -1 even when the matrix was set.
CAM_FN(SetViewMat) {
    float m[16];
    if (CCamera* c = Camera("camera_set_view_mat", r, argc, a, 2))
        if (MatrixIn("camera_set_view_mat", &a[1], m)) c->SetViewMat(m);
}
// Follows the same steps as SetViewMat, for the projection.
CAM_FN(SetProjMat) {
    float m[16];
    if (CCamera* c = Camera("camera_set_proj_mat", r, argc, a, 2))
        if (MatrixIn("camera_set_proj_mat", &a[1], m)) c->SetProjMat(m);
}
// MatrixOut replaces the -1 with an array, so a script can tell a missing camera by the kind of
// the answer.
CAM_FN(GetViewMat) {
    if (CCamera* c = Camera("camera_get_view_mat", r, argc, a, 1)) MatrixOut(r, c->GetViewMat());
}
CAM_FN(GetProjMat) {
    if (CCamera* c = Camera("camera_get_proj_mat", r, argc, a, 1)) MatrixOut(r, c->GetProjMat());
}

// Setters of one or two values; those of the rectangle and angle mark the
// camera for a rebuild.
#define CAM_SET1(fn, name, call, dirty)                                  \
    CAM_FN(fn) {                                                         \
        if (CCamera* c = Camera(name, r, argc, a, 2)) {                  \
            c->call;                                                     \
            if (dirty) c->MarkDirty();                                   \
        }                                                                \
    }
// Wants three arguments, the id and two values. The call text is pasted after "c->", so it may
// hold two statements as long as the second names c itself. The one dirty test after them covers
// both.
#define CAM_SET2(fn, name, call, dirty)                                  \
    CAM_FN(fn) {                                                         \
        if (CCamera* c = Camera(name, r, argc, a, 3)) {                  \
            c->call;                                                     \
            if (dirty) c->MarkDirty();                                   \
        }                                                                \
    }
// The value text is likewise pasted after "c->", and the result is stored as a real whatever the
// getter's type.
#define CAM_GET(fn, name, value)                                         \
    CAM_FN(fn) {                                                         \
        if (CCamera* c = Camera(name, r, argc, a, 1)) Real(r, c->value); \
    }

// The last argument is the dirty flag: true for position, size and angle, false for scripts,
// speed, border and target. SetViewPos expands to c->SetViewX(...); c->SetViewY(...); and then
// MarkDirty.
CAM_SET1(SetUpdateScript, "camera_set_update_script", SetUpdateScript(ZoGetInt32(a, 1)), false)
CAM_SET1(SetBeginScript, "camera_set_begin_script", SetBeginScript(ZoGetInt32(a, 1)), false)
CAM_SET1(SetEndScript, "camera_set_end_script", SetEndScript(ZoGetInt32(a, 1)), false)
CAM_SET2(SetViewPos, "camera_set_view_pos", SetViewX(ZoGetFloat(a, 1)); c->SetViewY(ZoGetFloat(a, 2)), true)
CAM_SET2(SetViewSize, "camera_set_view_size", SetViewWidth(ZoGetFloat(a, 1)); c->SetViewHeight(ZoGetFloat(a, 2)),
         true)
CAM_SET2(SetViewSpeed, "camera_set_view_speed", SetSpeed(ZoGetFloat(a, 1), ZoGetFloat(a, 2)), false)
CAM_SET2(SetViewBorder, "camera_set_view_border", SetBorder(ZoGetFloat(a, 1), ZoGetFloat(a, 2)), false)
CAM_SET1(SetViewAngle, "camera_set_view_angle", SetViewAngle(ZoGetFloat(a, 1)), true)
CAM_SET1(SetViewTarget, "camera_set_view_target", SetTarget(ZoGetInt32(a, 1)), false)
CAM_GET(GetUpdateScript, "camera_get_update_script", GetUpdateScript())
CAM_GET(GetBeginScript, "camera_get_begin_script", GetBeginScript())
CAM_GET(GetEndScript, "camera_get_end_script", GetEndScript())
CAM_GET(GetViewX, "camera_get_view_x", GetViewX())
CAM_GET(GetViewY, "camera_get_view_y", GetViewY())
CAM_GET(GetViewWidth, "camera_get_view_width", GetViewWidth())
CAM_GET(GetViewHeight, "camera_get_view_height", GetViewHeight())
CAM_GET(GetViewSpeedX, "camera_get_view_speed_x", GetSpeedX())
CAM_GET(GetViewSpeedY, "camera_get_view_speed_y", GetSpeedY())
CAM_GET(GetViewBorderX, "camera_get_view_border_x", GetBorderX())
CAM_GET(GetViewBorderY, "camera_get_view_border_y", GetBorderY())
CAM_GET(GetViewAngle, "camera_get_view_angle", GetViewAngle())
CAM_GET(GetViewTarget, "camera_get_view_target", GetTarget())

// The view built-ins read and write the room's view variables of the same
// name through their getters and setters.
void ViewGet(const char* variable, RValue* r, CInstance* self, RValue* a) {
    // Looked up by name on each call, so no index has to be kept in step with the variable table.
    const int32_t id = BuiltInVariable_Find(variable);
    // A name that is not found, or a row without a getter, leaves r untouched.
    if (id < 0 || g_VariableTable.rows[id].getter == nullptr) return;
    // The view number becomes unsigned on the way: -1 arrives at the getter as 4294967295.
    g_VariableTable.rows[id].getter(self, static_cast<uint32_t>(ZoGetInt32(a, 0)), r);
}

void ViewSet(const char* variable, CInstance* self, RValue* a) {
    const int32_t id = BuiltInVariable_Find(variable);
    // A row without a setter makes the write do nothing, with no message.
    if (id < 0 || g_VariableTable.rows[id].setter == nullptr) return;
    // Zeroed first, so the fields that Real does not set hold zero. The script's value reaches the
    // setter as a real whatever kind it had.
    RValue value{};
    Real(&value, ZoGetReal(a, 1));
    g_VariableTable.rows[id].setter(self, static_cast<uint32_t>(ZoGetInt32(a, 0)), &value);
}

// Makes the getter and setter for one variable. self is passed on because the table's accessors
// take an instance; the argument count is not used.
#define VIEW_FNS(get, set, variable)                                                                  \
    void get(RValue* r, CInstance* self, CInstance*, int32_t, RValue* a) { ViewGet(variable, r, self, a); } \
    void set(RValue*, CInstance* self, CInstance*, int32_t, RValue* a) { ViewSet(variable, self, a); }

// The strings must equal the variable names in the table, since a misspelt one would be ignored
// silently by ViewGet and ViewSet.
VIEW_FNS(ViewGetCamera, ViewSetCamera, "view_camera")
VIEW_FNS(ViewGetVisible, ViewSetVisible, "view_visible")
VIEW_FNS(ViewGetXPort, ViewSetXPort, "view_xport")
VIEW_FNS(ViewGetYPort, ViewSetYPort, "view_yport")
VIEW_FNS(ViewGetWPort, ViewSetWPort, "view_wport")
VIEW_FNS(ViewGetHPort, ViewSetHPort, "view_hport")
VIEW_FNS(ViewGetSurfaceId, ViewSetSurfaceId, "view_surface_id")

const BuiltinRegistration kTable[] = {
    {"camera_create", Create, 0, 1},
    {"camera_create_view", CreateView, -1, 1},
    {"camera_destroy", Destroy, 1, 1},
    {"camera_apply", Apply, 1, 1},
    {"camera_get_active", GetActive, 0, 1},
    {"camera_get_default", GetDefault, 0, 1},
    {"camera_set_default", SetDefault, 1, 1},
    {"camera_set_view_mat", SetViewMat, 2, 1},
    {"camera_set_proj_mat", SetProjMat, 2, 1},
    {"camera_set_update_script", SetUpdateScript, 2, 1},
    {"camera_set_begin_script", SetBeginScript, 2, 1},
    {"camera_set_end_script", SetEndScript, 2, 1},
    {"camera_set_view_pos", SetViewPos, 3, 1},
    {"camera_set_view_size", SetViewSize, 3, 1},
    {"camera_set_view_speed", SetViewSpeed, 3, 1},
    {"camera_set_view_border", SetViewBorder, 3, 1},
    {"camera_set_view_angle", SetViewAngle, 2, 1},
    {"camera_set_view_target", SetViewTarget, 2, 1},
    {"camera_get_view_mat", GetViewMat, 1, 1},
    {"camera_get_proj_mat", GetProjMat, 1, 1},
    {"camera_get_update_script", GetUpdateScript, 1, 1},
    {"camera_get_begin_script", GetBeginScript, 1, 1},
    {"camera_get_end_script", GetEndScript, 1, 1},
    {"camera_get_view_x", GetViewX, 1, 1},
    {"camera_get_view_y", GetViewY, 1, 1},
    {"camera_get_view_width", GetViewWidth, 1, 1},
    {"camera_get_view_height", GetViewHeight, 1, 1},
    {"camera_get_view_speed_x", GetViewSpeedX, 1, 1},
    {"camera_get_view_speed_y", GetViewSpeedY, 1, 1},
    {"camera_get_view_border_x", GetViewBorderX, 1, 1},
    {"camera_get_view_border_y", GetViewBorderY, 1, 1},
    {"camera_get_view_angle", GetViewAngle, 1, 1},
    {"camera_get_view_target", GetViewTarget, 1, 1},
    {"view_get_camera", ViewGetCamera, 1, 1},
    {"view_set_camera", ViewSetCamera, 2, 1},
    {"view_get_visible", ViewGetVisible, 1, 1},
    {"view_set_visible", ViewSetVisible, 2, 1},
    {"view_get_xport", ViewGetXPort, 1, 1},
    {"view_set_xport", ViewSetXPort, 2, 1},
    {"view_get_yport", ViewGetYPort, 1, 1},
    {"view_set_yport", ViewSetYPort, 2, 1},
    {"view_get_wport", ViewGetWPort, 1, 1},
    {"view_set_wport", ViewSetWPort, 2, 1},
    {"view_get_hport", ViewGetHPort, 1, 1},
    {"view_set_hport", ViewSetHPort, 2, 1},
    {"view_get_surface_id", ViewGetSurfaceId, 1, 1},
    {"view_set_surface_id", ViewSetSurfaceId, 2, 1},
};

}  // namespace builtins_camera_detail

void InitCameraFunctions() {
    using namespace builtins_camera_detail;
    // The row count comes from the array itself, so a new row needs no other change.
    Function_AddTable(kTable, static_cast<int32_t>(sizeof(kTable) / sizeof(kTable[0])));
}
