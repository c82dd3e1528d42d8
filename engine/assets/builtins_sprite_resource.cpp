// The sprite resource built-ins: queries, settings, creation from files, the
// screen and surfaces, copies, merging, deletion, saving, and texture
// residency, over the sprite table and the run-time sprite operations.
#include <memory>

#include "assets/asset_tables.h"
#include "assets/bitmap.h"
#include "assets/bitmap_transfer.h"
#include "assets/builtins_assets.h"
#include "assets/builtins_resource_support.h"
#include "assets/runtime_sprites.h"
#include "base/console.h"
#include "gamedata/general_info.h"
#include "graphics/vertex_batch.h"
#include "room/room.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/runtime_error.h"
#include "world/instance.h"

namespace builtins_sprite_resource_detail {

using namespace builtins_resource;

// Answers script calls about sprites by looking the index up in the sprite table, checking that
// the sprite exists and is of a usable type, and passing the work to the sprite or to a run-time
// sprite operation. Setters that change a shape finish with MarkInstancesDirty, which is also
// installed as the hook for run-time sprite changes. Several calls have two argument layouts,
// chosen by the game data format or by the number of arguments. InitSpriteResourceFunctions
// registers the table that matches that format.
#define SPR_FN(name) \
    void name([[maybe_unused]] RValue* r, CInstance*, CInstance*, [[maybe_unused]] int32_t argc, [[maybe_unused]] RValue* a)

// True for vector and skeleton sprites alike, so messages guarded by it say vector for both. The
// pointer is dereferenced and must not be null.
bool NotBitmap(const CSprite* s) { return s->m_type != SPRITE_TYPE_BITMAP; }

// Instances of the current room that show the sprite recompute their boxes.
void MarkInstancesDirty(int32_t sprite) {
    // The shape change is announced even when no room is running; only the walk over instances
    // needs a room.
    Sprite_ShapeChanged();
    CRoom* room = g_RunRoom;
    if (room == nullptr) return;
    // Deactivated instances are walked too, so their boxes do not stay stale if they become active
    // again.
    for (CInstance* list : {room->m_pActiveFirst, room->m_pDeactiveFirst})
        for (CInstance* i = list; i != nullptr; i = i->m_pNext())
            if (i->i_spriteindex() == sprite) {
                // Nothing is recomputed in this loop: the flag marks the box as out of date, and
                // the collision code is told separately.
                i->m_bboxDirty() = 1;
                Collision_MarkInstanceDirty(i);
            }
}

// Queries: the field of an existing sprite, else the fallback.
template <typename Field>
void Query(RValue* r, RValue* a, Field field) {
    // The fallback is -1, which some fields can also hold: a sprite whose x origin was set to -1
    // reads the same as a missing one. Scripts that must know should ask sprite_exists.
    const CSprite* s = Sprite_Data(I(a, 0));
    Real(r, s != nullptr ? static_cast<double>(field(*s)) : -1.0);
}
SPR_FN(Exists) { Real(r, Sprite_Exists(I(a, 0)) ? 1 : 0); }
SPR_FN(GetName) { RValue_SetString(r, Sprite_GetName(I(a, 0))); }
SPR_FN(GetNumber) { Query(r, a, [](const CSprite& s) { return s.m_frameCount; }); }
SPR_FN(GetWidth) { Query(r, a, [](const CSprite& s) { return s.m_width; }); }
SPR_FN(GetHeight) { Query(r, a, [](const CSprite& s) { return s.m_height; }); }
SPR_FN(GetXOffset) { Query(r, a, [](const CSprite& s) { return s.m_xOrigin; }); }
SPR_FN(GetYOffset) { Query(r, a, [](const CSprite& s) { return s.m_yOrigin; }); }
SPR_FN(GetTransparent) { Query(r, a, [](const CSprite& s) { return s.m_transparent ? 1 : 0; }); }
SPR_FN(GetSmooth) { Query(r, a, [](const CSprite& s) { return s.m_smooth ? 1 : 0; }); }
SPR_FN(GetPreload) { Query(r, a, [](const CSprite& s) { return s.m_preload ? 1 : 0; }); }
SPR_FN(GetPrecise) { Query(r, a, [](const CSprite& s) { return s.m_precise ? 1 : 0; }); }
SPR_FN(GetBboxMode) { Query(r, a, [](const CSprite& s) { return s.m_bboxMode; }); }
SPR_FN(GetBboxLeft) { Query(r, a, [](const CSprite& s) { return s.m_bboxLeft; }); }
SPR_FN(GetBboxRight) { Query(r, a, [](const CSprite& s) { return s.m_bboxRight; }); }
SPR_FN(GetBboxTop) { Query(r, a, [](const CSprite& s) { return s.m_bboxTop; }); }
SPR_FN(GetBboxBottom) { Query(r, a, [](const CSprite& s) { return s.m_bboxBottom; }); }
SPR_FN(GetSpeedType) {
    const CSprite* s = Sprite_Data(I(a, 0));
    // The two speed queries log a missing sprite, unlike the queries above, which just answer -1.
    if (s == nullptr) g_pDebugConsole->Output("Sprite id %d not found\n", I(a, 0));
    Real(r, s != nullptr ? s->m_playbackSpeedType : -1);
}
SPR_FN(GetSpeed) {
    const CSprite* s = Sprite_Data(I(a, 0));
    if (s == nullptr) g_pDebugConsole->Output("Sprite id %d not found\n", I(a, 0));
    Real(r, s != nullptr ? s->m_playbackSpeed : -1);
}

// Settings.
SPR_FN(SetOffset) {
    CSprite* s = Sprite_Data(I(a, 0));
    if (s == nullptr) return;
    s->m_xOrigin = I(a, 1);
    s->m_yOrigin = I(a, 2);
    // The radius is recomputed once both origin fields hold their new values, and the instances
    // are marked after that.
    s->ComputeCullRadius();
    MarkInstancesDirty(I(a, 0));
}
SPR_FN(SetBboxMode) {
    CSprite* s = Sprite_Data(I(a, 0));
    if (s == nullptr) return;
    s->SetBoundingBoxMode(I(a, 1));
    MarkInstancesDirty(I(a, 0));
}
SPR_FN(SetBbox) {
    CSprite* s = Sprite_Data(I(a, 0));
    if (s == nullptr) return;
    s->SetBoundingBox(I(a, 1), I(a, 2), I(a, 3), I(a, 4));
    MarkInstancesDirty(I(a, 0));
}
SPR_FN(SetPrecise) {
    CSprite* s = Sprite_Data(I(a, 0));
    if (s == nullptr) return;
    // Pos counts only values above zero as on, so both 0 and -1 turn precise collision off.
    const bool precise = Pos(a, 1);
    // Masks may be held unpacked or packed, and either is enough. A vector or skeleton sprite with
    // neither is refused, while turning precise off is accepted for any sprite.
    if (precise && NotBitmap(s) && s->m_masks.empty() && s->m_packedMaskCount == 0) {
        Error_ShowRuntime("sprite_set_precise: can't set precise collision on vector sprite with no collision masks generated", false);
        return;
    }
    s->SetPrecise(precise);
    MarkInstancesDirty(I(a, 0));
}
SPR_FN(SetAlphaFromSprite) {
    CSprite* d = Sprite_Data(I(a, 0));
    const CSprite* s = Sprite_Data(I(a, 1));
    // Both sprites must exist; otherwise nothing happens and nothing is reported. The type checks
    // that follow name which of the two is at fault.
    if (d == nullptr || s == nullptr) return;
    if (NotBitmap(d))
        return Error_ShowRuntime("sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to change is a vector sprite", false);
    if (NotBitmap(s))
        return Error_ShowRuntime("sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to derive transparency from is a vector sprite", false);
    d->SetAlphaFromSprite(*s);
}
SPR_FN(CollisionMask) {
    CSprite* s = Sprite_Data(I(a, 0));
    // A sprite without frames has nothing to build a mask from, so it is left as it is, without a
    // message.
    if (s == nullptr || s->m_frameCount < 1) return;
    if (NotBitmap(s)) return Error_ShowRuntime("sprite_collision_mask: not supported for vector sprites", false);
    // The four box values are arguments 3 to 6; arguments 7 and 8 follow the box in the call
    // below.
    const int32_t box[4] = {I(a, 3), I(a, 4), I(a, 5), I(a, 6)};
    s->m_precise = 1;
    Sprite_ShapeChanged();
    s->GenerateCollisionMask(Pos(a, 1), I(a, 2), box, I(a, 7), static_cast<uint32_t>(I(a, 8)));
}
SPR_FN(SetSpeed) {
    CSprite* s = Sprite_Data(I(a, 0));
    if (s == nullptr) {
        g_pDebugConsole->Output("Sprite id %d not found\n", I(a, 0));
        return;
    }
    // The script's double is narrowed to the float that the sprite stores.
    s->m_playbackSpeed = static_cast<float>(ZoGetReal(a, 1));
    s->m_playbackSpeedType = I(a, 2);
}

// Creation and replacement.
SPR_FN(Add) {
    // The older layout has eight arguments. The current one drops two flags, which are fixed to
    // false, so later arguments move down: the last two values come from a[6] and a[7] in the
    // older form and from a[4] and a[5] in the current one.
    if (OlderFormat())
        Real(r, Sprite_Add(S(a, 0), I(a, 1), Pos(a, 2), Pos(a, 3), Pos(a, 4), Pos(a, 5), I(a, 6), I(a, 7)));
    else
        Real(r, Sprite_Add(S(a, 0), I(a, 1), false, Pos(a, 2), Pos(a, 3), false, I(a, 4), I(a, 5)));
}
SPR_FN(Replace) {
    Real(r, -1);
    if (!Sprite_Exists(I(a, 0))) return;
    // The layout is picked by argument count, 9 or 7, matching the two registrations. The flags
    // missing from the short form are fixed to true here, unlike in Add. Any other count leaves
    // the -1.
    if (argc == 9)
        Real(r, Sprite_Replace(I(a, 0), S(a, 1), I(a, 2), Pos(a, 3), Pos(a, 4), Pos(a, 5), Pos(a, 6), I(a, 7), I(a, 8)) ? 1 : 0);
    else if (argc == 7)
        Real(r, Sprite_Replace(I(a, 0), S(a, 1), I(a, 2), true, Pos(a, 3), Pos(a, 4), true, I(a, 5), I(a, 6)) ? 1 : 0);
}
SPR_FN(AddAlpha) { Real(r, Sprite_AddAlpha(S(a, 0), I(a, 1), Pos(a, 2), B(a, 3), I(a, 4), I(a, 5))); }
SPR_FN(ReplaceAlpha) {
    Real(r, -1);
    if (Sprite_Exists(I(a, 0))) Sprite_ReplaceAlpha(I(a, 0), S(a, 1), I(a, 2), Pos(a, 3), Pos(a, 4), I(a, 5), I(a, 6));
}
// The new sprite exists (and is the answer) before the grab.
void CreateFrom(RValue* r, std::unique_ptr<IBitmap> image, bool precise, bool transparent, bool smooth, bool preload,
                int32_t xo, int32_t yo, bool copy) {
    const int32_t index = Sprite_AddEmpty();
    Real(r, index);
    // The sprite is filled only if the grab produced an image. Otherwise it stays empty, yet still
    // gets its name and its index is still returned. The image is owned by this function and freed
    // when it returns, so only a raw pointer is lent.
    if (image) Sprite_Data(index)->CreateFromBitmap(image.get(), precise, transparent, smooth, preload, xo, yo, copy);
    Sprite_SetIndexAndName(index);
}
SPR_FN(CreateFromScreen) {
    // The older form takes all four flags from the script, in a[4] to a[7]. The current form asks
    // for two and fixes precise and preload to true.
    if (OlderFormat()) {
        CreateFrom(r, GR_Screen_GrabBitmap(I(a, 0), I(a, 1), I(a, 2), I(a, 3)), Pos(a, 4), Pos(a, 5), Pos(a, 6),
                   Pos(a, 7), I(a, 8), I(a, 9), false);
        return;
    }
    // One flag drives two parameters: it is passed as transparent, and its opposite as copy.
    const bool remove = Pos(a, 4);
    CreateFrom(r, GR_Screen_GrabBitmap(I(a, 0), I(a, 1), I(a, 2), I(a, 3)), true, remove, Pos(a, 5), true, I(a, 6),
               I(a, 7), !remove);
}
SPR_FN(CreateFromSurface) {
    // The arguments sit one place later than in the screen version, because a[0] is the surface.
    // Here the current form fixes preload to false.
    if (OlderFormat()) {
        CreateFrom(r, GR_Surface_GrabPixels(I(a, 0), I(a, 1), I(a, 2), I(a, 3), I(a, 4)), Pos(a, 5), Pos(a, 6),
                   Pos(a, 7), Pos(a, 8), I(a, 9), I(a, 10), true);
        return;
    }
    const bool remove = Pos(a, 5);
    CreateFrom(r, GR_Surface_GrabPixels(I(a, 0), I(a, 1), I(a, 2), I(a, 3), I(a, 4)), true, remove, Pos(a, 6), false,
               I(a, 7), I(a, 8), !remove);
}
// The older forms register fewer arguments than the flags they read: only
// flags actually passed are read; the others are off.
bool FlagArg(RValue* a, int32_t argc, int32_t i) { return i < argc && Pos(a, i); }
SPR_FN(AddFromScreen) {
    CSprite* s = Sprite_Data(I(a, 0));
    if (s == nullptr) return;
    if (NotBitmap(s)) return Error_ShowRuntime("sprite_add_from_screen: not supported with vector sprites", false);
    std::unique_ptr<IBitmap> image = GR_Screen_GrabBitmap(I(a, 1), I(a, 2), I(a, 3), I(a, 4));
    // A failed grab leaves the sprite untouched and sends no change notice.
    if (!image) return;
    const bool remove = FlagArg(a, argc, 5);
    s->AddFromBitmap(image.get(), remove, FlagArg(a, argc, 6), !remove);
    // The notice goes out after the frame has been added, so that listeners see the sprite in its
    // new state.
    Sprite_NotifyChanged(I(a, 0));
}
SPR_FN(AddFromSurface) {
    CSprite* s = Sprite_Data(I(a, 0));
    if (s == nullptr) return;
    if (NotBitmap(s)) return Error_ShowRuntime("sprite_add_from_surface: not supported with vector sprites", false);
    // Frames can be appended only to a sprite that holds run-time frames, which the message
    // describes as having been duplicated.
    if (!s->HasRuntimeFrames())
        return Error_ShowRuntime("sprite_add_from_surface() requires the destination sprite to have been duplicated", false);
    std::unique_ptr<IBitmap> image = GR_Surface_GrabPixels(I(a, 1), I(a, 2), I(a, 3), I(a, 4), I(a, 5));
    if (!image) return;
    const bool remove = FlagArg(a, argc, 6);
    s->AddFromBitmap(image.get(), remove, FlagArg(a, argc, 7), !remove);
    Sprite_NotifyChanged(I(a, 0));
}
SPR_FN(Unsupported) {
    // The names stay registered, so a script that uses them gets a console line and -1 instead of
    // an unknown function.
    g_pDebugConsole->Output("unsupported function\n");
    Real(r, -1);
}

// Management.
SPR_FN(Delete) { Real(r, Sprite_Exists(I(a, 0)) ? (Sprite_Delete(I(a, 0)) ? 1 : 0) : -1); }
SPR_FN(Duplicate) {
    const CSprite* s = Sprite_Data(I(a, 0));
    if (s == nullptr) return Real(r, -1);
    // Vector and skeleton sprites are tested apart only to give each its own message. On either
    // refusal r is not written here.
    if (s->m_type == SPRITE_TYPE_VECTOR) return Error_ShowRuntime("sprite_duplicate: not supported for vector sprites", false);
    if (s->m_type == SPRITE_TYPE_SKELETON)
        return Error_ShowRuntime("sprite_duplicate: not supported for skeleton based sprites", false);
    Real(r, Sprite_Duplicate(I(a, 0)));
}
// The checks of assign and merge, in order; false after the first report.
bool PairChecks(const CSprite* d, const CSprite* s, const char* const texts[5]) {
    // Existence comes first because the later tests read through both pointers. The comma form
    // reports the error and then yields false. The texts follow the order of the tests: missing,
    // vector destination, vector source, skeleton destination, skeleton source.
    if (d == nullptr || s == nullptr) return Error_ShowRuntime(texts[0], false), false;
    if (d->m_type == SPRITE_TYPE_VECTOR) return Error_ShowRuntime(texts[1], false), false;
    if (s->m_type == SPRITE_TYPE_VECTOR) return Error_ShowRuntime(texts[2], false), false;
    if (d->m_type == SPRITE_TYPE_SKELETON) return Error_ShowRuntime(texts[3], false), false;
    if (s->m_type == SPRITE_TYPE_SKELETON) return Error_ShowRuntime(texts[4], false), false;
    return true;
}
SPR_FN(Assign) {
    static const char* const kTexts[5] = {
        "Cannot assign to or from non-existing sprite",
        "sprite_assign: not supported for vector sprites - destination sprite is a vector sprite",
        "sprite_assign: not supported for vector sprites - source sprite is a vector sprite",
        "sprite_assign: not supported for skeleton based sprites - destination sprite is a skeleton sprite",
        "sprite_assign: not supported for skeleton based sprites - source sprite is a skeleton sprite"};
    // The pointers serve just the checks; the assignment itself works on the two indices and can
    // still fail, which is reported separately.
    if (!PairChecks(Sprite_Data(I(a, 0)), Sprite_Data(I(a, 1)), kTexts)) return;
    if (!Sprite_Assign(I(a, 0), I(a, 1))) Error_ShowRuntime("Error assigning a sprite.", false);
}
SPR_FN(Merge) {
    static const char* const kTexts[5] = {
        "Cannot merge to or from non-existing sprite",
        "sprite_merge: not supported for vector sprites - destination sprite is a vector sprite",
        "sprite_merge: not supported for vector sprites - source sprite is a vector sprite",
        "sprite_merge: not supported for skeleton based sprites - destination sprite is a skeleton sprite",
        "sprite_merge: not supported for skeleton based sprites - source sprite is a skeleton sprite"};
    CSprite* d = Sprite_Data(I(a, 0));
    const CSprite* s = Sprite_Data(I(a, 1));
    if (!PairChecks(d, s, kTexts)) return;
    d->Merge(*s);
    // Sent after the merge, since the destination's content has changed by then; the source is
    // passed as const.
    Sprite_NotifyChanged(I(a, 0));
}
SPR_FN(Save) {
    const CSprite* s = Sprite_Data(I(a, 0));
    if (s == nullptr) return;
    if (NotBitmap(s)) return Error_ShowRuntime("sprite_save: not supported for vector sprites", false);
    // The frame image is owned here and freed on return. A null result means that no pixels could
    // be obtained, and no file is written.
    std::unique_ptr<CBitmap32> frame = Sprite_GetFrameImage(*s, I(a, 1));
    if (!frame) return g_pDebugConsole->Output("sprite_save() failed - no bitmap data available\n");
    Bitmap_WritePNG(*frame, S(a, 2));
}
SPR_FN(SaveStrip) {
    const CSprite* s = Sprite_Data(I(a, 0));
    const char* name = S(a, 1);
    if (s == nullptr || name == nullptr) return;
    if (NotBitmap(s)) return Error_ShowRuntime("sprite_save_strip: not supported for vector sprites", false);
    if (s->m_frameCount < 1) return;
    // Frames are laid side by side in one row. Three frames of 16 by 8 give a strip of 48 by 8.
    CBitmap32 strip(s->m_frameCount * s->m_width, s->m_height, 0);
    int32_t bytes = 0;
    uint32_t* out = strip.GetData(&bytes);
    if (out == nullptr) return;
    const int32_t stripWidth = strip.GetWidth();
    // The byte count is divided by 4 to get pixels, so 48 by 8 is 1536 bytes and 384 steps. Areas
    // that a smaller frame does not cover keep this fill.
    for (size_t k = 0; k < static_cast<size_t>(bytes) / 4; ++k) out[k] = 0xFF000000u;
    for (int32_t i = 0; i < s->m_frameCount; ++i) {
        // A frame without run-time pixels ends the call before anything is written, so no
        // half-filled strip reaches the disk.
        if (!s->HasRuntimeFrames() || i >= static_cast<int32_t>(s->m_bitmaps.size())) {
            g_pDebugConsole->Output("sprite_save_strip() failed - Missing bitmap data\n");
            return;
        }
        const SpriteBitmap& f = s->m_bitmaps[static_cast<size_t>(i)];
        // Copies the overlap of frame and cell, since a frame's own size may differ from the
        // sprite's. The source row length is f.width and the target's is stripWidth: with the
        // 48-wide strip above, pixel x 2, y 1 of frame 1 lands at 48 + 16 + 2 = 66.
        for (int32_t y = 0; y < s->m_height && y < f.height; ++y)
            for (int32_t x = 0; x < f.width && x < s->m_width; ++x)
                out[static_cast<size_t>(y) * stripWidth + static_cast<size_t>(i) * s->m_width + x] =
                    f.pixels[static_cast<size_t>(y) * f.width + x];
    }
    Bitmap_WritePNG(strip, name);
}

// Texture residency.
void ApplySprite(int32_t index, bool prefetch) {
    const CSprite* s = Sprite_Data(index);
    // The null test sits in the loop condition, so a missing sprite simply gives no iterations.
    // Each frame's texture is handled separately.
    for (int32_t f = 0; s != nullptr && f < s->m_frameCount; ++f) ApplyTextureHandle(s->GetTexture(f), prefetch);
}
int32_t CheckSprite(int32_t index) {
    const CSprite* s = Sprite_Data(index);
    // Null has to be tested before NotBitmap, which dereferences the sprite.
    return s == nullptr ? 1 : (NotBitmap(s) ? 2 : 0);
}
void Single(RValue* r, RValue* a, bool flush) {
    // The -1 remains only for a sprite of the wrong type. A missing sprite is logged but answers
    // 0, the same as success.
    Real(r, -1);
    const int32_t index = I(a, 0);
    const char* verb = flush ? "sprite_flush" : "sprite_prefetch";
    switch (CheckSprite(index)) {
        case 1: g_pDebugConsole->Output("%s: Sprite id %d not found\n", verb, index); return Real(r, 0);
        case 2: g_pDebugConsole->Output("%s: not supported for vector sprites (sprite id %d)\n", verb, index); return;
        default: break;
    }
    // Vertices still waiting in the batch may refer to a texture about to be dropped, so they are
    // submitted first. Prefetching drops nothing and does not need this.
    if (flush) FlushVerts();
    ApplySprite(index, !flush);
    Real(r, 0);
}
SPR_FN(Prefetch) { Single(r, a, false); }
SPR_FN(Flush) { Single(r, a, true); }
SPR_FN(PrefetchMultiFn) {
    // The texts are matched to the fields of MultiTexts by position. The last one must not be null
    // here, because CheckSprite can refuse an element with 2.
    static const MultiTexts kTexts{"sprite_prefetch_multi: parameter should be array of sprite indices\n",
                                   "sprite_prefetch_multi: array parameter invalid\n",
                                   "sprite_prefetch_multi: array entry %d has wrong type\n",
                                   "sprite_prefetch_multi: Sprite id %d not found\n",
                                   "sprite_prefetch_multi: not supported for vector sprites (sprite id %d)\n"};
    PrefetchMulti(r, a, kTexts, false, CheckSprite, ApplySprite);
}
SPR_FN(FlushMultiFn) {
    static const MultiTexts kTexts{"sprite_flush_multi: parameter should be array of sprite indices\n",
                                   "sprite_flush_multi: array parameter invalid\n",
                                   "sprite_flush_multi: array entry %d has wrong type\n",
                                   "sprite_flush_multi: Sprite id %d not found\n",
                                   "sprite_flush_multi: not supported for vector sprites (sprite id %d)\n"};
    // The flag is true for flushing, whereas ApplySprite's own flag is true for prefetching; keep
    // the opposite senses in mind when changing either.
    PrefetchMulti(r, a, kTexts, true, CheckSprite, ApplySprite);
}
// Backs names that are accepted but do no work, so scripts calling them keep running and receive
// 0.
SPR_FN(Zero) { Real(r, 0); }

#undef SPR_FN

// Registered whatever the data format, so these functions must read the same arguments in both.
const BuiltinRegistration kAlways[] = {
    {"sprite_exists", Exists, 1, 0},
    {"sprite_get_name", GetName, 1, 0},
    {"sprite_name", GetName, 1, 0},
    {"sprite_get_number", GetNumber, 1, 0},
    {"sprite_get_width", GetWidth, 1, 0},
    {"sprite_get_height", GetHeight, 1, 0},
    {"sprite_get_xoffset", GetXOffset, 1, 0},
    {"sprite_get_yoffset", GetYOffset, 1, 0},
    {"sprite_get_transparent", GetTransparent, 1, 0},
    {"sprite_get_smooth", GetSmooth, 1, 0},
    {"sprite_get_preload", GetPreload, 1, 0},
    {"sprite_get_precise", GetPrecise, 1, 0},
    {"sprite_get_bbox_mode", GetBboxMode, 1, 0},
    {"sprite_get_bbox_left", GetBboxLeft, 1, 0},
    {"sprite_get_bbox_right", GetBboxRight, 1, 0},
    {"sprite_get_bbox_top", GetBboxTop, 1, 0},
    {"sprite_get_bbox_bottom", GetBboxBottom, 1, 0},
    {"sprite_set_offset", SetOffset, 3, 1},
    {"sprite_set_bbox_mode", SetBboxMode, 2, 1},
    {"sprite_set_bbox", SetBbox, 5, 1},
    {"sprite_set_precise", SetPrecise, 2, 1},
    {"sprite_set_alpha_from_sprite", SetAlphaFromSprite, 2, 1},
    {"sprite_collision_mask", CollisionMask, 9, 0},
    {"sprite_delete", Delete, 1, 1},
    {"sprite_duplicate", Duplicate, 1, 1},
    {"sprite_assign", Assign, 2, 1},
    {"sprite_merge", Merge, 2, 1},
    {"sprite_save", Save, 3, 1},
    {"sprite_prefetch", Prefetch, 1, 1},
    {"sprite_prefetch_multi", PrefetchMultiFn, 1, 1},
    {"sprite_flush", Flush, 1, 1},
    {"sprite_flush_multi", FlushMultiFn, 1, 1},
    {"sprite_set_cache_size", Zero, 2, 0},
    {"sprite_set_cache_size_ext", Zero, 3, 0},
    {"sprite_get_tpe", Zero, 2, 0},
};

// The argument counts belong to the older layouts that the functions above read; changing one side
// means changing the other. The two alpha variants are registered only here.
const BuiltinRegistration kOlder[] = {
    {"sprite_add", Add, 8, 1},
    {"sprite_create_from_screen", CreateFromScreen, 10, 1},
    {"sprite_add_from_screen", AddFromScreen, 5, 1},
    {"sprite_create_from_surface", CreateFromSurface, 11, 1},
    {"sprite_add_from_surface", AddFromSurface, 6, 1},
    {"sprite_replace", Replace, 9, 1},
    {"sprite_add_alpha", AddAlpha, 6, 1},
    {"sprite_replace_alpha", ReplaceAlpha, 7, 1},
};

// Mostly the same functions under the same names as in the older table, but with the current
// argument counts. Saving a strip and the two unsupported names exist only in this table.
const BuiltinRegistration kCurrent[] = {
    {"sprite_add", Add, 6, 1},
    {"sprite_create_from_screen", CreateFromScreen, 8, 1},
    {"sprite_add_from_screen", AddFromScreen, 7, 1},
    {"sprite_create_from_surface", CreateFromSurface, 9, 1},
    {"sprite_add_from_surface", AddFromSurface, 8, 1},
    {"sprite_replace", Replace, 7, 1},
    {"sprite_add_sprite", Unsupported, 1, 1},
    {"sprite_replace_sprite", Unsupported, 2, 1},
    {"sprite_save_strip", SaveStrip, 2, 1},
};

const BuiltinRegistration kLayerEra[] = {
    {"sprite_set_speed", SetSpeed, 3, 1},
    {"sprite_get_speed_type", GetSpeedType, 1, 1},
    {"sprite_get_speed", GetSpeed, 1, 1},
};

template <size_t N>
void AddAll(const BuiltinRegistration (&table)[N]) {
    // N is deduced from the array, so the count passed on follows the table when rows are added.
    Function_AddTable(table, static_cast<int32_t>(N));
}

}  // namespace builtins_sprite_resource_detail

void InitSpriteResourceFunctions() {
    using namespace builtins_sprite_resource_detail;
    // Run-time sprite operations that report a change through this hook then refresh the affected
    // instances just as the setters above do.
    g_SpriteRuntimeHooks.spriteChanged = MarkInstancesDirty;
    AddAll(kAlways);
    // Exactly one of the two tables is added, because they share names with different argument
    // counts. The choice reads the game data's format, so that must be known before this function
    // runs.
    if (OlderFormat())
        AddAll(kOlder);
    else
        AddAll(kCurrent);
    // This depends on a separate flag and adds to the table chosen above instead of replacing it.
    if (g_GeneralInfo.newFormat) AddAll(kLayerEra);
}
