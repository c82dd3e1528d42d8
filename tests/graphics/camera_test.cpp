// Cameras without a context: following a target inside its border, the room
// clamp, the speed limit, the dirty flag, the manager's ids, cache, clones
// and destruction, and the camera built-ins.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "data/buffer.h"
#include "graphics/camera_views.h"
#include "graphics/view_area.h"
#include "script/value/ref_array.h"
#include "script/value/rvalue.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/runtime_error.h"

namespace {

struct Target {
    float x = 0, y = 0;
    bool present = true;
};
Target g_target;
int32_t g_roomWidth = 1000, g_roomHeight = 500;
int32_t g_viewCameras[8] = {-1, -1, -1, -1, -1, -1, -1, -1};

class Cameras : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = g_CameraHooks;
        g_target = Target{};
        g_roomWidth = 1000, g_roomHeight = 500;
        for (int32_t& id : g_viewCameras) id = -1;
        g_CameraHooks.roomSize = [](int32_t* w, int32_t* h) {
            *w = g_roomWidth;
            *h = g_roomHeight;
            return true;
        };
        g_CameraHooks.followTarget = [](int32_t, float* x, float* y) {
            *x = g_target.x;
            *y = g_target.y;
            return g_target.present;
        };
        g_CameraHooks.viewCameraId = [](int32_t view) { return g_viewCameras[view]; };
        Camera_ResetForGameData();
    }
    void TearDown() override {
        g_CameraManager.FreeAll();
        g_CameraManager.m_defaultId = -1;
        g_CameraHooks = m_saved;
    }
    // A 100 x 100 view at (x, y) following object 0.
    static CCamera* Follower(float x, float y, float border, float speed) {
        return g_CameraManager.CreateFromRoomView(x, y, 100, 100, 0, border, border, speed, speed);
    }
    CameraHooks m_saved;
};

TEST_F(Cameras, FollowKeepsTheTargetInsideTheBorder) {
    struct Case {
        const char* name;
        float viewX, border, speed, targetX;
        float expectedX;
    };
    for (const Case& c : {
             Case{"inside the border: no move", 100, 20, -1, 150, 100},
             Case{"past the right border", 100, 20, -1, 190.5f, 110},   // floor(190.5) + 20 - 100
             Case{"past the left border", 100, 20, -1, 105, 85},
             Case{"border of half the view or more centres", 100, 50, -1, 300, 250},
             Case{"speed limits the move", 100, 20, 4, 190, 104},
             Case{"speed 0 never moves", 100, 20, 0, 400, 100},
             Case{"clamped at the room's left", 10, 20, -1, 5, 0},
             Case{"clamped at the room's right", 800, 20, -1, 995, 900},
         }) {
        SCOPED_TRACE(c.name);
        CCamera* camera = Follower(c.viewX, 0, c.border, c.speed);
        g_target = Target{c.targetX, 50, true};
        camera->Update();
        EXPECT_FLOAT_EQ(camera->GetViewX(), c.expectedX);
        EXPECT_FALSE(camera->NeedsRebuild());
        // The view matrix follows: its inverse holds the new centre.
        EXPECT_FLOAT_EQ(camera->GetInverseViewMat()[12], c.expectedX + 50);
    }
    // A view wider than the room ends at room width - view width.
    g_roomWidth = 60;
    CCamera* wide = Follower(0, 0, 20, -1);
    g_target = Target{30, 30, true};
    wide->Update();
    EXPECT_FLOAT_EQ(wide->GetViewX(), -40);
    // No target to follow: the view stays.
    g_target.present = false;
    wide->SetViewX(7);
    wide->Update();
    EXPECT_FLOAT_EQ(wide->GetViewX(), 7);
}

TEST_F(Cameras, DirtyCamerasRebuildOnApplyAndUpdate) {
    CCamera* c = g_CameraManager.CreateCamera();
    c->SetViewWidth(64);
    c->SetViewHeight(32);
    c->SetViewAngle(30);
    c->MarkDirty();
    c->Apply();
    EXPECT_FALSE(c->NeedsRebuild());
    EXPECT_TRUE(c->IsOrthographic());
    EXPECT_FLOAT_EQ(c->GetInverseViewMat()[12], 32);
    int32_t cull[4];
    GR_GetViewCullRect(cull);   // the turned rectangle's bounds
    EXPECT_LT(cull[0], 0);
    EXPECT_GT(cull[2], 64);
    // Matrices set by script keep the flag; a singular one is its own inverse.
    const float zero[16] = {};
    c->MarkDirty();
    c->SetViewMat(zero);
    EXPECT_TRUE(c->NeedsRebuild());
    EXPECT_EQ(c->GetInverseViewMat()[0], 0.0f);
    c->Update();
    EXPECT_FALSE(c->NeedsRebuild());
    EXPECT_NE(c->GetViewMat()[15], 0.0f);
    // A perspective projection makes the camera not 2-D.
    c->Build2DViewPerspective(32, 16);
    EXPECT_TRUE(c->IsPerspective());
    EXPECT_FALSE(c->IsOrthographic());
    g_CameraManager.SetActiveCamera(c->GetID());
    EXPECT_TRUE(Camera_ActiveIsPerspective());
    g_CameraManager.SetActiveCamera(-1);
    EXPECT_FALSE(Camera_ActiveIsPerspective());
}

