// The sprite and background drawing built-ins (draw_self, the draw_sprite and
// draw_background families) over the sprite and background draw members.
// In layer-era game data a background index is a sprite index, drawn as
// frame 0 of that sprite.
#include <cmath>
#include <cstdio>

#include "assets/asset_tables.h"
#include "assets/builtins_assets.h"
#include "assets/vector/vector_sprite.h"
#include "gamedata/general_info.h"
#include "graphics/draw_settings.h"
#include "graphics/window_mapping.h"
#include "room/room.h"
#include "script/value/rvalue.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/runtime_error.h"
#include "world/instance.h"

// Shared between the setters below and DrawShape, which reads it afresh on each call, so a change
// takes effect from the next shape drawn.
VectorDrawSettings g_VectorDrawSettings;

namespace builtins_draw_sprite_detail {

// The blend colour for forms that take none from the script. Opacity is passed separately, so
// there are no alpha bits in it.
constexpr uint32_t kWhite = 0xFFFFFF;

// The argument count is left unnamed, so a body made with this macro cannot see it. DrawShape
// needs the count and spells out its signature for that reason.
#define DRAW_FN(name) \
    void name([[maybe_unused]] RValue* r, [[maybe_unused]] CInstance* self, CInstance*, int32_t, [[maybe_unused]] RValue* a)

float F(RValue* a, int32_t i) { return ZoGetFloat(a, i); }
int32_t I(RValue* a, int32_t i) { return ZoGetInt32(a, i); }
// Colours arrive as signed integers and keep their bit pattern: -1 becomes 0xFFFFFFFF.
uint32_t C(RValue* a, int32_t i) { return static_cast<uint32_t>(ZoGetInt32(a, i)); }
// The current draw alpha, for forms without an alpha argument.
float DrawAlpha() { return GR_GetDrawAlpha(); }

// Tiled forms cover the current room (the window between rooms).
void RoomArea(float area[4]) {
    // The area is filled as 0, 0, width, height. A room of 1024 by 768 gives 0, 0, 1024, 768; with
    // no room running the window's size takes its place.
    CRoom* room = g_RunRoom;
    area[0] = area[1] = 0;
    area[2] = static_cast<float>(room != nullptr ? room->m_width : GR_GetWindowWidth());
    area[3] = static_cast<float>(room != nullptr ? room->m_height : GR_GetWindowHeight());
}

// The sprite and frame arguments: a negative frame is the caller's image.
const CSprite* SpriteAndFrame(CInstance* self, RValue* a, int32_t* frame) {
    *frame = I(a, 1);
    // Rounds down: an image index of 2.7 selects frame 2 and -0.5 selects -1. Without a calling
    // instance a negative frame becomes 0.
    if (*frame < 0) *frame = self != nullptr ? static_cast<int32_t>(std::floor(self->i_imageindex())) : 0;
    const CSprite* s = Sprite_Data(I(a, 0));
    // The message is shown here, so callers only have to skip drawing when they get null.
    if (s == nullptr) Error_ShowRuntime("Trying to draw non-existing sprite.", false);
    return s;
}

// The part, general and position forms draw bitmap sprites only.
bool BitmapOnly(const CSprite* s, const char* builtin) {
    // Reads the sprite's type without a null test, so callers must rule out a missing sprite
    // first.
    if (s->m_type == SPRITE_TYPE_BITMAP) return true;
    char text[128];
    // Gives, for example, "draw_sprite_pos: not supported for vector sprites". Whatever is neither
    // bitmap nor skeleton is described as vector, and snprintf keeps the text within the buffer.
    std::snprintf(text, sizeof(text), "%s: not supported for %s", builtin,
                  s->m_type == SPRITE_TYPE_SKELETON ? "skeleton based sprites" : "vector sprites");
    Error_ShowRuntime(text, false);
    return false;
}

DRAW_FN(DrawSelf) {
    // DrawSelf_Direct reads through self at once, so a call without an instance has to be stopped
    // here. It ends silently.
    if (self != nullptr) DrawSelf_Direct(self);
}
DRAW_FN(DrawSprite) {
    int32_t f = 0;
    if (const CSprite* s = SpriteAndFrame(self, a, &f)) s->DrawSimple(f, F(a, 2), F(a, 3));
}
// Script order is sprite, frame, x, y, the two scales, angle, colour, alpha. Draw takes the colour
// right after the frame, hence argument 7 ahead of argument 2.
DRAW_FN(DrawSpriteExt) {
    int32_t f = 0;
    if (const CSprite* s = SpriteAndFrame(self, a, &f))
        s->Draw(f, C(a, 7), F(a, 2), F(a, 3), F(a, 4), F(a, 5), F(a, 6), F(a, 8));
}
// Arguments 2 to 5 are position and size. Colour and alpha are not given by the script, so white
// and the draw alpha fill in.
DRAW_FN(DrawSpriteStretched) {
    int32_t f = 0;
    if (const CSprite* s = SpriteAndFrame(self, a, &f))
        s->DrawStretched(f, kWhite, F(a, 2), F(a, 3), F(a, 4), F(a, 5), DrawAlpha());
}
// Same geometry as the plain form, with the colour in argument 6 and the alpha in argument 7.
DRAW_FN(DrawSpriteStretchedExt) {
    int32_t f = 0;
    if (const CSprite* s = SpriteAndFrame(self, a, &f))
        s->DrawStretched(f, C(a, 6), F(a, 2), F(a, 3), F(a, 4), F(a, 5), F(a, 7));
}
DRAW_FN(DrawSpritePart) {
    int32_t f = 0;
    const CSprite* s = SpriteAndFrame(self, a, &f);
    // The order matters: BitmapOnly must not run on a null sprite. Each test shows its own
    // message, so a refused call reports exactly one problem.
    if (s == nullptr || !BitmapOnly(s, "draw_sprite_part")) return;
    // The source rectangle is in arguments 2 to 5 and the target position in 6 and 7. The two 1s
    // are the scales, which the ext form takes from arguments 8 and 9.
    s->DrawPart(f, kWhite, F(a, 2), F(a, 3), F(a, 4), F(a, 5), F(a, 6), F(a, 7), 1, 1, DrawAlpha());
}
DRAW_FN(DrawSpritePartExt) {
    int32_t f = 0;
    const CSprite* s = SpriteAndFrame(self, a, &f);
    if (s == nullptr || !BitmapOnly(s, "draw_sprite_part_ext")) return;
    s->DrawPart(f, C(a, 10), F(a, 2), F(a, 3), F(a, 4), F(a, 5), F(a, 6), F(a, 7), F(a, 8), F(a, 9), F(a, 11));
}
DRAW_FN(DrawSpriteGeneral) {
    int32_t f = 0;
    const CSprite* s = SpriteAndFrame(self, a, &f);
    if (s == nullptr || !BitmapOnly(s, "draw_sprite_general")) return;
    // The four colours sit between the geometry, arguments 2 to 10, and the alpha in argument 15.
    // They are passed on in the script's order.
    const uint32_t colours[4] = {C(a, 11), C(a, 12), C(a, 13), C(a, 14)};
    s->DrawGeneral(f, colours, F(a, 2), F(a, 3), F(a, 4), F(a, 5), F(a, 6), F(a, 7), F(a, 8), F(a, 9), F(a, 10),
                   F(a, 15));
}
DRAW_FN(DrawSpriteTiled) {
    int32_t f = 0;
    float area[4];
    // Worked out afresh on each call, so the tiling follows a change of room or window size.
    RoomArea(area);
    if (const CSprite* s = SpriteAndFrame(self, a, &f))
        s->DrawTiled(f, true, true, kWhite, F(a, 2), F(a, 3), 1, 1, area[0], area[1], area[2], area[3], DrawAlpha());
}
DRAW_FN(DrawSpriteTiledExt) {
    int32_t f = 0;
    float area[4];
    RoomArea(area);
    if (const CSprite* s = SpriteAndFrame(self, a, &f))
        s->DrawTiled(f, true, true, C(a, 6), F(a, 2), F(a, 3), F(a, 4), F(a, 5), area[0], area[1], area[2], area[3],
                     F(a, 7));
}
DRAW_FN(DrawSpritePos) {
    const CSprite* s = Sprite_Data(I(a, 0));
    // This form does not go through SpriteAndFrame: the frame goes to DrawPos as given, and a
    // negative one is not replaced by the caller's image index.
    const int32_t f = I(a, 1);
    if (s == nullptr) return Error_ShowRuntime("Trying to draw non-existing sprite.", false);
    if (!BitmapOnly(s, "draw_sprite_pos")) return;
    // Arguments 2 to 9 are four x and y pairs, one per corner, followed by the alpha.
    s->DrawPos(f, 0xFFFFFFFFu, F(a, 2), F(a, 3), F(a, 4), F(a, 5), F(a, 6), F(a, 7), F(a, 8), F(a, 9), F(a, 10));
}

// A background index: frame 0 of a sprite in layer-era data, else the
// background table's record. Exactly one of the two answers is set.
bool Background(RValue* a, const CSprite** sprite, const CBackground** background) {
    *sprite = nullptr;
    *background = nullptr;
    // Only the table that fits the data's era is asked, so an index missing there is reported even
    // if the other table has that number. Both outputs were cleared first, which lets callers test
    // the sprite alone and take the background otherwise.
    if (g_GeneralInfo.newFormat)
        *sprite = Sprite_Data(I(a, 0));
    else
        *background = Background_Data(I(a, 0));
    if (*sprite != nullptr || *background != nullptr) return true;
    Error_ShowRuntime("Trying to draw non-existing background.", false);
    return false;
}
DRAW_FN(DrawBackground) {
    const CSprite* s;
    const CBackground* b;
    if (!Background(a, &s, &b)) return;
    // With no frame argument, positions start at 1 and not at 2 as in the sprite forms. The else
    // branch needs no null test, because Background answered true.
    if (s != nullptr) s->DrawSimple(0, F(a, 1), F(a, 2));
    else b->DrawSimple(F(a, 1), F(a, 2));
}
DRAW_FN(DrawBackgroundExt) {
    const CSprite* s;
    const CBackground* b;
    if (!Background(a, &s, &b)) return;
    // Each argument sits one place lower than in DrawSpriteExt: colour in 6 and alpha in 7.
    if (s != nullptr) s->Draw(0, C(a, 6), F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), F(a, 7));
    else b->Draw(C(a, 6), F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), F(a, 7));
}
// Holds the lookup and geometry for both stretched forms. The wrappers supply colour and alpha,
// which are therefore read before the background is checked.
void Stretched(RValue* a, uint32_t colour, float alpha) {
    const CSprite* s;
    const CBackground* b;
    if (!Background(a, &s, &b)) return;
    if (s != nullptr) s->DrawStretched(0, colour, F(a, 1), F(a, 2), F(a, 3), F(a, 4), alpha);
    else b->DrawStretched(colour, F(a, 1), F(a, 2), F(a, 3), F(a, 4), alpha);
}
DRAW_FN(DrawBackgroundStretched) { Stretched(a, kWhite, DrawAlpha()); }
DRAW_FN(DrawBackgroundStretchedExt) { Stretched(a, C(a, 5), F(a, 6)); }
// Arguments 1 to 6, source rectangle and target position, mean the same in both forms and are read
// here. Scales, colour and alpha differ and come from the wrappers.
void Part(RValue* a, float xs, float ys, uint32_t colour, float alpha) {
    const CSprite* s;
    const CBackground* b;
    if (!Background(a, &s, &b)) return;
    if (s != nullptr) s->DrawPart(0, colour, F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), F(a, 6), xs, ys, alpha);
    else b->DrawPart(colour, F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), F(a, 6), xs, ys, alpha);
}
DRAW_FN(DrawBackgroundPart) { Part(a, 1, 1, kWhite, DrawAlpha()); }
DRAW_FN(DrawBackgroundPartExt) { Part(a, F(a, 7), F(a, 8), C(a, 9), F(a, 10)); }
DRAW_FN(DrawBackgroundGeneral) {
    const CSprite* s;
    const CBackground* b;
    if (!Background(a, &s, &b)) return;
    // Colours in arguments 10 to 13 and alpha in 14, one place lower than in DrawSpriteGeneral.
    const uint32_t colours[4] = {C(a, 10), C(a, 11), C(a, 12), C(a, 13)};
    if (s != nullptr)
        s->DrawGeneral(0, colours, F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), F(a, 6), F(a, 7), F(a, 8), F(a, 9),
                       F(a, 14));
    else
        b->DrawGeneral(colours, F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), F(a, 6), F(a, 7), F(a, 8), F(a, 9),
                       F(a, 14));
}
// The plain form passes scales of 1, white and the draw alpha; the ext form reads them from
// arguments 3 to 6. The area is worked out only once a background has been found.
void Tiled(RValue* a, float xs, float ys, uint32_t colour, float alpha) {
    const CSprite* s;
    const CBackground* b;
    if (!Background(a, &s, &b)) return;
    float area[4];
    RoomArea(area);
    if (s != nullptr)
        s->DrawTiled(0, true, true, colour, F(a, 1), F(a, 2), xs, ys, area[0], area[1], area[2], area[3], alpha);
    else
        b->DrawTiled(true, true, colour, F(a, 1), F(a, 2), xs, ys, area[0], area[1], area[2], area[3], alpha);
}
DRAW_FN(DrawBackgroundTiled) { Tiled(a, 1, 1, kWhite, DrawAlpha()); }
DRAW_FN(DrawBackgroundTiledExt) { Tiled(a, F(a, 3), F(a, 4), C(a, 5), F(a, 6)); }

