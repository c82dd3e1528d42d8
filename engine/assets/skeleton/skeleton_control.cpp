// Control of an instance's skeleton state: animations per track, frame
// positions, mix times, skins, slot attachments (also attachments made from
// sprite frames), bone values through ds_maps, and lists of the data.
#include <cmath>

#include "assets/skeleton/skeleton_instance.h"
#include "assets/sprite_record.h"
#include "base/console.h"
#include "data/ds_list.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "data/event_maps.h"
#include "graphics/texture_page_entry.h"
#include "graphics/texture_table.h"
#include "script/vm/arguments.h"

namespace skeleton_control_detail {

// Brings a into the range from 0 up to but not including m, also for negative values, where
// std::fmod would keep the sign: Wrap(-5, 30) is 25 and Wrap(30, 30) is 0. If m is zero or less,
// as for an animation without length, a comes back unchanged and nothing is divided by zero.
double Wrap(double a, double m) { return m > 0 ? (a / m - std::floor(a / m)) * m : a; }

// The temporary value holds a string, so it is released here once the list has been given it.
void AddString(CDS_List* list, const std::string& text) {
    RValue v = RValue_MakeUndefined();
    RValue_InitString(&v, text.c_str());
    list->Add(&v);
    RValue_Release(&v);
}

void AddReal(CDS_Map* map, const char* key, double value) { map->AddText(key, nullptr, value); }

// A number from the map under the key, when present.
bool ReadNumber(CDS_Map* map, const char* key, float& out) {
    // The key value is released before the result is tested, so both ways out leave nothing
    // behind. When the key is absent out keeps its value, which lets the bone setters pass their
    // fields in directly.
    RValue k = RValue_MakeUndefined();
    RValue_InitString(&k, key);
    CDS_MapEntry* e = map->Find(&k);
    RValue_Release(&k);
    if (e == nullptr) return false;
    out = static_cast<float>(RValue_ToReal(&e->m_value));
    return true;
}

}  // namespace skeleton_control_detail

// A null name picks the first animation in the data. An unknown name changes nothing, so whatever
// is playing goes on.
void CSkeletonInstance::SetAnimation(const char* name) {
    if (m_pData == nullptr || m_pState == nullptr) return;
    const skel::Animation* a = nullptr;
    if (name == nullptr) {
        if (m_pData->animations.empty()) return;
        a = m_pData->animations.front().get();
    } else {
        a = m_pData->FindAnimation(name);
    }
    if (a != nullptr) SetOnTrack0(a);
}

// Like SetAnimation but for any track. Here a null name falls back to the first animation on track
// 0 only; on other tracks it does nothing.
void CSkeletonInstance::SetAnimationExt(const char* name, int32_t track) {
    if (m_pData == nullptr || m_pState == nullptr) return;
    const skel::Animation* a = nullptr;
    if (name == nullptr) {
        if (track != 0 || m_pData->animations.empty()) return;
        a = m_pData->animations.front().get();
    } else {
        a = m_pData->FindAnimation(name);
    }
    if (a == nullptr) return;
    // Track 0 goes through the same routine that SetAnimation uses, so both calls start it in the
    // same way; the other tracks go straight to the animation state.
    if (track == 0) {
        SetOnTrack0(a);
    } else {
        m_pState->SetAnimation(track, a, true);
    }
}

// Gives an empty string when there is no state, nothing on the track, or an entry without an
// animation.
std::string CSkeletonInstance::GetAnimation(int32_t track) const {
    const skel::TrackEntry* e = m_pState != nullptr ? m_pState->Current(track) : nullptr;
    return e != nullptr && e->animation != nullptr ? e->animation->name : "";
}

void CSkeletonInstance::ClearTrack(int32_t track) {
    if (m_pState != nullptr) m_pState->ClearTrack(track);
}

void CSkeletonInstance::SetMix(const char* from, const char* to, float seconds) {
    if (m_pMix != nullptr && from != nullptr && to != nullptr) m_pMix->SetMixByNames(from, to, seconds);
}

