// The instance copy: instance_copy, persistent instances carried between
// rooms and kept rooms.
#include "world/instance_copy.h"
#include "world/instance_pending_lists.h"

#include "world/collision_tree.h"
#include "world/instance.h"
#include "world/kind_boxes.h"
#include "world/instance_lists.h"
#include "world/object_kinds.h"
#include "assets/asset_tables.h"
#include "assets/skeleton_sprites.h"

// Overwrites one instance with the state of another, field by field, while keeping the collision
// and object-kind bookkeeping in step. The target leaves its old object's instance list before its
// object pointer changes, and joins the new one only after both index and pointer are set. The
// bounding box takes one of two routes, depending on whether the source's box is deferred. The id
// is copied too, so a caller that wants a distinct instance has to put its own id back afterwards.
void CInstance_CopyFrom(CInstance* self, const CInstance* src, bool addToObjectList) {
    if (self->m_pObject() != nullptr) Object_RemoveInstance(self->m_pObject(), self);
    self->m_pObject() = nullptr;
    self->m_carriedOver = 0;
    self->i_id = src->i_id;
    self->i_spriteindex() = src->i_spriteindex();
    self->i_imageindex() = src->i_imageindex();
    self->i_imagespeed() = src->i_imagespeed();
    self->i_imagescalex = src->i_imagescalex;
    self->i_imagescaley = src->i_imagescaley;
    self->i_imageangle = src->i_imageangle;
    self->i_imagealpha = src->i_imagealpha;
    self->i_imageblend = src->i_imageblend;
    self->i_maskindex = src->i_maskindex;
    self->i_depth = src->i_depth;
    self->i_precise = src->i_precise;
    self->i_x() = src->i_x(), self->i_y() = src->i_y();
    self->i_xstart = src->i_xstart, self->i_ystart = src->i_ystart;
    self->i_xprevious() = src->i_xprevious(), self->i_yprevious() = src->i_yprevious();
    // The components are assigned after this call, so the copy ends with the source's exact hspeed
    // and vspeed whatever the polar setter does to them.
    self->SetPolarKept(src->i_direction(), src->i_speed());
    self->i_friction = src->i_friction;
    self->i_gravitydir = src->i_gravitydir, self->i_gravity = src->i_gravity;
    self->i_hspeed() = src->i_hspeed(), self->i_vspeed() = src->i_vspeed();
    self->m_bboxDirty() = src->m_bboxDirty();
    self->m_bboxDeferred = 0;
    const bool settled = Collision_BoxDeferredPast(src);
    // The deferred position must be in place before the box is computed. In the other case a dirty
    // copy is reported to the collision code, and the source's four edges are taken as they stand.
    if (settled) {
        // The source's box is as good as computed: the copy gets that box.
        self->m_bboxDeferred = 1;
        self->m_bboxDeferredAt[0] = src->m_bboxDeferredAt[0];
        self->m_bboxDeferredAt[1] = src->m_bboxDeferredAt[1];
        self->Compute_BoundingBox(0);
    } else if (self->m_bboxDirty()) {
        Collision_MarkInstanceDirty(self);
    }
    if (!settled)
        for (int k = 0; k < 4; ++k) self->i_bbox[k] = src->i_bbox[k];
    self->i_visible = src->i_visible;
    self->i_solid = src->i_solid;
    self->i_persistent = src->i_persistent;
    self->i_objindex = src->i_objindex;
    self->m_pObject() = src->m_pObject();
    // These notifications come after the object index and pointer are written, so they see the new
    // kind rather than the old one.
    KindBoxes_Touch(self);
    ++g_ActiveListChanges;
    Collision_KindChanged(self);
    if (addToObjectList && self->m_pObject() != nullptr) Object_AddInstance(self->m_pObject(), self);
    for (int k = 0; k < INSTANCE_ALARM_COUNT; ++k) self->i_timer[k] = src->i_timer[k];
    if (src->m_slotMap != nullptr) self->CopySlotMap(src);
    // The game step only sweeps when deletions are counted.
    if (src->i_marked() && !self->i_marked()) ++g_PendingDeletionCount;
    // The count above goes up only when an unmarked target becomes marked, so this assignment has
    // to follow that test. Set first, it would make both flags equal and the deletion would go
    // uncounted.
    self->i_marked() = src->i_marked();
    self->i_deactivated() = src->i_deactivated();
    self->i_pathindex = src->i_pathindex;
    self->i_pathposition = src->i_pathposition;
    self->i_pathpositionprevious = src->i_pathpositionprevious;
    self->i_pathspeed = src->i_pathspeed;
    self->i_pathscale = src->i_pathscale;
    self->i_pathorientation = src->i_pathorientation;
    self->i_pathend = src->i_pathend;
    self->i_timelineindex = src->i_timelineindex;
    self->m_timelinePrevious = src->m_timelinePrevious;
    self->i_timelineposition = src->i_timelineposition;
    self->i_timelinespeed = src->i_timelinespeed;
    self->Hot().i_timelinerunning = src->Hot().i_timelinerunning;
    self->i_timelineloop = src->i_timelineloop;
    self->m_pCreationCode = src->m_pCreationCode;
    self->m_pPreCreationCode = src->m_pPreCreationCode;
    self->m_outsideRoom = src->m_outsideRoom;
    if (src->m_pSkeleton != nullptr) {
        // The copy carries the posed state: animation, skin, attachments, mixes.
        SkeletonInstance_Delete(self->m_pSkeleton);
        // The target's old skeleton is deleted before its pointer is replaced, and the copy is
        // built against the source's sprite.
        self->m_pSkeleton = SkeletonInstance_Copy(src->m_pSkeleton, Sprite_Data(src->i_spriteindex()));
    }
    self->m_layerId = src->m_layerId;
    // Runs last, when the fields above already hold their new values.
    self->RefreshStepExtras();
}