// Vector-sprite shapes; a sprite without vector data hits and draws nothing.
DRAW_FN(CollisionShape) {
    // The call goes on after this message, so the result below is still set, to false.
    if (!Sprite_Exists(I(a, 0))) Error_ShowRuntime("Trying to draw non-existing sprite.", false);
    const CSprite* s = Sprite_Data(I(a, 0));
    r->kind = VALUE_BOOL;
    // The tests run left to right, so the vector data is reached only when both the sprite and its
    // vector record exist. The outcome is stored as 1 or 0.
    r->val = s != nullptr && s->m_pVector != nullptr &&
             vector_sprite::PointInShape(s->m_pVector->data, C(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), F(a, 6),
                                         F(a, 7), F(a, 8));
}
// The alpha is the twelfth argument when given, else the draw alpha.
void DrawShape(RValue*, CInstance*, CInstance*, int32_t argc, RValue* a) {
    if (!Sprite_Exists(I(a, 0))) Error_ShowRuntime("Trying to draw non-existing sprite.", false);
    const CSprite* s = Sprite_Data(I(a, 0));
    // A sprite that exists but holds no vector data ends here without a message.
    if (s == nullptr || s->m_pVector == nullptr) return;
    // The count is tested before a[11] is read, so a call with eleven arguments falls back to the
    // draw alpha.
    const float alpha = argc > 11 ? F(a, 11) : DrawAlpha();
    vector_sprite::VectorAA aa;
    aa.enabled = g_VectorDrawSettings.antiAlias;
    aa.level = g_VectorDrawSettings.level;
    // The colours, arguments 9 and 10, go in ahead of the five floats in arguments 4 to 8, so the
    // order here differs from the script's.
    vector_sprite::DrawShapeImmediate(*s, I(a, 1), I(a, 2), I(a, 3), C(a, 9), C(a, 10), F(a, 4), F(a, 5), F(a, 6),
                                      F(a, 7), F(a, 8), alpha, aa);
}
// Text shapes are not drawn; only the sprite is checked.
DRAW_FN(DrawShapeString) {
    if (!Sprite_Exists(I(a, 0))) Error_ShowRuntime("Trying to draw non-existing sprite.", false);
}
DRAW_FN(EnableSwfAA) { g_VectorDrawSettings.antiAlias = ZoGetBool(a, 0); }
DRAW_FN(SetSwfAALevel) {
    const float level = ZoGetFloat(a, 0);
    // Kept within 0 to 1: a level of 1.5 is stored as 1 and -0.2 as 0.
    g_VectorDrawSettings.level = level < 0 ? 0 : (level > 1 ? 1 : level);
}
DRAW_FN(GetSwfAALevel) {
    r->kind = VALUE_REAL;
    // Answers the stored level after clamping, so setting 3 and reading back gives 1.
    r->val = g_VectorDrawSettings.level;
}