// Turns the track's time into a frame within one run of the animation. At 30 frames per second and
// a length of 2 seconds, time 2.5 is frame 75, which wraps at 60 to 15. Without a running
// animation the answer is 0.
float CSkeletonInstance::GetFrame(int32_t track) const {
    const skel::TrackEntry* e = m_pState != nullptr ? m_pState->Current(track) : nullptr;
    const int32_t fps = Skeleton_FramesPerSecond();
    if (e == nullptr || fps < 1 || e->animation == nullptr) return 0.0f;
    return static_cast<float>(skeleton_control_detail::Wrap(static_cast<double>(e->time) * fps,
                                                            static_cast<double>(fps) * e->animation->duration));
}

// The reverse of GetFrame: the frame is wrapped into the animation and turned back into seconds.
// At 30 frames per second and a length of 2 seconds, frame 75 becomes 15 and then 0.5 seconds, and
// frame -1 becomes 59.
void CSkeletonInstance::SetFrame(int32_t track, float frame) {
    skel::TrackEntry* e = m_pState != nullptr ? m_pState->Current(track) : nullptr;
    const int32_t fps = Skeleton_FramesPerSecond();
    if (e == nullptr || fps < 1 || e->animation == nullptr) return;
    const double f = skeleton_control_detail::Wrap(frame, static_cast<double>(e->animation->duration) * fps);
    e->time = static_cast<float>(f / fps);
    // Moved along with the time, so that the jump does not look like elapsed time between the old
    // position and the new one.
    e->lastTime = e->time;
    m_dirty = true;
}

// Length in seconds. A null or unknown name gives 0 and a warning; an instance without data gives
// 0 silently.
double CSkeletonInstance::GetAnimationDuration(const char* name) const {
    const skel::Animation* a = m_pData != nullptr && name != nullptr ? m_pData->FindAnimation(name) : nullptr;
    if (a == nullptr) {
        if (m_pData != nullptr)
            g_pDebugConsole->Output("WARNING: Could not find animation \"%s\"\n", name != nullptr ? name : "");
        return 0.0;
    }
    return a->duration;
}

// The same lookup and warnings as GetAnimationDuration, but the answer is in frames.
int32_t CSkeletonInstance::GetAnimationFrames(const char* name) const {
    const skel::Animation* a = m_pData != nullptr && name != nullptr ? m_pData->FindAnimation(name) : nullptr;
    if (a == nullptr) {
        if (m_pData != nullptr)
            g_pDebugConsole->Output("WARNING: Could not find animation \"%s\"\n", name != nullptr ? name : "");
        return 0;
    }
    return Skeleton_FrameCountOf(a);
}

// A null name asks for the default skin. If the data has none the current skin stays, but the
// slots are still put back to their setup pose. The data is used without a check of its own: code
// here relies on a skeleton never being present without its data.
void CSkeletonInstance::SetSkin(const char* name) {
    if (m_pSkeleton == nullptr) return;
    if (name != nullptr)
        m_pSkeleton->SetSkinByName(name);
    else if (m_pData->defaultSkin != nullptr)
        m_pSkeleton->SetSkinByName(m_pData->defaultSkin->name);
    m_pSkeleton->SetSlotsToSetupPose();
}

std::string CSkeletonInstance::GetSkin() const {
    return m_pSkeleton != nullptr && m_pSkeleton->skin != nullptr ? m_pSkeleton->skin->name : "";
}

// Searches the current skin, then the other skins, then the created attachments, and takes the
// first match. A null name empties the slot, and a name found nowhere leaves it as it was. With
// createdOnly the skins are passed over, so a created attachment can be reached even if a skin has
// one of the same name.
void CSkeletonInstance::SetAttachment(const char* slotName, const char* name, bool createdOnly) {
    if (m_pSkeleton == nullptr || slotName == nullptr) return;
    const int32_t slot = m_pData->FindSlot(slotName);
    if (slot < 0) return;
    skel::Slot& s = m_pSkeleton->slots[static_cast<size_t>(slot)];
    if (name == nullptr) {
        s.attachment = nullptr;
        return;
    }
    if (!createdOnly) {
        if (m_pSkeleton->skin != nullptr) {
            if (const skel::Attachment* a = m_pSkeleton->skin->Find(slot, name)) {
                s.attachment = a;
                return;
            }
        }
        for (const auto& skin : m_pData->skins) {
            // Already searched above, where it was given precedence over the rest.
            if (skin.get() == m_pSkeleton->skin) continue;
            if (const skel::Attachment* a = skin->Find(slot, name)) {
                s.attachment = a;
                return;
            }
        }
    }
    // Searched from the oldest on, so of two created attachments with one name the earlier is
    // used. The slot keeps a plain pointer; it stays valid when the vector grows, because growth
    // moves the unique_ptrs and not the attachments they own.
    for (const auto& a : m_createdAttachments)
        if (a->name == name) {
            s.attachment = a.get();
            return;
        }
}

