// The surface built-ins and the screen captures over the typed surface,
// read-back and PNG functions.
#include <cstdlib>
#include <cstring>

#include "graphics/draw_settings.h"
#include "graphics/graphics_state.h"
#include "graphics/primitives.h"
#include "graphics/screenshots.h"
#include "graphics/surface_copy.h"
#include "graphics/surfaces.h"
#include "graphics/texture_handles.h"
#include "graphics/window_mapping.h"
#include "room/room.h"
#include "script/value/rvalue.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/runtime_error.h"
#include "world/misc_functions.h"

namespace builtins_surface_detail {

// Script calls on surfaces are unpacked here by argument position and passed to the typed surface,
// copy, capture and draw functions. Handlers generally write a default result before doing the
// work, so a refused call still answers a number. Creation goes through one shared size check, and
// pixel reads and saves through one existence check; both show the error themselves. The draw
// handlers differ mainly in which values come from arguments and which come from fixed defaults or
// g_DrawSettings. A resize of the application surface is only recorded in shared state, not
// carried out here.
void Real(RValue* r, double v) {
    r->kind = VALUE_REAL;
    r->val = v;
}
float F(RValue* a, int32_t i) { return static_cast<float>(ZoGetReal(a, i)); }
int32_t I(RValue* a, int32_t i) { return ZoGetInt32(a, i); }

bool Exists(int32_t id) {
    // False means the error has already been shown, so callers simply skip their work.
    if (GR_Surface_Exists(id)) return true;
    Error_ShowRuntime("Trying to use non-existing surface.", false);
    return false;
}

// Gives every handler the signature the registration table expects. The arguments are marked as
// possibly unused because handlers such as ResetTarget take none.
#define SURF_FN(name) void name(RValue* r, CInstance*, CInstance*, int32_t, [[maybe_unused]] RValue* a)

// False after the error: a side of 0 is a script error; a negative
// or oversized side is refused (no texture of that size can be made).
bool CheckCreateSize(int32_t width, int32_t height) {
    // Zero is tested first and raises a VM error, while the other bad sizes get the milder runtime
    // error. A size of 0 by -5 therefore counts as a zero size.
    if (width == 0 || height == 0) {
        VM_Error("Can't create a surface with either a width or height of 0");
        return false;
    }
    if (width < 0 || height < 0 || width > kMaxSurfaceSize || height > kMaxSurfaceSize) {
        Error_ShowRuntime("Invalid surface dimensions", false);
        return false;
    }
    return true;
}
// The debugger's event tags of surface changes (kind 4).
void TagCreated(int32_t w, int32_t h, int32_t id) {
    // The flag is tested first, so no text is formatted while tags are off.
    if (Misc_DebugTagsEnabled()) Debug_AddEventTag(4, "Create %ix%i surface (id %i)", w, h, id);
}
SURF_FN(Create) {
    const int32_t w = I(a, 0), h = I(a, 1);
    // Written before the size check, so a refused surface answers -1.
    Real(r, -1);
    if (!CheckCreateSize(w, h)) return;
    const int32_t id = GR_Surface_Create(w, h, -1);
    Real(r, id);
    // The tag has to come after creation because it contains the new id.
    TagCreated(w, h, id);
}
SURF_FN(CreateSpecial) {
    const int32_t w = I(a, 0), h = I(a, 1);
    Real(r, -1);
    if (!CheckCreateSize(w, h)) return;
    const int32_t id = GR_Surface_CreateSpecial(w, h, -1, I(a, 2));
    Real(r, id);
    TagCreated(w, h, id);
}
SURF_FN(CreateExt) {
    Real(r, -1);
    Error_ShowRuntime("surface_create_ext() not supported", false);
}
SURF_FN(GetTexture) {
    // A pointer value holding the texture id (-1 when missing).
    r->kind = VALUE_PTR;
    // Going through intptr_t keeps the sign when the id is widened, so -1 still reads back as -1
    // from the pointer.
    r->ptr = reinterpret_cast<void*>(static_cast<intptr_t>(GR_Surface_GetTexture(I(a, 0))));
}
SURF_FN(Free) {
    Real(r, 0);
    const int32_t id = I(a, 0);
    GR_Surface_Free(id, false);
    if (Misc_DebugTagsEnabled()) Debug_AddEventTag(4, "Free surface (id %i)", id);
}
SURF_FN(Resize) {
    const int32_t id = I(a, 0), w = I(a, 1), h = I(a, 2);
    // Unlike in CheckCreateSize, a side of 0 gets the same runtime error as any other bad size.
    // The error exits here leave r untouched, so the result stays as the caller set it.
    if (w < 1 || w > kMaxSurfaceSize || h < 1 || h > kMaxSurfaceSize) {
        Error_ShowRuntime("Invalid surface dimensions", false);
        return;
    }
    if (id == g_ApplicationSurface) {
        // The application surface is not resized on the spot: the wanted size is stored with its
        // flag set, and the script gets 1 at once. Until that request is carried out, the surface
        // still has its old size. This branch comes before the existence test and adds no debug
        // tag.
        g_ApplicationSurfaceResize = {true, w, h};
        Real(r, 1);
        return;
    }
    if (!GR_Surface_Exists(id)) {
        Error_ShowRuntime("Surface does not exist", false);
        return;
    }
    // A failed resize writes neither a result nor a tag.
    if (!GR_Surface_Resize(id, w, h)) return;
    Real(r, 1);
    if (Misc_DebugTagsEnabled()) Debug_AddEventTag(4, "Resize surface to %ix%i (id %i)", w, h, id);
}
SURF_FN(ExistsFn) { Real(r, GR_Surface_Exists(I(a, 0)) ? 1 : 0); }
SURF_FN(Width) { Real(r, GR_Surface_GetWidth(I(a, 0))); }
SURF_FN(Height) { Real(r, GR_Surface_GetHeight(I(a, 0))); }
// The plain form always uses slot 0; the ext form below reads the slot from its first argument.
SURF_FN(SetTarget) { Real(r, GR_Surface_SetTarget(0, I(a, 0)) ? 1 : 0); }
SURF_FN(SetTargetExt) { Real(r, GR_Surface_SetTarget(I(a, 0), I(a, 1)) ? 1 : 0); }
SURF_FN(ResetTarget) { Real(r, GR_Surface_ResetTarget() ? 1 : 0); }
// The setting is stored the other way round from the script's question: disabling with true stores
// false in surfaceDepth, and GetDepthDisable inverts it again to answer 1.
SURF_FN(DepthDisable) { Real(r, 0), g_DrawSettings.surfaceDepth = !ZoGetBool(a, 0); }
SURF_FN(GetDepthDisable) { Real(r, g_DrawSettings.surfaceDepth ? 0 : 1); }

uint32_t PixelExt(RValue* a) {
    const int32_t id = I(a, 0);
    if (!Exists(id)) return 0;
    uint32_t c = 0;
    // A block of one pixel is read back. The buffer belongs to this function and must be released
    // with std::free; when no buffer comes back, the pixel reads as 0.
    if (uint8_t* p = GR_Surface_GrabRGBA(id, I(a, 1), I(a, 2), 1, 1)) {
        std::memcpy(&c, p, 4);   // red, green, blue, alpha bytes: red in the low byte
        std::free(p);
    }
    return c;
}
// The pixel is unsigned, so a full alpha does not make the result negative: bytes 10, 20, 30, FF
// in hex give 0xFF302010, which becomes the real 4281344016.
SURF_FN(GetPixelExt) { Real(r, PixelExt(a)); }
// The mask drops alpha from the top byte, so 0xFF302010 becomes 0x302010.
SURF_FN(GetPixel) { Real(r, PixelExt(a) & 0xFFFFFFu); }

SURF_FN(Save) {
    Real(r, 0);
    // The answer is 0 whether or not the file was written; a missing surface shows only through
    // the error.
    if (Exists(I(a, 0))) GR_SurfaceSave(I(a, 0), ZoGetString(a, 1));
}
SURF_FN(SavePart) {
    Real(r, 0);
    if (Exists(I(a, 0))) GR_SurfaceSavePart(I(a, 0), ZoGetString(a, 1), I(a, 2), I(a, 3), I(a, 4), I(a, 5));
}
// The comma keeps the order: the result is stored first, then the copy runs.
SURF_FN(Copy) { Real(r, 0), GR_Surface_CopyWhole(I(a, 0), I(a, 1), I(a, 2), I(a, 3)); }
SURF_FN(CopyPart) {
    Real(r, 0), GR_Surface_Copy(I(a, 0), I(a, 1), I(a, 2), I(a, 3), I(a, 4), I(a, 5), I(a, 6), I(a, 7));
}
SURF_FN(ScreenSave) { Real(r, 0), GR_ScreenSave(ZoGetString(a, 0)); }
SURF_FN(ScreenSavePart) { Real(r, 0), GR_ScreenSavePart(ZoGetString(a, 0), I(a, 1), I(a, 2), I(a, 3), I(a, 4)); }

SURF_FN(Draw) { Real(r, 0), GR_Surface_Draw(I(a, 0), F(a, 1), F(a, 2)); }
SURF_FN(DrawExt) {
    Real(r, 0);
    // Colours are read as signed integers and cast to unsigned, which keeps their bits.
    GR_Surface_DrawExt(I(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), static_cast<uint32_t>(I(a, 6)), F(a, 7));
}
SURF_FN(DrawStretched) {
    Real(r, 0);
    // The plain draw forms pass 0xFFFFFF as the colour and take alpha from the current draw
    // settings; the ext forms read both from arguments.
    GR_Surface_DrawStretched(I(a, 0), 0xFFFFFF, F(a, 1), F(a, 2), F(a, 3), F(a, 4), g_DrawSettings.drawAlpha);
}
SURF_FN(DrawPart) {
    Real(r, 0);
    // The two 1s stand where DrawPartExt passes arguments 7 and 8, so the part is drawn unscaled.
    GR_Surface_DrawPart(I(a, 0), 0xFFFFFF, F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), F(a, 6), 1, 1,
                        g_DrawSettings.drawAlpha);
}