#undef DRAW_FN

// The number after each function is its argument count and must cover the highest index read:
// draw_sprite_general reads up to a[15] and is registered with 16.
const BuiltinRegistration kTable[] = {
    {"draw_self", DrawSelf, 0, 0},
    {"draw_sprite", DrawSprite, 4, 0},
    {"draw_sprite_ext", DrawSpriteExt, 9, 0},
    {"draw_sprite_stretched", DrawSpriteStretched, 6, 0},
    {"draw_sprite_stretched_ext", DrawSpriteStretchedExt, 8, 0},
    {"draw_sprite_part", DrawSpritePart, 8, 0},
    {"draw_sprite_part_ext", DrawSpritePartExt, 12, 0},
    {"draw_sprite_general", DrawSpriteGeneral, 16, 0},
    {"draw_sprite_tiled", DrawSpriteTiled, 4, 0},
    {"draw_sprite_tiled_ext", DrawSpriteTiledExt, 8, 0},
    {"draw_sprite_pos", DrawSpritePos, 11, 0},
    {"draw_background", DrawBackground, 3, 0},
    {"draw_background_ext", DrawBackgroundExt, 8, 0},
    {"draw_background_stretched", DrawBackgroundStretched, 5, 0},
    {"draw_background_stretched_ext", DrawBackgroundStretchedExt, 7, 0},
    {"draw_background_part", DrawBackgroundPart, 7, 0},
    {"draw_background_part_ext", DrawBackgroundPartExt, 11, 0},
    {"draw_background_general", DrawBackgroundGeneral, 15, 0},
    {"draw_background_tiled", DrawBackgroundTiled, 3, 0},
    {"draw_background_tiled_ext", DrawBackgroundTiledExt, 7, 0},
    {"collision_shape", CollisionShape, 9, 0},
    {"draw_shape", DrawShape, 12, 0},
    {"draw_shape_string", DrawShapeString, 11, 0},
    {"draw_enable_swf_aa", EnableSwfAA, 1, 0},
    {"draw_set_swf_aa_level", SetSwfAALevel, 1, 0},
    {"draw_get_swf_aa_level", GetSwfAALevel, 0, 0},
};

}  // namespace builtins_draw_sprite_detail