std::string CSkeletonInstance::GetAttachment(const char* slotName) const {
    if (m_pSkeleton == nullptr || slotName == nullptr) return "";
    const int32_t slot = m_pData->FindSlot(slotName);
    if (slot < 0) return "";
    const skel::Attachment* a = m_pSkeleton->slots[static_cast<size_t>(slot)].attachment;
    return a != nullptr ? a->name : "";
}

// Looks through all skins, not just the current one. Created attachments are not tied to a slot,
// so they match whatever slot name is given.
bool CSkeletonInstance::HasAttachment(const char* slotName, const char* name) const {
    if (m_pData == nullptr || slotName == nullptr || name == nullptr) return false;
    const int32_t slot = m_pData->FindSlot(slotName);
    if (slot >= 0)
        for (const auto& skin : m_pData->skins)
            if (skin->Find(slot, name) != nullptr) return true;
    for (const auto& a : m_createdAttachments)
        if (a->name == name) return true;
    return false;
}

// Wraps a rectangle of a texture in an atlas of its own, with one page and one region, and makes a
// region attachment that points to it. It only becomes available by name; SetAttachment puts it in
// a slot. The edges left, top, right and bottom are texture coordinates, while w and h are sizes
// in pixels.
void CSkeletonInstance::AddRegionAttachment(const char* name, const char* pageName, int32_t textureId, int32_t w,
                                            int32_t h, float rotation, float left, float top, float right,
                                            float bottom, float x, float y, float xs, float ys) {
    if (m_pData == nullptr || name == nullptr) return;
    auto atlas = std::make_unique<skel::Atlas>();
    auto page = std::make_unique<skel::AtlasPage>();
    page->name = pageName != nullptr ? pageName : "";
    page->textureId = textureId;
    // If the texture has no entry, the page keeps the size it was constructed with.
    if (const TextureEntry* t = GR_Texture_Entry(textureId)) {
        page->width = t->width;
        page->height = t->height;
    }
    auto region = std::make_unique<skel::AtlasRegion>();
    region->name = name;
    // Equal original and packed sizes mean that nothing was trimmed, so UpdateOffset scales by xs
    // and ys alone: w 64 with xs 2 gives corners from -64 to 64 before rotation and position, as
    // long as the trim offset is zero.
    region->width = region->originalWidth = w;
    region->height = region->originalHeight = h;
    region->u = left;
    region->v = top;
    region->u2 = right;
    region->v2 = bottom;
    region->page = page.get();
    auto att = std::make_unique<skel::Attachment>();
    att->kind = skel::ATTACHMENT_REGION;
    att->name = att->path = name;
    att->region = region.get();
    att->width = static_cast<float>(w);
    att->height = static_cast<float>(h);
    att->scaleX = xs;
    att->scaleY = ys;
    att->x = x;
    att->y = y;
    att->rotation = rotation;
    // Has to follow all the assignments above, because it works out the corners and texture
    // coordinates from the size, scale, position, rotation and region.
    att->UpdateOffset();
    // Moving the unique_ptrs leaves the objects where they are, so the plain pointers from region
    // to page and from attachment to region still hold. The instance stores the atlas as well as
    // the attachment, since the attachment does not own its region.
    atlas->pages.push_back(std::move(page));
    atlas->regions.push_back(std::move(region));
    m_createdAttachments.push_back(std::move(att));
    m_createdAtlases.push_back(std::move(atlas));
}