TEST_F(Cameras, ManagerIdsCacheClonesAndDestruction) {
    ASSERT_EQ(g_CameraManager.m_defaultId, 0);
    ASSERT_NE(g_CameraManager.GetCamera(0), nullptr);
    CCamera* a = g_CameraManager.CreateCamera();
    CCamera* b = g_CameraManager.CreateCamera();
    EXPECT_EQ(a->GetID(), 1);
    EXPECT_EQ(b->GetID(), 2);
    a->SetTarget(5);
    a->SetBeginScript(3);
    a->SetViewX(12);
    const int32_t clone = Camera_Clone(1);
    EXPECT_EQ(clone, 3);
    EXPECT_EQ(g_CameraManager.GetCamera(clone)->GetTarget(), 5);
    EXPECT_EQ(g_CameraManager.GetCamera(clone)->GetBeginScript(), 3);
    EXPECT_FLOAT_EQ(g_CameraManager.GetCamera(clone)->GetViewX(), 12);
    EXPECT_EQ(Camera_Clone(77), -1);

    g_viewCameras[0] = 2;
    g_CameraManager.RefreshCache();
    g_CameraManager.SetActiveCamera(2);
    EXPECT_EQ(g_CameraManager.GetActiveCamera(), b);
    Camera_Destroy(2);
    EXPECT_EQ(g_CameraManager.GetActiveCamera(), nullptr);
    EXPECT_EQ(g_CameraManager.GetCamera(2), nullptr);   // not handed out from the cache
    EXPECT_EQ(g_CameraManager.GetCamera(3), g_CameraManager.GetCamera(clone));
    EXPECT_EQ(g_CameraManager.Count(), 3);
    float m[16];
    EXPECT_FALSE(Camera_GetInverseViewProj(2, m));
    EXPECT_TRUE(Camera_GetInverseViewProj(3, m));

    const int32_t fromView = Camera_CreateFromView(10, 20, 300, 200, 0, 4, 32, 16, 2, 3);
    CCamera* v = g_CameraManager.GetCamera(fromView);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetTarget(), 4);
    EXPECT_FLOAT_EQ(v->GetBorderX(), 32);
    EXPECT_FLOAT_EQ(v->GetSpeedY(), 3);
    EXPECT_FLOAT_EQ(v->GetInverseViewMat()[13], 120);

    g_CameraManager.FreeAll();
    EXPECT_EQ(g_CameraManager.GetCamera(0), nullptr);
    EXPECT_EQ(g_CameraManager.CreateCamera()->GetID(), 0);
}

}  // namespace

TEST_F(Cameras, SavedGameBlockRestoresCamerasAndTheirIds) {
    CCamera* a = g_CameraManager.CreateFromRoomView(10, 20, 300, 200, 7, 32, 16, 2, 3);
    a->SetEndScript(4);
    a->MarkDirty();
    Buffer_Standard saved(64, BUFFER_GROW, 1);
    ASSERT_TRUE(g_CameraManager.SaveState(&saved));
    const int32_t savedSize = saved.m_position;
    ASSERT_EQ(savedSize, 4 + 2 * (4 + 4 + 96 * 4 + 9 * 4 + 6 * 4));
    Camera_Destroy(a->GetID());
    g_CameraManager.CreateCamera();   // id 2

    // A block cut short is refused and changes nothing.
    Buffer_Standard cut(savedSize - 8, BUFFER_FIXED, 1);
    for (int32_t k = 0; k < savedSize - 8; ++k) {
        RValue byte = RValue_MakeUndefined();
        saved.Peek(k, BUFFER_U8, &byte);
        cut.Write(BUFFER_U8, &byte);
    }
    cut.Seek(0, 0);
    ASSERT_FALSE(g_CameraManager.LoadState(&cut));
    EXPECT_NE(g_CameraManager.GetCamera(2), nullptr);

    saved.Seek(0, 0);
    ASSERT_TRUE(g_CameraManager.LoadState(&saved));
    EXPECT_EQ(g_CameraManager.Count(), 2);   // the default camera and camera 1
    EXPECT_EQ(g_CameraManager.GetCamera(2), nullptr);
    const CCamera* back = g_CameraManager.GetCamera(1);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetTarget(), 7);
    EXPECT_EQ(back->GetEndScript(), 4);
    EXPECT_FLOAT_EQ(back->GetBorderX(), 32);
    EXPECT_FLOAT_EQ(back->GetInverseViewMat()[13], 120);
    EXPECT_TRUE(back->NeedsRebuild());
    EXPECT_GE(g_CameraManager.CreateCamera()->GetID(), 2);   // never a loaded id again
}

