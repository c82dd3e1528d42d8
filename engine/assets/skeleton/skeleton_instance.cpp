// An instance's skeleton state: making it, posing it by frame number (the
// frame is turned into animation time so that the skeleton follows
// image_index), copying it, and passing animation events to the instance.
#include "assets/skeleton/skeleton_instance.h"

#include <cmath>

#include "assets/skeleton_sprites.h"
#include "data/ds_pools.h"
#include "data/event_maps.h"

namespace skeleton_instance_detail {

// An animation event reaches the drawing instance as other event 59, with a
// map in event_data that lives only while the event runs.
void AnimationListener(const skel::FiredEvent& ev) {
    // The event goes to the instance being drawn, so one that fires while g_pDrawingInstance is
    // null is dropped, as is one without its EventData, whose name the map needs.
    CInstance* instance = g_pDrawingInstance;
    if (instance == nullptr || ev.data == nullptr) return;
    // A key that carries its own string wins, even an empty one; otherwise the text declared with
    // the event is used.
    const std::string& text = ev.hasString ? ev.stringValue : ev.data->stringValue;
    const int32_t map =
        CreateDsMap(5, "name", 0.0, ev.data->name.c_str(), "track", static_cast<double>(ev.track),
                    static_cast<const char*>(nullptr), "integer", static_cast<double>(ev.intValue),
                    static_cast<const char*>(nullptr), "float", static_cast<double>(ev.floatValue),
                    static_cast<const char*>(nullptr), "string", 0.0, text.c_str());
    g_SkeletonHooks.setEventData(map);
    g_SkeletonHooks.performOtherEvent(instance, 59);
    // The id is read back after the event rather than taken from `map`, so what is destroyed is
    // the map event_data then names, and nothing when that id is negative.
    const int32_t id = g_SkeletonHooks.eventData();
    if (id >= 0) {
        DsMutexGuard lock;
        DS_DestroyMapById(id);
    }
    g_SkeletonHooks.setEventData(-1);
}

}  // namespace skeleton_instance_detail

int32_t Skeleton_FramesPerSecond() { return g_SkeletonHooks.framesPerSecond(); }

int32_t Skeleton_FrameCountOf(const skel::Animation* animation) {
    if (animation == nullptr) return 0;
    // Half a frame is added before truncation: at 30 frames per second, 1.5 s gives 45.5 and so 45
    // frames, while 0.01 s gives 0.8 and so 0, which callers must not divide by.
    const float n = static_cast<float>(Skeleton_FramesPerSecond()) * animation->duration + 0.5f;
    // The float constant rounds up to 2^31, so the test catches each value too large for int32_t,
    // whose conversion would be undefined.
    return n >= 2147483647.0f ? INT32_MAX : static_cast<int32_t>(n);
}

CSkeletonInstance::CSkeletonInstance(const CSkeletonSprite* sprite) {
    Init(sprite != nullptr ? sprite->m_pData.get() : nullptr);
}

// The order follows who points at whom: the state was built on the mix table, slots may show
// created attachments, and those point at regions in the created atlases, so owners go after their
// users.
CSkeletonInstance::~CSkeletonInstance() {
    m_pState.reset();
    m_pMix.reset();
    m_pBounds.reset();
    m_pSkeleton.reset();
    m_createdAttachments.clear();
    m_createdAtlases.clear();
}

// Needs m_pState to exist. The last frame goes back to 0 with the new animation, because Pose
// measures its time step from m_lastFrame.
void CSkeletonInstance::SetOnTrack0(const skel::Animation* animation) {
    m_pCurrentAnimation = animation;
    m_lastFrame = 0;
    m_pState->SetAnimation(0, animation, true);
}

// Also runs on a used instance, from CopyFrom, so it first drops what an earlier run made. Null
// data or data without bones leaves m_pSkeleton and m_pState null, which Pose and GetFrameCount
// check for.
void CSkeletonInstance::Init(const skel::SkeletonData* data) {
    m_pState.reset();
    m_pMix.reset();
    m_pBounds.reset();
    m_pSkeleton.reset();
    m_createdAttachments.clear();
    m_createdAtlases.clear();
    m_pCurrentAnimation = nullptr;
    m_pData = data;
    if (data == nullptr || data->bones.empty()) return;
    m_pSkeleton = std::make_unique<skel::Skeleton>(data);
    // The root's setup scale is kept because Pose overwrites the root's scale with the caller's
    // scale times this factor.
    m_xScaleFactor = m_pSkeleton->bones[0].scaleX;
    m_yScaleFactor = m_pSkeleton->bones[0].scaleY;
    m_pMix = std::make_unique<skel::AnimationStateData>();
    m_pMix->data = data;
    m_pState = std::make_unique<skel::AnimationState>(m_pMix.get());
    m_pState->listener = skeleton_instance_detail::AnimationListener;
    if (!data->animations.empty()) SetOnTrack0(data->FindAnimation(data->animations.front()->name));
    if (data->defaultSkin != nullptr) m_pSkeleton->SetSkinByName(data->defaultSkin->name);
    m_pSkeleton->SetSlotsToSetupPose();
    m_pBounds = std::make_unique<skel::SkeletonBounds>();
}