// Makes an attachment from one frame of a sprite. A sprite without page entries or frames is
// reported on the console; a missing state, sprite or frame entry is passed over silently.
void Skeleton_CreateAttachment(CSkeletonInstance* state, const char* name, const CSprite* sprite, int32_t frame,
                               float ox, float oy, float xs, float ys, float rotation) {
    if (state == nullptr || sprite == nullptr) return;
    if (!sprite->HasPageEntries() || sprite->m_frames.empty()) {
        g_pReleaseConsole->Output("ERROR: Sprite '%s' is not valid for use as an attachment\n",
                                  sprite->m_pName != nullptr ? sprite->m_pName : "");
        return;
    }
    const int32_t count = static_cast<int32_t>(sprite->m_frames.size());
    // Wraps the frame in both directions: with 4 frames, frame -1 gives (-1 + 4) % 4 = 3 and frame
    // 6 gives 2.
    const ZoTPageEntry* e = sprite->m_frames[static_cast<size_t>(((frame % count) + count) % count)];
    if (e == nullptr) return;
    const float us = GR_Texture_GetUScale(e->tp), vs = GR_Texture_GetVScale(e->tp);
    // The scales turn page pixels into texture coordinates: with a scale of 1/512, an entry at x
    // 128 that is 64 wide runs from 0.25 to 0.375. The entry's own offset is taken off the given
    // position.
    state->AddRegionAttachment(name, sprite->m_pName, e->tp, e->w, e->h, rotation, e->x * us, e->y * vs,
                               (e->x + e->w) * us, (e->y + e->h) * vs, ox - e->xOffset, oy - e->yOffset, xs, ys);
}

// Fills the map with the bone's setup values, which come from the data and not from the current
// pose; GetBoneState gives the pose. The bone and the map are both looked up before the map is
// cleared, so a failed call leaves its contents alone.
bool CSkeletonInstance::GetBoneData(const char* boneName, int32_t mapId) const {
    using namespace skeleton_control_detail;
    const int32_t bone = m_pData != nullptr && boneName != nullptr ? m_pData->FindBone(boneName) : -1;
    if (bone < 0) return false;
    // Held from the lookup to the end, so that the map stays valid while it is being filled.
    DsMutexGuard lock;
    CDS_Map* map = DS_GetMap(mapId);
    if (map == nullptr) return false;
    const skel::BoneData& d = m_pData->bones[static_cast<size_t>(bone)];
    map->Clear();
    AddReal(map, "length", d.length);
    AddReal(map, "x", d.x);
    AddReal(map, "y", d.y);
    AddReal(map, "angle", d.rotation);
    AddReal(map, "xscale", d.scaleX);
    AddReal(map, "yscale", d.scaleY);
    // A root bone has a negative parent index and gets no parent entry, so a script can tell it by
    // the missing key.
    if (d.parent >= 0) map->AddText("parent", m_pData->bones[static_cast<size_t>(d.parent)].name.c_str(), 0.0);
    return true;
}

// Changes only the values whose keys are in the map: one holding just "x" moves the bone's setup x
// and leaves the rest. The parent key that GetBoneData writes is not read back.
bool CSkeletonInstance::SetBoneData(const char* boneName, int32_t mapId) {
    using namespace skeleton_control_detail;
    const int32_t bone = m_pData != nullptr && boneName != nullptr ? m_pData->FindBone(boneName) : -1;
    if (bone < 0) return false;
    DsMutexGuard lock;
    CDS_Map* map = DS_GetMap(mapId);
    if (map == nullptr) return false;
    // The setup values are shared by every instance of the sprite.
    auto& d = const_cast<skel::BoneData&>(m_pData->bones[static_cast<size_t>(bone)]);
    ReadNumber(map, "length", d.length);
    ReadNumber(map, "x", d.x);
    ReadNumber(map, "y", d.y);
    ReadNumber(map, "angle", d.rotation);
    ReadNumber(map, "xscale", d.scaleX);
    ReadNumber(map, "yscale", d.scaleY);
    return true;
}