void InitSpriteDrawFunctions() {
    using namespace builtins_draw_sprite_detail;
    // The count comes from the array itself, so a new row needs no other change.
    Function_AddTable(kTable, static_cast<int32_t>(sizeof(kTable) / sizeof(kTable[0])));
}

void DrawSelf_Direct(CInstance* self) {
    // Reads self without a null test; DrawSelf does that for scripts, and other callers must pass
    // a live instance.
    const CSprite* s = Sprite_Data(self->i_spriteindex());
    if (s == nullptr) return Error_ShowRuntime("Trying to draw non-existing sprite.", false);
    // Set only around the draw, for the skeleton renderer to find the instance. The missing-sprite
    // exit comes earlier, so that path leaves the pointer untouched.
    g_pDrawingInstance = self;
    s->Draw(static_cast<int32_t>(std::floor(self->i_imageindex())), self->i_imageblend, self->i_x(), self->i_y(),
            self->i_imagescalex, self->i_imagescaley, self->i_imageangle, self->i_imagealpha);
    g_pDrawingInstance = nullptr;
}

namespace builtins_draw_sprite_detail {

// The cast truncates where SpriteAndFrame rounds down: an image index of -0.5 gives frame 0 here
// and -1 there. Without an instance the negative frame is passed on unchanged, while
// SpriteAndFrame turns it into 0.
int32_t DirectFrame(CInstance* self, int32_t frame) {
    return frame < 0 && self != nullptr ? static_cast<int32_t>(self->i_imageindex()) : frame;
}

}  // namespace builtins_draw_sprite_detail

