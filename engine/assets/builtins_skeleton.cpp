// The skeleton built-ins: thin wrappers over the calling instance's skeleton
// state and over skeleton sprites.
#include <cmath>
#include <string>
#include <vector>

#include "assets/asset_tables.h"
#include "assets/skeleton/skeleton_instance.h"
#include "assets/skeleton_sprites.h"
#include "assets/sprite_record.h"
#include "base/console.h"
#include "data/ds_list.h"
#include "data/ds_pools.h"
#include "script/value/ref_array.h"
#include "script/value/rvalue.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/runtime_error.h"
#include "world/instance.h"
#include "world/instance_bbox.h"

namespace builtins_skeleton_detail {

// Lets scripts drive the skeleton state of the calling instance and draw or list skeleton sprites.
// Calls on the instance fetch its state through State and fall back to a fixed result when there
// is none; the sprite draw and list calls start from a sprite index through SpriteSkeleton
// instead, and drawing another instance needs both. Answers are written into r, often a failure
// value first that a later write replaces. The names reach the script machine when
// InitSkeletonFunctions adds the table at the end.
void Real(RValue* r, double v) {
    // Whatever r held is released before the overwrite, so a function may set a fallback and then
    // its real answer in the same slot.
    RValue_Release(r);
    r->kind = VALUE_REAL;
    r->val = v;
}
void Text(RValue* r, const std::string& s) { RValue_SetString(r, s.c_str()); }
// Null covers both a call without an instance and an instance for which no skeleton state is
// found, so callers need just one test.
CSkeletonInstance* State(CInstance* self) { return self != nullptr ? CInstance_GetSkeletonInstance(self) : nullptr; }
CSkeletonSprite* SpriteSkeleton(int32_t sprite) { return Skeleton_SpriteSkeleton(Sprite_Data(sprite)); }

// Gives the built-ins the one signature that the table expects. The unnamed second instance is not
// used here, and the attributes keep bodies that ignore an argument free of warnings.
#define SKEL_FN(name) void name(RValue* r, [[maybe_unused]] CInstance* self, CInstance*, [[maybe_unused]] int32_t argc, [[maybe_unused]] RValue* a)

SKEL_FN(AnimationSet) {
    CSkeletonInstance* s = State(self);
    // The fallback here is 0, while the other setters that report success fall back to -1.
    Real(r, 0);
    if (s == nullptr) return;
    s->SetAnimation(ZoGetString(a, 0));
    // The new animation starts from its first frame. self cannot be null here, because State has
    // already answered non-null for it.
    self->i_imageindex() = 0;
    Real(r, 1);
}
SKEL_FN(AnimationSetExt) {
    CSkeletonInstance* s = State(self);
    Real(r, -1);
    if (s == nullptr) return;
    const int32_t track = ZoGetInt32(a, 1);
    s->SetAnimationExt(ZoGetString(a, 0), track);
    // Only track 0 rewinds the image index. Setting an animation on track 1, for example, leaves
    // the instance's current frame alone.
    if (track == 0) self->i_imageindex() = 0;
    Real(r, 1);
}
SKEL_FN(AnimationGet) {
    CSkeletonInstance* s = State(self);
    // One body serves two script names: the plain form passes no argument and reads track 0, the
    // ext form passes the track. Testing argc keeps a[0] from being read when it was not passed.
    const int32_t track = argc == 1 ? ZoGetInt32(a, 0) : 0;
    Text(r, s != nullptr ? s->GetAnimation(track) : "");
}
SKEL_FN(AnimationMix) {
    CSkeletonInstance* s = State(self);
    Real(r, -1);
    if (s == nullptr) return;
    s->SetMix(ZoGetString(a, 0), ZoGetString(a, 1), ZoGetFloat(a, 2));
    Real(r, 1);
}
SKEL_FN(AnimationClear) {
    // The result is 0 whether or not there was a state to clear, so a script cannot tell the two
    // apart.
    if (CSkeletonInstance* s = State(self)) s->ClearTrack(ZoGetInt32(a, 0));
    Real(r, 0);
}
SKEL_FN(AnimationDuration) {
    CSkeletonInstance* s = State(self);
    Real(r, s != nullptr ? s->GetAnimationDuration(ZoGetString(a, 0)) : 0.0);
}
SKEL_FN(AnimationFrames) {
    CSkeletonInstance* s = State(self);
    Real(r, s != nullptr ? s->GetAnimationFrames(ZoGetString(a, 0)) : 0);
}
SKEL_FN(AnimationGetFrame) {
    CSkeletonInstance* s = State(self);
    // -1 marks a missing skeleton state, whereas the duration and frame count queries above answer
    // 0 in that case.
    Real(r, s != nullptr ? s->GetFrame(ZoGetInt32(a, 0)) : -1.0);
}
SKEL_FN(AnimationSetFrame) {
    if (CSkeletonInstance* s = State(self)) s->SetFrame(ZoGetInt32(a, 0), ZoGetFloat(a, 1));
    Real(r, 0);
}
SKEL_FN(SkinSet) {
    CSkeletonInstance* s = State(self);
    Real(r, -1);
    if (s == nullptr) return;
    s->SetSkin(ZoGetString(a, 0));
    Real(r, 1);
}
SKEL_FN(SkinGet) {
    CSkeletonInstance* s = State(self);
    Text(r, s != nullptr ? s->GetSkin() : "");
}
SKEL_FN(AttachmentSet) {
    Real(r, -1);
    const char* slot = ZoGetString(a, 0);
    CSkeletonInstance* s = State(self);
    if (s == nullptr) return;
    // The second argument selects the form: text names an attachment directly, while other kinds
    // are read as a sprite index.
    if (a[1].Kind() == VALUE_STRING) {
        s->SetAttachment(slot, ZoGetString(a, 1), false);
    } else {
        const CSprite* sprite = Sprite_Data(ZoGetInt32(a, 1));
        if (sprite == nullptr) {
            // An index without a sprite passes a null name instead of an attachment name.
            s->SetAttachment(slot, nullptr, false);
        } else {
            // A sprite without a name is given the empty string, so the calls below do not receive
            // null for an existing sprite.
            const char* name = sprite->m_pName != nullptr ? sprite->m_pName : "";
            // The attachment is built from frame 0 and the sprite's origin only when the slot does
            // not have one of that name. Later calls with the same sprite reuse it, so an origin
            // changed in between is not picked up here.
            if (!s->HasAttachment(slot, name))
                Skeleton_CreateAttachment(s, name, sprite, 0, static_cast<float>(sprite->m_xOrigin),
                                          static_cast<float>(sprite->m_yOrigin), 1, 1, 0);
            s->SetAttachment(slot, name, false);
        }
    }
    Real(r, 1);
}
SKEL_FN(AttachmentGet) {
    CSkeletonInstance* s = State(self);
    Text(r, s != nullptr ? s->GetAttachment(ZoGetString(a, 0)) : "");
}
SKEL_FN(AttachmentCreate) {
    Real(r, -1);
    CSkeletonInstance* s = State(self);
    if (s == nullptr) return;
    const CSprite* sprite = Sprite_Data(ZoGetInt32(a, 1));
    const int32_t frame = ZoGetInt32(a, 2);
    // A missing sprite or a negative frame skips the creation. The answer is still 1, which
    // therefore says that the instance has skeleton state and not that an attachment was made.
    if (sprite != nullptr && frame >= 0)
        Skeleton_CreateAttachment(s, ZoGetString(a, 0), sprite, frame, ZoGetFloat(a, 3), ZoGetFloat(a, 4),
                                  ZoGetFloat(a, 5), ZoGetFloat(a, 6), ZoGetFloat(a, 7));
    Real(r, 1);
}
SKEL_FN(CollisionDrawSet) {
    CSkeletonInstance* s = State(self);
    Real(r, -1);
    if (s == nullptr) return;
    s->m_drawBounds = ZoGetBool(a, 0);
    Real(r, 1);
}

// The member function is a template argument, so each registered bone call becomes a plain
// function that fits the table. The answer is 1 or 0 from the operation, or -1 without a skeleton
// state.
template <bool (CSkeletonInstance::*Op)(const char*, int32_t)>
void BoneWrite(RValue* r, CInstance* self, CInstance*, int32_t, RValue* a) {
    CSkeletonInstance* s = State(self);
    Real(r, s != nullptr ? ((s->*Op)(ZoGetString(a, 0), ZoGetInt32(a, 1)) ? 1 : 0) : -1);
}
// A separate template is needed because the reading members are const, which makes their pointer
// type differ from that of the writers.
template <bool (CSkeletonInstance::*Op)(const char*, int32_t) const>
void BoneRead(RValue* r, CInstance* self, CInstance*, int32_t, RValue* a) {
    CSkeletonInstance* s = State(self);
    Real(r, s != nullptr ? ((s->*Op)(ZoGetString(a, 0), ZoGetInt32(a, 1)) ? 1 : 0) : -1);
}

SKEL_FN(GetMinMax) {
    double v[4] = {0, 0, 0, 0};
    float f[4];
    CSkeletonInstance* s = State(self);
    // f is uninitialised until GetMinMax succeeds, so it is copied only then; otherwise the script
    // receives four zeros.
    if (s != nullptr && s->GetMinMax(&f[0], &f[1], &f[2], &f[3]))
        for (int k = 0; k < 4; ++k) v[k] = f[k];
    RValue* row = RefArray_NewRow(r, 4);
    for (int k = 0; k < 4; ++k) row[k].val = v[k];
}
SKEL_FN(GetNumBounds) {
    CSkeletonInstance* s = State(self);
    Real(r, s != nullptr ? s->GetBoundsCount() : 0);
}
SKEL_FN(GetBounds) {
    CSkeletonInstance* s = State(self);
    std::string name;
    int32_t count = 0;
    std::vector<float> points;
    const int32_t n = ZoGetInt32(a, 0);
    // The first call passes no buffer and just learns the count. The second fills a buffer sized
    // from it, two floats per point.
    bool ok = s != nullptr && s->GetBounds(n, &name, &count, nullptr);
    if (ok) {
        points.resize(static_cast<size_t>(count) * 2);
        ok = s->GetBounds(n, &name, &count, points.data());
    }
    // Failure in either call drops partial data, so the script gets a two-entry row holding 0 and
    // an empty name.
    if (!ok) {
        count = 0;
        name.clear();
        points.clear();
    }
    // The layout is count, name, then the coordinates. Four points give 2 + 2 * 4 = 10 entries,
    // with the coordinates at 2 to 9.
    RValue* row = RefArray_NewRow(r, 2 + 2 * count);
    row[0].val = count;
    RValue_SetString(&row[1], name.c_str());
    for (int32_t k = 0; k < 2 * count; ++k) row[2 + k].val = points[static_cast<size_t>(k)];
}

// A name argument: an empty or non-text argument stands for none.
const char* OptionalName(RValue* a, int32_t i) {
    // The kind is tested before the text is read, so a number such as 0 means no name and does not
    // reach ZoGetString.
    if (a[i].Kind() != VALUE_STRING) return nullptr;
    const char* t = ZoGetString(a, i);
    return t != nullptr && t[0] != '\0' ? t : nullptr;
}

// Eleven arguments are read, a[0] to a[10]. They are not passed on in script order: a[9] goes
// ahead of a[4] to a[8], so check the positions when changing either side.
SKEL_FN(DrawSkeleton) {
    Real(r, -1);
    if (CSkeletonSprite* k = SpriteSkeleton(ZoGetInt32(a, 0)))
        k->DrawAnimation(OptionalName(a, 1), OptionalName(a, 2), ZoGetInt32(a, 3), ZoGetUint32(a, 9), self,
                         ZoGetFloat(a, 4), ZoGetFloat(a, 5), ZoGetFloat(a, 6), ZoGetFloat(a, 7), ZoGetFloat(a, 8),
                         ZoGetFloat(a, 10));
}
// Takes a float in a[3] where the form above takes an integer, and does not hand over the calling
// instance.
SKEL_FN(DrawSkeletonTime) {
    Real(r, -1);
    if (CSkeletonSprite* k = SpriteSkeleton(ZoGetInt32(a, 0)))
        k->DrawTime(OptionalName(a, 1), OptionalName(a, 2), ZoGetUint32(a, 9), ZoGetFloat(a, 3), ZoGetFloat(a, 4),
                    ZoGetFloat(a, 5), ZoGetFloat(a, 6), ZoGetFloat(a, 7), ZoGetFloat(a, 8), ZoGetFloat(a, 10));
}
SKEL_FN(DrawSkeletonCollision) {
    Real(r, -1);
    if (CSkeletonSprite* k = SpriteSkeleton(ZoGetInt32(a, 0)))
        k->DrawCollision(OptionalName(a, 1), ZoGetInt32(a, 2), ZoGetUint32(a, 8), ZoGetFloat(a, 3), ZoGetFloat(a, 4),
                         ZoGetFloat(a, 5), ZoGetFloat(a, 6), ZoGetFloat(a, 7));
}
SKEL_FN(DrawSkeletonInstance) {
    Real(r, -1);
    const int32_t id = ZoGetInt32(a, 0);
    // Negative ids are not looked up at all and are reported as not found.
    CInstance* target = id >= 0 ? InstanceIdMap::Find(id) : nullptr;
    if (target == nullptr) {
        g_pDebugConsole->Output("skeleton_draw_instance: could not find specified instance %d\n", id);
        return;
    }
    CSkeletonInstance* state = CInstance_GetSkeletonInstance(target);
    if (state == nullptr) {
        g_pDebugConsole->Output("skeleton_draw_instance: specified instance %d does not have skeleton data\n", id);
        return;
    }
    // The sprite comes from the target, not from the caller, so that it is paired with the
    // target's own state. If that sprite has no skeleton the call ends without a message.
    CSkeletonSprite* k = SpriteSkeleton(target->i_spriteindex());
    if (k == nullptr) return;
    k->DrawInstance(state, OptionalName(a, 1), OptionalName(a, 2), ZoGetUint32(a, 9), ZoGetFloat(a, 3),
                    ZoGetFloat(a, 4), ZoGetFloat(a, 5), ZoGetFloat(a, 6), ZoGetFloat(a, 7), ZoGetFloat(a, 8),
                    ZoGetFloat(a, 10));
}

// The list built-ins: a sprite that is no skeleton and a list that does not
// exist are reported, not fatal.
template <void (CSkeletonSprite::*Op)(int32_t) const>
void ListOf(RValue* r, RValue* a, const char* notSkeleton) {
    Real(r, -1);
    CSkeletonSprite* k = SpriteSkeleton(ZoGetInt32(a, 0));
    if (k == nullptr) {
        Error_ShowRuntime(notSkeleton, false);
        return;
    }
    const int32_t list = ZoGetInt32(a, 1);
    if (DS_GetList(list) == nullptr) {
        DS_ReportMissing();
        return;
    }
    (k->*Op)(list);
}
SKEL_FN(AnimationList) {
    ListOf<&CSkeletonSprite::GetAnimationList>(r, a, "skeleton_animation_list: Sprite is not a Skeleton");
}
SKEL_FN(SkinList) { ListOf<&CSkeletonSprite::GetSkinList>(r, a, "skeleton_skin_list: Sprite is not a Skeleton"); }
SKEL_FN(SlotData) { ListOf<&CSkeletonSprite::GetSlotData>(r, a, "skeleton_slot_map: Sprite is not a Skeleton"); }

#undef SKEL_FN

// Each row gives the script name, the function and the argument count. AnimationGet appears twice,
// with 0 and 1 arguments, which is what its argc test relies on.
const BuiltinRegistration kTable[] = {
    {"skeleton_animation_set", AnimationSet, 1, 0},
    {"skeleton_animation_set_ext", AnimationSetExt, 2, 0},
    {"skeleton_animation_get", AnimationGet, 0, 0},
    {"skeleton_animation_get_ext", AnimationGet, 1, 0},
    {"skeleton_animation_mix", AnimationMix, 3, 0},
    {"skeleton_animation_clear", AnimationClear, 1, 0},
    {"skeleton_animation_get_duration", AnimationDuration, 1, 0},
    {"skeleton_animation_get_frames", AnimationFrames, 1, 0},
    {"skeleton_animation_get_frame", AnimationGetFrame, 1, 0},
    {"skeleton_animation_set_frame", AnimationSetFrame, 2, 0},
    {"skeleton_skin_set", SkinSet, 2, 0},
    {"skeleton_skin_get", SkinGet, 2, 0},
    {"skeleton_attachment_set", AttachmentSet, 2, 0},
    {"skeleton_attachment_get", AttachmentGet, 2, 0},
    {"skeleton_attachment_create", AttachmentCreate, 8, 0},
    {"skeleton_collision_draw_set", CollisionDrawSet, 1, 0},
    {"skeleton_bone_data_get", BoneRead<&CSkeletonInstance::GetBoneData>, 2, 0},
    {"skeleton_bone_data_set", BoneWrite<&CSkeletonInstance::SetBoneData>, 2, 0},
    {"skeleton_bone_state_get", BoneRead<&CSkeletonInstance::GetBoneState>, 2, 0},
    {"skeleton_bone_state_set", BoneWrite<&CSkeletonInstance::SetBoneState>, 2, 0},
    {"skeleton_get_minmax", GetMinMax, 0, 0},
    {"skeleton_get_num_bounds", GetNumBounds, 0, 0},
    {"skeleton_get_bounds", GetBounds, 1, 0},
    {"draw_skeleton", DrawSkeleton, 11, 0},
    {"draw_skeleton_time", DrawSkeletonTime, 11, 0},
    {"draw_skeleton_collision", DrawSkeletonCollision, 9, 0},
    {"draw_skeleton_instance", DrawSkeletonInstance, 11, 0},
    {"skeleton_animation_list", AnimationList, 2, 0},
    {"skeleton_skin_list", SkinList, 2, 0},
    {"skeleton_slot_data", SlotData, 2, 0},
};

}  // namespace builtins_skeleton_detail

void InitSkeletonFunctions() {
    using namespace builtins_skeleton_detail;
    // The count is computed from the array, so a new row needs no other change.
    Function_AddTable(kTable, static_cast<int32_t>(sizeof(kTable) / sizeof(kTable[0])));
}