// Reports both the local values and the world values of the posed bone. The world values are those
// of the last world transform update, as none is done here. One index serves both the data's bones
// and the skeleton's.
bool CSkeletonInstance::GetBoneState(const char* boneName, int32_t mapId) const {
    using namespace skeleton_control_detail;
    const int32_t bone = m_pSkeleton != nullptr && boneName != nullptr ? m_pData->FindBone(boneName) : -1;
    if (bone < 0) return false;
    DsMutexGuard lock;
    CDS_Map* map = DS_GetMap(mapId);
    if (map == nullptr) return false;
    const skel::Bone& b = m_pSkeleton->bones[static_cast<size_t>(bone)];
    map->Clear();
    AddReal(map, "x", b.x);
    AddReal(map, "y", b.y);
    AddReal(map, "angle", b.rotation);
    AddReal(map, "xscale", b.scaleX);
    AddReal(map, "yscale", b.scaleY);
    AddReal(map, "worldX", b.worldX);
    AddReal(map, "worldY", b.worldY);
    AddReal(map, "worldAngleX", b.WorldRotationX());
    AddReal(map, "worldAngleY", b.WorldRotationY());
    AddReal(map, "worldScaleX", b.WorldScaleX());
    AddReal(map, "worldScaleY", b.WorldScaleY());
    AddReal(map, "appliedAngle", b.appliedRotation);
    AddReal(map, "worldSignX", m_pSkeleton->WorldSignX(bone));
    AddReal(map, "worldSignY", m_pSkeleton->WorldSignY(bone));
    if (b.parent >= 0) map->AddText("parent", m_pData->bones[static_cast<size_t>(b.parent)].name.c_str(), 0.0);
    return true;
}

// Takes the five local values only. The world keys that GetBoneState writes are ignored, so a
// script can read a map, alter it and pass it back; the world values do not follow until the next
// world transform update.
bool CSkeletonInstance::SetBoneState(const char* boneName, int32_t mapId) {
    using namespace skeleton_control_detail;
    const int32_t bone = m_pSkeleton != nullptr && boneName != nullptr ? m_pData->FindBone(boneName) : -1;
    if (bone < 0) return false;
    DsMutexGuard lock;
    CDS_Map* map = DS_GetMap(mapId);
    if (map == nullptr) return false;
    skel::Bone& b = m_pSkeleton->bones[static_cast<size_t>(bone)];
    ReadNumber(map, "x", b.x);
    ReadNumber(map, "y", b.y);
    ReadNumber(map, "angle", b.rotation);
    ReadNumber(map, "xscale", b.scaleX);
    ReadNumber(map, "yscale", b.scaleY);
    return true;
}

// Appends to the list without clearing it, in the order of the data, so the first name added is
// the animation that SetAnimation picks for a null name.
void CSkeletonSprite::GetAnimationList(int32_t listId) const {
    CDS_List* list = DS_GetList(listId);
    if (list == nullptr || m_pData == nullptr) return;
    for (const auto& a : m_pData->animations) skeleton_control_detail::AddString(list, a->name);
}

void CSkeletonSprite::GetSkinList(int32_t listId) const {
    CDS_List* list = DS_GetList(listId);
    if (list == nullptr || m_pData == nullptr) return;
    for (const auto& s : m_pData->skins) skeleton_control_detail::AddString(list, s->name);
}

// Appends one entry per slot: the id of a new map holding the slot's name, its bone's name and its
// setup attachment.
void CSkeletonSprite::GetSlotData(int32_t listId) const {
    CDS_List* list = DS_GetList(listId);
    if (list == nullptr || m_pData == nullptr) return;
    for (const skel::SlotData& s : m_pData->slots) {
        // Kept in a local string, because the pointer passed to CreateDsMap must stay valid during
        // the call.
        const std::string attachment = s.attachmentName.empty() ? "(none)" : s.attachmentName;
        // The 3 is the number of entries; each is a key, a number and a text, with the number left
        // at 0.0 since all three are texts.
        const int32_t map =
            CreateDsMap(3, "name", 0.0, s.name.c_str(), "bone", 0.0,
                        m_pData->bones[static_cast<size_t>(s.bone)].name.c_str(), "attachment", 0.0, attachment.c_str());
        // The list receives the map's id as a number, not the map itself.
        RValue v = RValue_MakeReal(map);
        list->Add(&v);
    }
}