// A missing sprite draws nothing and shows no message, unlike draw_sprite.
void DrawSprite_Direct(CInstance* self, int32_t sprite, int32_t frame, float x, float y) {
    if (const CSprite* s = Sprite_Data(sprite)) s->DrawSimple(builtins_draw_sprite_detail::DirectFrame(self, frame), x, y);
}

void DrawSpriteExt_Direct(CInstance* self, int32_t sprite, int32_t frame, float x, float y, float xScale,
                          float yScale, float angle, uint32_t colour, float alpha) {
    // Colour moves from next to last in the parameters to second in Draw, and the alpha stays
    // last.
    if (const CSprite* s = Sprite_Data(sprite))
        s->Draw(builtins_draw_sprite_detail::DirectFrame(self, frame), colour, x, y, xScale, yScale, angle, alpha);
}

void DrawSpritePart_Direct(CInstance* self, int32_t sprite, int32_t frame, float left, float top, float width,
                           float height, float x, float y) {
    // Matches the plain script form: white, scales of 1 and the draw alpha in force at the moment
    // of the call.
    if (const CSprite* s = Sprite_Data(sprite))
        s->DrawPart(builtins_draw_sprite_detail::DirectFrame(self, frame), 0xFFFFFF, left, top, width, height, x, y,
                    1, 1, GR_GetDrawAlpha());
}