void CSkeletonInstance::Pose(int32_t f, CInstance* instance, float x, float y, float xs, float ys, float angle) {
    if (m_pSkeleton == nullptr) return;
    skel::Skeleton& s = *m_pSkeleton;
    skel::Bone& root = s.bones[0];
    // The root gets a positive scale and the sign goes into flipX and flipY: with a setup scale of
    // 0.5, xs = -2 gives a root scale of 1 and flipX true.
    const float sx = std::fabs(m_xScaleFactor * xs), sy = std::fabs(m_yScaleFactor * ys);
    const bool unchanged = !m_dirty && f == m_lastFrame && x == s.x && y == s.y && sx == root.scaleX &&
                           sy == root.scaleY && angle == root.rotation;
    // An unchanged pose still goes on when an instance is given, since its event 58 may move bones
    // and the world transform must then be made again.
    if (unchanged && instance == nullptr) return;
    if (!unchanged) {
        const skel::TrackEntry* e = m_pState != nullptr ? m_pState->Current(0) : nullptr;
        if (e != nullptr && e->animation != nullptr) {
            const int32_t n = Skeleton_FrameCountOf(e->animation);
            if (n > 0) {
                // Time moves by the difference of the two frames modulo n. With n = 30, going from
                // 29 to 30 gives a = 0, b = 29 and k = -29, which the wrap test turns into 1, a
                // step forward; going from 10 back to 5 keeps k = -5, a step back in time.
                const int32_t a = f % n, b = m_lastFrame % n;
                int64_t k = int64_t{a} - b;
                if (int64_t{b} - a >= int64_t{n} - 1) k += n;
                const skel::Animation* current = m_pCurrentAnimation != nullptr ? m_pCurrentAnimation : e->animation;
                m_pState->Update(static_cast<float>(k) / static_cast<float>(n) * current->duration);
                m_pState->Apply(s);
            }
        }
        m_lastFrame = f;
        s.x = x;
        s.y = y;
        s.flipX = xs * m_xScaleFactor < 0;
        s.flipY = ys * m_yScaleFactor < 0;
        // Written after Apply, so the caller's scale and angle replace what the animation set on
        // the root bone.
        root.scaleX = sx;
        root.scaleY = sy;
        root.rotation = angle;
        m_dirty = false;
    }
    // The instance may adjust bones before the world transform is made.
    if (instance != nullptr) g_SkeletonHooks.performOtherEvent(instance, 58);
    s.UpdateWorldTransform();
    m_pBounds->Update(s, true);
}

void CSkeletonInstance::PoseAtTime(float t, float x, float y, float xs, float ys, float angle) {
    const skel::TrackEntry* e = m_pState != nullptr ? m_pState->Current(0) : nullptr;
    const int32_t n = e != nullptr && e->animation != nullptr ? Skeleton_FrameCountOf(e->animation) : 0;
    const float duration = m_pCurrentAnimation != nullptr ? m_pCurrentAnimation->duration : 0.0f;
    // Rounds to the nearest frame: 0.5 s of a 1 s animation with 30 frames gives 15.5 and so frame
    // 15. A zero duration, or a result that is not finite or is too large, poses frame 0.
    const float f = duration > 0 ? t / duration * static_cast<float>(n) + 0.5f : 0.0f;
    Pose(std::isfinite(f) && std::fabs(f) < 2e9f ? static_cast<int32_t>(f) : 0, nullptr, x, y, xs, ys, angle);
}

int32_t CSkeletonInstance::GetFrameCount(int32_t track) const {
    const skel::TrackEntry* e = m_pState != nullptr ? m_pState->Current(track) : nullptr;
    if (e == nullptr || e->animation == nullptr) return 0;
    return Skeleton_FrameCountOf(e->animation);
}

void CSkeletonInstance::CopyFrom(const CSkeletonInstance& source) {
    // This instance is emptied and rebuilt before the source's state is read, so the source must
    // be a different instance.
    Init(source.m_pData);
    if (m_pSkeleton == nullptr) return;
    const skel::TrackEntry* e = source.m_pState != nullptr ? source.m_pState->Current(0) : nullptr;
    if (e != nullptr && e->animation != nullptr)
        if (const skel::Animation* a = m_pData->FindAnimation(e->animation->name)) SetOnTrack0(a);
    if (source.m_pSkeleton != nullptr && source.m_pSkeleton->skin != nullptr) {
        const std::string& name = source.m_pSkeleton->skin->name;
        if (!name.empty())
            m_pSkeleton->SetSkinByName(name);
        else if (m_pData->defaultSkin != nullptr)
            m_pSkeleton->SetSkinByName(m_pData->defaultSkin->name);
    }
    m_pSkeleton->SetSlotsToSetupPose();
    // Created attachments are remade, not shared, because an instance owns its own through
    // unique_ptr. They come before the slot loop, which sets attachments by name. One without a
    // region or page is passed over, since both are dereferenced here.
    for (const auto& a : source.m_createdAttachments) {
        if (a->kind != skel::ATTACHMENT_REGION || a->region == nullptr || a->region->page == nullptr) continue;
        const skel::AtlasRegion& r = *a->region;
        AddRegionAttachment(r.name.c_str(), r.page->name.c_str(), r.page->textureId, r.width, r.height, a->rotation,
                            r.u, r.v, r.u2, r.v2, a->x, a->y, a->scaleX, a->scaleY);
    }
    if (source.m_pSkeleton != nullptr) {
        for (const skel::Slot& slot : source.m_pSkeleton->slots)
            if (slot.attachment != nullptr)
                SetAttachment(slot.data->name.c_str(), slot.attachment->name.c_str(), false);
    }
    if (source.m_pMix != nullptr)
        for (const auto& m : source.m_pMix->mix) m_pMix->SetMixByNames(m.first.first->name, m.first.second->name, m.second);
    m_drawBounds = source.m_drawBounds;
    if (source.m_pSkeleton != nullptr) {
        const skel::Skeleton& s = *source.m_pSkeleton;
        m_pSkeleton->x = -s.x;
        Pose(source.m_lastFrame, nullptr, s.x, s.y, s.bones[0].scaleX, s.bones[0].scaleY, s.bones[0].rotation);
    }
    m_dirty = false;
}
