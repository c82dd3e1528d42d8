// Bounding boxes, oriented boxes, sprite/mask/skeleton state, change of
// object kind and the relink by depth.
#include "world/instance_bbox.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "world/object_kinds.h"
#include "world/instance_physics.h"
#include "assets/skeleton_sprites.h"
#include "assets/asset_tables.h"
#include "assets/runtime_sprites.h"
#include "world/instance.h"
#include "world/kind_boxes.h"
#include "world/instance_pending_lists.h"
#include "world/collision_tree.h"
#include "gamedata/general_info.h"
#include "world/instance_lists.h"
#include "world/instance_motion.h"
#include "gamedata/options_chunk.h"
#include "world/game_state.h"

namespace instance_bbox_detail {

// A float as int32, saturating, with values that are not numbers as 0.
int32_t Saturate(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// The sprite box relative to the origin, scaled: x from xa to xb, y from ya
// to yb.
struct ScaledBox {
    float xa, xb, ya, yb;
};

ScaledBox ScaledSpriteBox(const CSprite* sprite, float xscale, float yscale) {
    const int32_t minX = std::min(sprite->m_bboxLeft, sprite->m_bboxRight);
    const int32_t maxX = std::max(sprite->m_bboxLeft, sprite->m_bboxRight);
    const int32_t minY = std::min(sprite->m_bboxTop, sprite->m_bboxBottom);
    const int32_t maxY = std::max(sprite->m_bboxTop, sprite->m_bboxBottom);
    const float ox = static_cast<float>(sprite->m_xOrigin), oy = static_cast<float>(sprite->m_yOrigin);
    return {(static_cast<float>(minX) - ox) * xscale, (1.0f + static_cast<float>(maxX) - ox) * xscale,
            (static_cast<float>(minY) - oy) * yscale, (1.0f + static_cast<float>(maxY) - oy) * yscale};
}

bool InList(const InstancePointerList& list, const CInstance* instance) {
    return list.Contains(instance);
}

// Inserts into the room's active list after the last instance, walking from
// the tail, whose stored depth is not greater than the instance's depth.
void InsertByDepth(InstanceLists* room, CInstance* self) {
    CInstance* after = room->m_pActiveLast;
    while (after != nullptr && after->m_listDepth > self->i_depth) after = after->m_pPrev;
    self->m_pPrev = after;
    self->m_pNext() = after != nullptr ? after->m_pNext() : room->m_pActiveFirst;
    if (self->m_pNext() != nullptr) self->m_pNext()->m_pPrev = self;
    else room->m_pActiveLast = self;
    if (after != nullptr) after->m_pNext() = self;
    else room->m_pActiveFirst = self;
    self->m_listDepth = self->i_depth;
    self->m_pListOwner = room;
    self->m_listKind = INSTANCE_LIST_ACTIVE;
    room->m_instanceCount++;
    ++g_ActiveListChanges;
}

// Recorded as the previous kind of an instance that had no kind record when
// its kind changed, so that the relink still knows a change happened.
CObject& NoPreviousKind() {
    static CObject marker(-1);
    return marker;
}

bool InActiveList(const InstanceLists* room, const CInstance* self) {
    return self->m_pPrev != nullptr || self->m_pNext() != nullptr || room->m_pActiveFirst == self;
}

}  // namespace instance_bbox_detail

namespace instance_bbox_detail {

// One box coordinate in the given mode. A float inside the int32 range
// converts directly (the cast truncates toward zero); the rest saturate.
inline int32_t RoundIn(bool truncates, float v) {
    if (v > -2147483520.0f && v < 2147483520.0f) {
        return truncates ? static_cast<int32_t>(v) : static_cast<int32_t>(std::nearbyint(v));
    }
    const double d = v;
    return Saturate(truncates ? std::trunc(d) : std::nearbyint(d));
}

// The inclusive far side from the exclusive one. A side held at the least
// int stays there: it is not wrapped round to the greatest, which would make
// an instance far out to the left or top cover the whole room.
inline int32_t LastCovered(int32_t side) { return side > INT32_MIN ? side - 1 : side; }

}  // namespace instance_bbox_detail

bool Instance_BoxTruncates() { return g_Options.collisionTree && !g_Options.compatibilityRounding; }

int32_t Instance_BoxRound(float v) { return instance_bbox_detail::RoundIn(Instance_BoxTruncates(), v); }

CSprite* CInstance_GetCollisionSprite(const CInstance* self) {
    return Sprite_Data(self->i_maskindex >= 0 ? self->i_maskindex : self->i_spriteindex());
}

namespace instance_bbox_detail {

// The box of an instance without a collision sprite: its position.
[[gnu::noinline]] void PointBox(float x, float y, int32_t box[4]) {
    box[0] = box[2] = Saturate(std::trunc(static_cast<double>(x)));
    box[1] = box[3] = Saturate(std::trunc(static_cast<double>(y)));
}

// The box around the turned sprite box.
[[gnu::noinline]] void TurnedBox(const CInstance* self, const CSprite* sprite, float x, float y, int32_t box[4]) {
    const ScaledBox k = ScaledSpriteBox(sprite, self->i_imagescalex, self->i_imagescaley);
    const float theta = self->i_imageangle * MOTION_DEG_TO_RAD;
    const float c = std::cos(theta), s = std::sin(theta);
    box[0] = Instance_BoxRound(x + std::min(c * k.xa, c * k.xb) + std::min(s * k.ya, s * k.yb));
    box[2] = LastCovered(Instance_BoxRound(x + std::max(c * k.xa, c * k.xb) + std::max(s * k.ya, s * k.yb)));
    box[1] = Instance_BoxRound(y + std::min(c * k.ya, c * k.yb) - std::max(s * k.xa, s * k.xb));
    box[3] = LastCovered(Instance_BoxRound(y + std::max(c * k.ya, c * k.yb) - std::min(s * k.xa, s * k.xb)));
}

// The box the instance has with its shape at (x, y). Each of box[0] and
// box[2] depends on x alone, box[1] and box[3] on y alone, and never
// decreases as that grows (sums, roundings and saturation are all
// monotonic): the box hold below relies on it. A position that is not a
// number is nowhere: it is taken as +inf, whose box saturates past the far
// end of the int range and meets nothing, rather than as 0, the origin.
inline void BoxAt(const CInstance* self, const CSprite* sprite, float x, float y, int32_t box[4]) {
    if (std::isnan(x)) x = INFINITY;
    if (std::isnan(y)) y = INFINITY;
    if (sprite == nullptr) {
        PointBox(x, y, box);
    } else if (self->i_imageangle == 0.0f) {
        const float sx = self->i_imagescalex, sy = self->i_imagescaley;
        const float ox = static_cast<float>(sprite->m_xOrigin), oy = static_cast<float>(sprite->m_yOrigin);
        const float l = static_cast<float>(sprite->m_bboxLeft), t = static_cast<float>(sprite->m_bboxTop);
        const float r = static_cast<float>(sprite->m_bboxRight), b = static_cast<float>(sprite->m_bboxBottom);
        const bool truncates = g_Options.collisionTree && !g_Options.compatibilityRounding;
        // The far side is computed from the already rounded near side.
        int32_t left = RoundIn(truncates, (l - ox) * sx + x);
        int32_t right = RoundIn(truncates, static_cast<float>(left) + sx * (r + 1.0f - l));
        if (left > right) std::swap(left, right);
        int32_t top = RoundIn(truncates, (t - oy) * sy + y);
        int32_t bottom = RoundIn(truncates, static_cast<float>(top) + sy * (b + 1.0f - t));
        if (top > bottom) std::swap(top, bottom);
        box[0] = left;
        box[1] = top;
        box[2] = LastCovered(right);
        box[3] = LastCovered(bottom);
    } else {
        TurnedBox(self, sprite, x, y, box);
    }
}

}  // namespace instance_bbox_detail

void CInstance::Compute_BoundingBox(int32_t updateIndex) {
    using namespace instance_bbox_detail;
    const CSprite* sprite = CInstance_GetCollisionSprite(this);
    int32_t box[4];
    // A deferred box is the one of the position it was deferred at.
    if (m_bboxDeferred && g_Options.collisionTree) BoxAt(this, sprite, m_bboxDeferredAt[0], m_bboxDeferredAt[1], box);
    else BoxAt(this, sprite, i_x(), i_y(), box);
    const int32_t old[4] = {i_bbox[0], i_bbox[1], i_bbox[2], i_bbox[3]};
    i_bbox[0] = box[0];
    i_bbox[1] = box[1];
    i_bbox[2] = box[2];
    i_bbox[3] = box[3];
    i_precise = sprite != nullptr ? sprite->m_precise : 0;
    m_bboxDirty() = 0;
    KindBoxes_Touch(this);
    m_bboxDeferred = 0;
    if (updateIndex && !Collision_EntryHoldsBox(this)) Collision_UpdateInstance(this, old);
}

void CInstance_RecordBoxHold(CInstance* self) {
    using namespace instance_bbox_detail;
    self->m_boxHoldTree = 0;
    if (self->m_pSkeleton != nullptr || !Collision_EntryHoldsBox(self)) return;
    // Far out the box saturates; no hold there.
    constexpr int32_t kFar = 1 << 30;
    const int32_t* t = self->m_treeBox;
    if (t[0] < -kFar || t[1] < -kFar || t[2] > kFar || t[3] > kFar) return;
    const CSprite* sprite = CInstance_GetCollisionSprite(self);
    const CollisionTree::Rect r = Collision_InstanceRect(self);
    const float at[2] = {self->i_x(), self->i_y()};
    float lo[2], hi[2];
    for (int32_t k = 0; k < 2; ++k) {
        const int32_t below = r.m_min[k] - t[k], above = t[k + 2] - r.m_max[k];
        lo[k] = below > 1 ? at[k] - static_cast<float>(below - 1) : at[k];
        hi[k] = above > 1 ? at[k] + static_cast<float>(above - 1) : at[k];
    }
    // The box at the ends decides: between them it can only lie between
    // the two. A side whose end leaves the entry keeps the present position.
    int32_t a[4], b[4];
    BoxAt(self, sprite, lo[0], lo[1], a);
    BoxAt(self, sprite, hi[0], hi[1], b);
    if (std::min(a[0], a[2]) < t[0]) lo[0] = at[0];
    if (std::min(a[1], a[3]) < t[1]) lo[1] = at[1];
    if (std::max(b[0], b[2]) > t[2]) hi[0] = at[0];
    if (std::max(b[1], b[3]) > t[3]) hi[1] = at[1];
    self->m_boxHold[0] = lo[0];
    self->m_boxHold[1] = lo[1];
    self->m_boxHold[2] = hi[0];
    self->m_boxHold[3] = hi[1];
    self->m_boxHoldSprite = self->i_maskindex >= 0 ? self->i_maskindex : self->i_spriteindex();
    self->m_boxHoldScale[0] = self->i_imagescalex;
    self->m_boxHoldScale[1] = self->i_imagescaley;
    self->m_boxHoldAngle = self->i_imageangle;
    self->m_boxHoldShapes = g_SpriteShapeGeneration;
    self->m_boxHoldTruncates = Instance_BoxTruncates() ? 1 : 0;
    self->m_boxHoldTree = g_Collision.generation;
}

void CInstance_GetOrientedBox(const CInstance* self, double corners[8]) {
    using namespace instance_bbox_detail;
    const CSprite* sprite = CInstance_GetCollisionSprite(self);
    if (sprite == nullptr) {
        for (int32_t i = 0; i < 8; i += 2) {
            corners[i] = std::nearbyint(static_cast<double>(self->i_x()));
            corners[i + 1] = std::nearbyint(static_cast<double>(self->i_y()));
        }
        return;
    }
    const ScaledBox k = ScaledSpriteBox(sprite, self->i_imagescalex, self->i_imagescaley);
    const float theta = self->i_imageangle * -MOTION_DEG_TO_RAD;
    const float c = std::cos(theta), s = std::sin(theta);
    const float px[4] = {k.xa, k.xb, k.xb, k.xa};
    const float py[4] = {k.ya, k.ya, k.yb, k.yb};
    for (int32_t i = 0; i < 4; ++i) {
        corners[2 * i] = std::nearbyint(static_cast<double>(self->i_x() + c * px[i] - s * py[i]));
        corners[2 * i + 1] = std::nearbyint(static_cast<double>(self->i_y() + s * px[i] + c * py[i]));
    }
}

void CInstance::SetSpriteIndex(int32_t sprite) {
    i_spriteindex() = sprite;
    int32_t frames = 0;
    if (const CSprite* record = Sprite_Data(sprite)) {
        frames = record->m_frameCount;
        if (m_pSkeleton != nullptr) SkeletonInstance_Delete(m_pSkeleton);
        m_pSkeleton = nullptr;
        if (record->m_type == SPRITE_TYPE_SKELETON) {
            m_pSkeleton = SkeletonInstance_Create(record);
            Hot().m_stepExtras = 1;
        }
    }
    if (std::trunc(i_imageindex()) >= static_cast<float>(frames)) i_imageindex() = 0.0f;
    CInstance_MarkBoxStale(this);
}

CSkeletonInstance* CInstance_GetSkeletonInstance(CInstance* self) {
    if (self->m_pSkeleton == nullptr) {
        const CSprite* sprite = Sprite_Data(self->i_spriteindex());
        if (sprite != nullptr && sprite->m_type == SPRITE_TYPE_SKELETON) {
            self->m_pSkeleton = SkeletonInstance_Create(sprite);
            self->Hot().m_stepExtras = 1;
        }
    }
    return self->m_pSkeleton;
}

bool CInstance_TakeSkeletonBox(CInstance* self) {
    CSkeletonInstance* skeleton = CInstance_GetSkeletonInstance(self);
    if (skeleton == nullptr) return false;
    CInstance* previous = g_pDrawingInstance;
    g_pDrawingInstance = self;
    const int32_t frame = static_cast<int32_t>(std::trunc(self->i_imageindex()));
    const bool got = SkeletonInstance_GetBoundingBox(skeleton, self->i_bbox, frame, self->i_x(), self->i_y(),
                                                    self->i_imagescalex, self->i_imagescaley, self->i_imageangle);
    g_pDrawingInstance = previous;
    KindBoxes_Touch(self);
    if (got) {
        self->m_bboxDirty() = 0;
        self->m_bboxDeferred = 0;
        self->i_precise = 1;
    }
    return got;
}

int32_t CInstance::GetImageNumber() {
    const CSprite* sprite = Sprite_Data(i_spriteindex());
    if (sprite == nullptr) return 0;
    if (sprite->m_type == SPRITE_TYPE_SKELETON) {
        CSkeletonInstance* skeleton = CInstance_GetSkeletonInstance(this);
        return skeleton != nullptr ? SkeletonInstance_FrameCount(skeleton) : 0;
    }
    return sprite->m_frameCount;
}

void CInstance_ChangeObject(CInstance* self, int32_t objectIndex) {
    using namespace instance_bbox_detail;
    if (!InList(ObjectChangeList, self)) ObjectChangeList.Add(self);
    self->i_objindex = objectIndex;
    if (self->m_pPreviousObject == nullptr) {
        self->m_pPreviousObject = self->m_pObject() != nullptr ? self->m_pObject() : &NoPreviousKind();
    }
    CObject* kind = Object_Get(objectIndex);
    KindBoxes_Touch(self);
    self->m_pObject() = kind;
    KindBoxes_Touch(self);
    ++g_ActiveListChanges;
    if (kind == nullptr) return;
    self->i_maskindex = kind->m_maskIndex;
    if (!g_GeneralInfo.newFormat) self->i_depth = static_cast<float>(kind->m_depth);
    self->i_solid = (kind->m_flags & OBJECT_FLAG_SOLID) ? 1 : 0;
    self->i_visible = (kind->m_flags & OBJECT_FLAG_VISIBLE) ? 1 : 0;
    self->i_persistent = (kind->m_flags & OBJECT_FLAG_PERSISTENT) ? 1 : 0;
    self->SetSpriteIndex(kind->m_spriteIndex);
    if (!g_GeneralInfo.newFormat) PendingDepthChanges.Add(self);
    // The old kind's body goes; the new kind's is built in the current room's world.
    CInstance_RebuildPhysicsBody(self, g_InstancePhysicsWorld());
    Collision_KindChanged(self);
    CInstance_MarkBoxStale(self);
}

void CInstance_ForgetPreviousObject(CInstance* self) {
    using namespace instance_bbox_detail;
    if (self->m_pPreviousObject == nullptr) return;
    if (self->m_pPreviousObject != &NoPreviousKind()) Object_RemoveInstance(self->m_pPreviousObject, self);
    self->m_pPreviousObject = nullptr;
}

void CInstance_RelinkByDepth(CInstance* self) {
    using namespace instance_bbox_detail;
    // Only a change of kind moves the instance between kind lists: a plain
    // depth change must not append it to its own kind's list a second time.
    if (self->m_pPreviousObject != nullptr) {
        if (self->m_pPreviousObject != &NoPreviousKind()) Object_RemoveInstance(self->m_pPreviousObject, self);
        self->m_pPreviousObject = nullptr;
        Object_AddInstance(self->m_pObject(), self);
    }
    if (self->i_deactivated() || g_RunInstances == nullptr) return;
    if (InActiveList(g_RunInstances, self)) Room_RemoveActive(g_RunInstances, self);
    InsertByDepth(g_RunInstances, self);
}