// ---- The camera built-ins ----

namespace {

RValue N(double v) {
    RValue r = RValue_MakeUndefined();
    r.kind = VALUE_REAL;
    r.val = v;
    return r;
}

RValue Call(const char* name, std::vector<RValue> args) {
    int32_t id = -1;
    if (!Function_Find(name, &id)) {
        InitCameraFunctions();
        EXPECT_TRUE(Function_Find(name, &id)) << name;
    }
    BuiltinFunction* record = nullptr;
    TBuiltinFunction fn = nullptr;
    int32_t argc = 0;
    uint8_t flag = 0;
    Function_GetInfo(id, &record, &fn, &argc, &flag);
    RValue result = RValue_MakeUndefined();
    fn(&result, nullptr, nullptr, static_cast<int32_t>(args.size()), args.data());
    for (RValue& a : args) RValue_Release(&a);
    return result;
}

std::string LastError() {
    return g_Error.last.Kind() == VALUE_STRING ? RValue_GetString(&g_Error.last) : "";
}

TEST_F(Cameras, BuiltinsCreateSetAndReadCameras) {
    // Errors are reported without a window and end nothing.
    const bool headless = g_Error.headless;
    g_Error.headless = true;
    const double id = Call("camera_create_view", {N(10), N(20), N(320), N(240)}).val;
    EXPECT_GE(id, 1.0);
    EXPECT_EQ(Call("camera_get_view_speed_x", {N(id)}).val, -1.0);   // camera_create_view: unlimited
    EXPECT_EQ(Call("camera_get_view_target", {N(id)}).val, -1.0);
    const double plain = Call("camera_create", {}).val;
    EXPECT_EQ(Call("camera_get_view_speed_x", {N(plain)}).val, 0.0);
    Call("camera_set_view_pos", {N(id), N(50), N(60)});
    EXPECT_TRUE(g_CameraManager.GetCamera(static_cast<int32_t>(id))->NeedsRebuild());
    EXPECT_EQ(Call("camera_get_view_x", {N(id)}).val, 50.0);
    Call("camera_set_view_speed", {N(plain), N(3), N(4)});
    EXPECT_FALSE(g_CameraManager.GetCamera(static_cast<int32_t>(plain))->NeedsRebuild());
    EXPECT_EQ(Call("camera_get_view_speed_y", {N(plain)}).val, 4.0);

    RValue m = Call("camera_get_view_mat", {N(id)});
    ASSERT_EQ(m.Kind(), VALUE_ARRAY);
    EXPECT_EQ(RefArray_RowLength(&m, 0), 16);
    RValue_Release(&m);
    EXPECT_EQ(Call("camera_get_view_mat", {N(999)}).val, -1.0);   // a missing camera: -1, not an array

    // A matrix of the wrong size is refused and leaves the camera as it was.
    RValue small = RValue_MakeUndefined();
    RefArray_NewRow(&small, 4);
    Call("camera_set_proj_mat", {N(id), small});
    EXPECT_NE(LastError().find("camera_set_proj_mat() - must be 16 entries in array"), std::string::npos);
    Call("camera_set_view_mat", {N(id), N(1)});
    EXPECT_NE(LastError().find("camera_set_view_mat() - array invalid"), std::string::npos);
    Call("camera_destroy", {});
    EXPECT_NE(LastError().find("camera_destroy() - wrong number of arguments"), std::string::npos);

    EXPECT_EQ(Call("camera_get_default", {}).val, 0.0);
    Call("camera_set_default", {N(999)});
    EXPECT_EQ(Call("camera_get_default", {}).val, 0.0);
    EXPECT_EQ(Call("camera_get_active", {}).val, -1.0);
    Call("camera_destroy", {N(id)});
    EXPECT_EQ(Call("camera_get_view_x", {N(id)}).val, -1.0);
    // The last report goes with the test: later tests read their own.
    RValue_Release(&g_Error.last);
    Error_ResetForRelaunch();
    g_Error.headless = headless;
}

}  // namespace