SURF_FN(DrawStretchedExt) {
    Real(r, 0);
    GR_Surface_DrawStretched(I(a, 0), static_cast<uint32_t>(I(a, 5)), F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 6));
}
SURF_FN(DrawPartExt) {
    Real(r, 0);
    GR_Surface_DrawPart(I(a, 0), static_cast<uint32_t>(I(a, 9)), F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), F(a, 6),
                        F(a, 7), F(a, 8), F(a, 10));
}
SURF_FN(DrawGeneral) {
    Real(r, 0);
    const uint32_t colours[4] = {static_cast<uint32_t>(I(a, 10)), static_cast<uint32_t>(I(a, 11)),
                                 static_cast<uint32_t>(I(a, 12)), static_cast<uint32_t>(I(a, 13))};
    // The call's order is not the script's: argument 9 and the alpha in 14 move ahead of arguments
    // 1 to 8. The highest index read is 14, which makes 15 registered arguments.
    GR_Surface_DrawGeneral(I(a, 0), colours, F(a, 9), F(a, 14), F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), F(a, 6),
                           F(a, 7), F(a, 8));
}
// Tiled draws cover the room (the window's size between rooms).
void Tiled(int32_t id, float x, float y, float xScale, float yScale, uint32_t colour, float alpha) {
    // The room pointer can be null, so it is tested before each size is read. A room of 1024 by
    // 768 is covered from 0, 0 to 1024, 768, whatever the window measures.
    CRoom* room = g_RunRoom;
    const float w = static_cast<float>(room != nullptr ? room->m_width : GR_GetWindowWidth());
    const float h = static_cast<float>(room != nullptr ? room->m_height : GR_GetWindowHeight());
    GR_Surface_DrawTiled(id, true, true, colour, x, y, xScale, yScale, 0, 0, w, h, alpha);
}
// Same as the ext form with scale 1, colour 0xFFFFFF and the current draw alpha.
SURF_FN(DrawTiled) { Real(r, 0), Tiled(I(a, 0), F(a, 1), F(a, 2), 1, 1, 0xFFFFFF, g_DrawSettings.drawAlpha); }
SURF_FN(DrawTiledExt) {
    Real(r, 0), Tiled(I(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), static_cast<uint32_t>(I(a, 5)), F(a, 6));
}

