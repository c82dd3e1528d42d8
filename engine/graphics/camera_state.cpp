// The cameras' saved-game block, through the buffer's typed writes.
#include <memory>
#include <vector>

#include "data/buffer.h"
#include "graphics/camera_views.h"
#include "script/value/rvalue.h"
#include "script/vm/arguments.h"

namespace camera_state_detail {

// Both value types used here, 32-bit integers and floats, pass through a double without loss.
void Put(IBuffer* b, int32_t type, double v) {
    RValue r = RValue_MakeUndefined();
    RValue_SetReal(&r, v);
    b->Write(type, &r);
}

bool Get(IBuffer* b, int32_t type, double& out) {
    RValue r = RValue_MakeUndefined();
    // Read reports success as 0. The number is taken out before the value is released, and a
    // failed read yields 0.0.
    const bool ok = b->Read(type, &r) == 0;
    out = ok ? RValue_ToReal(&r) : 0.0;
    RValue_Release(&r);
    return ok;
}

bool GetFloats(IBuffer* b, float* out, int32_t n) {
    double v = 0;
    for (int32_t k = 0; k < n; ++k) {
        // Stops at the first failed read, with the earlier elements already overwritten.
        if (!Get(b, BUFFER_F32, v)) return false;
        out[k] = static_cast<float>(v);
    }
    return true;
}

bool GetInt(IBuffer* b, int32_t& out) {
    double v = 0;
    if (!Get(b, BUFFER_S32, v)) return false;
    out = static_cast<int32_t>(v);
    return true;
}

}  // namespace camera_state_detail

// Writes 112 values: the id, six matrices of 16 floats, nine floats and six integers. Deserialise
// reads by position alone, so any change of order, type or count must be made in both.
void CCamera::Serialise(IBuffer* b) const {
    using namespace camera_state_detail;
    Put(b, BUFFER_S32, m_id);
    for (const float* m : {m_projection, m_view, m_viewProjection, m_inverseProjection, m_inverseView,
                           m_inverseViewProjection})
        for (int k = 0; k < 16; ++k) Put(b, BUFFER_F32, m[k]);
    for (float v : {m_viewX, m_viewY, m_viewWidth, m_viewHeight, m_speedX, m_speedY, m_borderX, m_borderY, m_angle})
        Put(b, BUFFER_F32, v);
    for (int32_t v : {m_target, m_beginScript, m_endScript, m_updateScript, m_is2D ? 1 : 0, m_dirty ? 1 : 0})
        Put(b, BUFFER_S32, v);
}

bool CCamera::Deserialise(IBuffer* b) {
    using namespace camera_state_detail;
    // The scalars are collected here and assigned once all reads have succeeded, but the id and
    // matrices are written straight into the camera. After a failure the camera is half filled and
    // must be dropped, as ReadState does.
    float floats[9];
    int32_t ints[6];
    if (!GetInt(b, m_id)) return false;
    for (float* m : {m_projection, m_view, m_viewProjection, m_inverseProjection, m_inverseView,
                     m_inverseViewProjection})
        if (!GetFloats(b, m, 16)) return false;
    if (!GetFloats(b, floats, 9)) return false;
    for (int32_t& v : ints)
        if (!GetInt(b, v)) return false;
    m_viewX = floats[0], m_viewY = floats[1], m_viewWidth = floats[2], m_viewHeight = floats[3];
    m_speedX = floats[4], m_speedY = floats[5], m_borderX = floats[6], m_borderY = floats[7], m_angle = floats[8];
    m_target = ints[0], m_beginScript = ints[1], m_endScript = ints[2], m_updateScript = ints[3];
    m_is2D = ints[4] != 0;
    m_dirty = ints[5] != 0;
    return true;
}

bool CCameraManager::SaveState(IBuffer* b) {
    // A saved game holds every camera, made or only reserved.
    MakeAllReserved();
    camera_state_detail::Put(b, BUFFER_S32, static_cast<double>(m_cameras.size()));
    for (CCamera* c : m_cameras) {
        // The pending flag isn't part of the block, so a camera saved unbuilt would come back with
        // its starting matrices and nothing to trigger the build.
        c->BuildIfPending();
        // A presence mark before each camera. It is 1 for every camera written here, while the
        // reader also accepts 0 and skips that entry.
        camera_state_detail::Put(b, BUFFER_S32, 1);
        c->Serialise(b);
    }
    return true;
}

bool CCameraManager::ReadState(IBuffer* b, std::vector<std::unique_ptr<CCamera>>& out) {
    using namespace camera_state_detail;
    out.clear();
    int32_t count = 0;
    if (!GetInt(b, count) || count < 0) return false;
    for (int32_t k = 0; k < count; ++k) {
        int32_t present = 0;
        if (!GetInt(b, present)) return false;
        if (present == 0) continue;
        auto c = std::make_unique<CCamera>();
        if (!c->Deserialise(b)) return false;
        // The manager keeps its cameras in ascending id order.
        if (c->m_id < -1 || (c->m_id != -1 && !out.empty() && out.back()->m_id >= c->m_id)) return false;
        // An id of -1 is let through as well, and CommitState gives such a camera a number.
        out.push_back(std::move(c));
    }
    return true;
}

// Destroying the old cameras one by one also clears the active camera and the cache entries that
// point at them. Ownership of the loaded ones then passes to the manager's raw pointers.
void CCameraManager::CommitState(std::vector<std::unique_ptr<CCamera>>& loaded) {
    while (!m_cameras.empty()) DestroyCamera(m_cameras.front()->m_id);
    m_reserved.clear();
    m_reservedLive = 0;
    for (auto& c : loaded) {
        if (c->m_id == -1) c->m_id = m_nextId++;
        // Ids stay unique: new cameras are numbered past every loaded one.
        if (c->m_id >= m_nextId) m_nextId = c->m_id + 1;
        m_cameras.push_back(c.release());
    }
    loaded.clear();
    m_lastFound = -1;
    // Comes last because it looks cameras up by id, so the new list must be complete.
    RefreshCache();
}

bool CCameraManager::LoadState(IBuffer* b) {
    // Everything is read before anything is replaced.
    std::vector<std::unique_ptr<CCamera>> loaded;
    if (!ReadState(b, loaded)) return false;
    CommitState(loaded);
    return true;
}