// A room view's camera made at load builds its matrices when first asked for:
// what it answers then, and what a saved game holds, equals a camera built at
// once from the same view.
TEST_F(Cameras, ARoomViewCameraBuiltWhenFirstAskedForEqualsOneBuiltAtOnce) {
    CCamera* now = g_CameraManager.CreateFromRoomView(10, 20, 300, 200, 7, 32, 16, 2, 3);
    const int32_t later = Camera_CreateFromView(10, 20, 300, 200, 0, 7, 32, 16, 2, 3);
    const int32_t saved = Camera_CreateFromView(10, 20, 300, 200, 0, 7, 32, 16, 2, 3);
    EXPECT_EQ(later, now->GetID() + 1);
    EXPECT_EQ(saved, now->GetID() + 2);

    // The third is first met by the saved game's block: its record equals the
    // first camera's, id aside.
    Buffer_Standard block(64, BUFFER_GROW, 1);
    ASSERT_TRUE(g_CameraManager.SaveState(&block));
    // The count, then per camera a presence word, the id and the rest.
    const int32_t record = 4 + 4 + 96 * 4 + 9 * 4 + 6 * 4;
    ASSERT_EQ(block.m_position, 4 + 4 * record);
    auto bytesAfterId = [&](int32_t camera) {
        std::vector<double> out;
        for (int32_t k = 8; k < record; ++k) {
            RValue byte = RValue_MakeUndefined();
            block.Peek(4 + camera * record + k, BUFFER_U8, &byte);
            out.push_back(byte.val);
        }
        return out;
    };
    const std::vector<double> a = bytesAfterId(1), c = bytesAfterId(3);
    EXPECT_EQ(a, c);

    CCamera* built = g_CameraManager.GetCamera(later);
    ASSERT_NE(built, nullptr);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(built->GetViewMat()[k], now->GetViewMat()[k]) << k;
        EXPECT_EQ(built->GetProjMat()[k], now->GetProjMat()[k]) << k;
        EXPECT_EQ(built->GetInverseViewProjMat()[k], now->GetInverseViewProjMat()[k]) << k;
    }
    EXPECT_EQ(built->GetViewX(), 10.0f);
    EXPECT_EQ(built->GetTarget(), 7);
    EXPECT_TRUE(built->IsOrthographic());
    EXPECT_FALSE(built->NeedsRebuild());
}

// Room view cameras only take their ids at load: one destroyed before it is
// made never appears, the rest are made under their ids when asked for, in
// id order among the cameras made since, and new cameras number past them.
TEST_F(Cameras, ReservedViewCamerasKeepTheirIdsAndOrder) {
    const int32_t first = Camera_CreateFromView(0, 0, 320, 240, 0, -1, 0, 0, 0, 0);
    const int32_t second = Camera_CreateFromView(5, 5, 320, 240, 0, -1, 0, 0, 0, 0);
    const int32_t third = Camera_CreateFromView(9, 9, 320, 240, 0, -1, 0, 0, 0, 0);
    CCamera* made = g_CameraManager.CreateCamera();
    EXPECT_EQ(made->GetID(), third + 1);
    const int32_t before = g_CameraManager.Count();

    Camera_Destroy(second);
    EXPECT_EQ(g_CameraManager.Count(), before - 1);
    EXPECT_EQ(g_CameraManager.GetCamera(second), nullptr);

    // Made out of order: the list stays ascending, so each is found by id.
    ASSERT_NE(g_CameraManager.GetCamera(third), nullptr);
    ASSERT_NE(g_CameraManager.GetCamera(first), nullptr);
    EXPECT_EQ(g_CameraManager.GetCamera(first)->GetViewX(), 0.0f);
    EXPECT_EQ(g_CameraManager.GetCamera(third)->GetViewX(), 9.0f);
    EXPECT_EQ(g_CameraManager.GetCamera(made->GetID()), made);
    EXPECT_EQ(g_CameraManager.Count(), before - 1);

    // The saved block holds every camera once, in ascending ids, reserved
    // ones too; a camera made after it numbers past them all.
    const int32_t fourth = Camera_CreateFromView(1, 1, 64, 64, 0, -1, 0, 0, 0, 0);
    Buffer_Standard block(64, BUFFER_GROW, 1);
    ASSERT_TRUE(g_CameraManager.SaveState(&block));
    const int32_t record = 4 + 4 + 96 * 4 + 9 * 4 + 6 * 4;
    ASSERT_EQ(block.m_position, 4 + g_CameraManager.Count() * record);
    int32_t last = -1;
    for (int32_t k = 0; k < g_CameraManager.Count(); ++k) {
        int32_t id = 0;
        std::memcpy(&id, block.m_pData + 4 + k * record + 4, 4);  // after the presence word
        EXPECT_GT(id, last);
        EXPECT_NE(id, second);
        last = id;
    }
    EXPECT_EQ(last, fourth);
    EXPECT_EQ(g_CameraManager.CreateCamera()->GetID(), fourth + 1);
}