#undef SURF_FN

// Handlers do not check argc, so each count must reach past the highest argument index its handler
// reads.
const BuiltinRegistration kTable[] = {
    {"surface_create", Create, 2, 0},
    {"surface_create_special", CreateSpecial, 3, 0},
    {"surface_create_ext", CreateExt, 3, 0},
    {"surface_get_texture", GetTexture, 1, 0},
    {"surface_free", Free, 1, 0},
    {"surface_resize", Resize, 3, 0},
    {"surface_exists", ExistsFn, 1, 0},
    {"surface_get_width", Width, 1, 0},
    {"surface_get_height", Height, 1, 0},
    {"surface_set_target", SetTarget, 1, 0},
    {"surface_set_target_ext", SetTargetExt, 2, 0},
    {"surface_reset_target", ResetTarget, 0, 0},
    {"surface_depth_disable", DepthDisable, 1, 0},
    {"surface_get_depth_disable", GetDepthDisable, 0, 0},
    {"surface_getpixel", GetPixel, 3, 0},
    {"surface_getpixel_ext", GetPixelExt, 3, 0},
    {"surface_save", Save, 2, 0},
    {"surface_save_part", SavePart, 6, 0},
    {"surface_copy", Copy, 4, 0},
    {"surface_copy_part", CopyPart, 8, 0},
    {"screen_save", ScreenSave, 1, 0},
    {"screen_save_part", ScreenSavePart, 5, 0},
    {"draw_surface", Draw, 3, 0},
    {"draw_surface_ext", DrawExt, 8, 0},
    {"draw_surface_stretched", DrawStretched, 5, 0},
    {"draw_surface_part", DrawPart, 7, 0},
    {"draw_surface_stretched_ext", DrawStretchedExt, 7, 0},
    {"draw_surface_part_ext", DrawPartExt, 11, 0},
    {"draw_surface_general", DrawGeneral, 15, 0},
    {"draw_surface_tiled", DrawTiled, 3, 0},
    {"draw_surface_tiled_ext", DrawTiledExt, 7, 0},
};

}  // namespace builtins_surface_detail

void InitSurfaceFunctions() {
    using namespace builtins_surface_detail;
    // sizeof gives the row count only because kTable is a true array here; through a pointer the
    // division would be wrong.
    Function_AddTable(kTable, static_cast<int32_t>(sizeof(kTable) / sizeof(kTable[0])));
}
