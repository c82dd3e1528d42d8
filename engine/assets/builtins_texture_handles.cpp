// Texture handles and UVs of sprite frames, backgrounds and fonts: a frame on a texture
// page answers the checked handle of its page entry, an image with a texture
// of its own answers that texture id, -1 none.
#include <cmath>

#include "assets/asset_tables.h"
#include "assets/builtins_font.h"
#include "graphics/font.h"
#include "graphics/primitives_page_handles.h"
#include "graphics/texture_handles.h"
#include "graphics/texture_table.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/runtime_error.h"
#include "world/instance.h"

namespace builtins_texture_handles_detail {

// Gives each handler the one signature that the registration table holds. The second instance and
// the argument count stay unnamed, so a handler reads its arguments without checking how many
// came.
#define HANDLE_FN(name) void name(RValue* result, CInstance* self, CInstance*, int32_t, RValue* args)

// The page entry behind a raw texture answer of a record, or null when the
// answer is a texture id (or -1).
ZoTPageEntry* EntryOf(int64_t raw) {
    // One integer carries either a small texture id or an address, and the texture count tells
    // them apart: with 12 textures, -1 and 5 give null, while 0x10000000 is taken as a pointer.
    // This relies on no page entry lying at an address as low as the count.
    if (raw <= GR_Texture_Count()) return nullptr;
    return reinterpret_cast<ZoTPageEntry*>(static_cast<intptr_t>(raw));
}

void AnswerHandle(RValue* result, int64_t raw) {
    ZoTPageEntry* entry = EntryOf(raw);
    const int64_t handle = entry != nullptr ? GR_PageHandle_For(entry) : raw;
    // The handle or id is stored as the bits of a pointer value. It is a number to hand back to
    // drawing calls, so an id or -1 in it must not be dereferenced.
    result->kind = VALUE_PTR;
    result->ptr = reinterpret_cast<void*>(static_cast<intptr_t>(handle));
}

// For an image with its own texture the entry passed on is null, so GR_PageEntry_GetUVs has to
// accept null.
void UVsOf(int64_t raw, double out[8]) { GR_PageEntry_GetUVs(EntryOf(raw), out); }

// A negative frame stands for the caller's current image.
int32_t FrameArg(CInstance* self, RValue* args) {
    const int32_t frame = ZoGetInt32(args, 1);
    if (frame >= 0) return frame;
    // Rounds down rather than towards zero: image index 2.7 gives frame 2, and -0.5 gives -1.
    // Without a calling instance the answer is frame 0.
    return self != nullptr ? static_cast<int32_t>(std::floor(self->i_imageindex())) : 0;
}

const CSprite* SpriteArg(RValue* args) {
    const CSprite* s = Sprite_Data(ZoGetInt32(args, 0));
    // Control comes back after the report, so null still reaches the handlers and each has to test
    // for it before use.
    if (s == nullptr) Error_ShowRuntime("Trying to get texture from non-existing sprite.", false);
    return s;
}

const CFontLW* FontArg(RValue* args) {
    const CFontLW* f = Font_Data(ZoGetInt32(args, 0));
    if (f == nullptr) Error_ShowRuntime("trying to get texture from non-existing font", false);
    return f;
}

HANDLE_FN(SpriteGetTexture) {
    const CSprite* s = SpriteArg(args);
    if (s == nullptr) return;
    // These two types are turned away before GetTexture is asked, and the script gets the real
    // number -1 instead of a handle.
    if (s->m_type == SPRITE_TYPE_VECTOR || s->m_type == SPRITE_TYPE_SKELETON) {
        Error_ShowRuntime(s->m_type == SPRITE_TYPE_VECTOR
                              ? "sprite_get_texture: not supported for vector sprites"
                              : "sprite_get_texture: not supported for skeleton based sprites",
                          false);
        return RValue_SetReal(result, -1);
    }
    AnswerHandle(result, s->GetTexture(FrameArg(self, args)));
}

HANDLE_FN(SpriteGetUVs) {
    const CSprite* s = SpriteArg(args);
    if (s == nullptr) return;
    // Stricter than the texture query: whatever is not a bitmap sprite ends here, and result is
    // not written.
    if (s->m_type != SPRITE_TYPE_BITMAP) return Error_ShowRuntime("sprite_get_uvs: not supported for vector sprites", false);
    double uvs[8];
    UVsOf(s->GetTexture(FrameArg(self, args)), uvs);
    CreateRealArray(result, 8, uvs);
}

const CBackground* BackgroundArg(RValue* args) {
    const CBackground* b = Background_Data(ZoGetInt32(args, 0));
    if (b == nullptr) Error_ShowRuntime("Trying to get texture from non-existing background.", false);
    return b;
}

HANDLE_FN(BackgroundGetTexture) {
    (void)self;
    if (const CBackground* b = BackgroundArg(args)) AnswerHandle(result, b->GetTexture());
}

HANDLE_FN(BackgroundGetUVs) {
    (void)self;
    const CBackground* b = BackgroundArg(args);
    if (b == nullptr) return;
    double uvs[8];
    UVsOf(b->GetTexture(), uvs);
    CreateRealArray(result, 8, uvs);
}

HANDLE_FN(FontGetTexture) {
    (void)self;
    if (const CFontLW* f = FontArg(args)) AnswerHandle(result, f->GetTexture());
}

HANDLE_FN(FontGetUVs) {
    (void)self;
    const CFontLW* f = FontArg(args);
    if (f == nullptr) return;
    double uvs[8];
    UVsOf(f->GetTexture(), uvs);
    // A font answers only the first four values, where sprites and backgrounds answer eight. The
    // buffer still needs room for eight, because UVsOf is given an array of that size.
    CreateRealArray(result, 4, uvs);
}

#undef HANDLE_FN

const BuiltinRegistration kTable[] = {
    {"sprite_get_texture", SpriteGetTexture, 2, 0},
    {"background_get_texture", BackgroundGetTexture, 1, 0},
    {"font_get_texture", FontGetTexture, 1, 0},
    {"sprite_get_uvs", SpriteGetUVs, 2, 0},
    {"background_get_uvs", BackgroundGetUVs, 2, 0},
    {"font_get_uvs", FontGetUVs, 2, 0},
};

}  // namespace builtins_texture_handles_detail

void InitAssetTextureFunctions() {
    using namespace builtins_texture_handles_detail;
    // The row count comes from the array itself, so a new builtin needs only a new row.
    Function_AddTable(kTable, static_cast<int32_t>(sizeof(kTable) / sizeof(kTable[0])));
}
