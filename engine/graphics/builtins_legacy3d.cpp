// The d3d_primitive_, d3d_vertex_ and d3d_draw_ built-ins over immediate-mode 3-D.
#include <climits>

#include "graphics/builtins_d3d.h"
#include "graphics/legacy3d.h"
#include "script/value/rvalue.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"

namespace builtins_legacy3d_detail {

// A texture argument: a number or a reference; one that is no 32-bit number
// names nothing and is refused by the checked lookup.
int32_t Texture(const RValue* args, int32_t i) {
    int64_t t = ZoGetPtrOrInt(args, i);
    // The range is tested on the 64-bit value before narrowing, so 4294967301 becomes INT32_MIN
    // instead of wrapping round to texture 5. Negative values in range, such as -1, pass through
    // unchanged.
    return t >= INT32_MIN + 1 && t <= INT32_MAX ? static_cast<int32_t>(t) : INT32_MIN;
}

float F(const RValue* args, int32_t i) { return ZoGetFloat(args, i); }
// Colours are read as signed 32-bit integers and reinterpreted, which keeps the bit pattern: -1
// becomes 0xFFFFFFFF.
uint32_t C(const RValue* args, int32_t i) { return static_cast<uint32_t>(ZoGetInt32(args, i)); }

// Passes -1 in the place where F_BeginTexture passes the script's texture, so both built-ins open
// a primitive through the same call. Like the other handlers here, it leaves the result untouched.
void F_Begin(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { Legacy3D_Begin(ZoGetInt32(a, 0), -1); }
void F_BeginTexture(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    Legacy3D_Begin(ZoGetInt32(a, 0), Texture(a, 1));
}
void F_End(RValue*, CInstance*, CInstance*, int32_t, RValue*) { Legacy3D_End(); }
void F_V(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { Legacy3D_Vertex(F(a, 0), F(a, 1), F(a, 2)); }
// The colour sits at index 3, straight after the position, and one more float follows it. Each
// coloured variant keeps that pair last.
void F_VC(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    Legacy3D_VertexColour(F(a, 0), F(a, 1), F(a, 2), C(a, 3), F(a, 4));
}
void F_VT(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    Legacy3D_VertexTexture(F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4));
}
// The texture pair at 3 and 4 pushes the colour to index 5.
void F_VTC(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    Legacy3D_VertexTextureColour(F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), C(a, 5), F(a, 6));
}
void F_VN(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    Legacy3D_VertexNormal(F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5));
}
// The normal takes indices 3 to 5, so the colour moves to 6.
void F_VNC(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    Legacy3D_VertexNormalColour(F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), C(a, 6), F(a, 7));
}
void F_VNT(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    Legacy3D_VertexNormalTexture(F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), F(a, 6), F(a, 7));
}
// Longest form: position 0 to 2, normal 3 to 5, texture pair 6 and 7, colour 8, final float 9.
void F_VNTC(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    Legacy3D_VertexNormalTextureColour(F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), F(a, 6), F(a, 7),
                                       C(a, 8), F(a, 9));
}

// Index 6 is skipped because the draw built-ins keep their texture there; the callers fetch it
// themselves. The initialiser is positional, so the order of the fields in Legacy3DBox must match
// the order of the arguments.
Legacy3DBox Box(const RValue* a) { return Legacy3DBox{F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), F(a, 7), F(a, 8)}; }

void F_Block(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { Legacy3D_DrawBlock(Texture(a, 6), Box(a)); }
void F_Cylinder(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    Legacy3D_DrawCylinder(Texture(a, 6), Box(a), ZoGetBool(a, 9), ZoGetInt32(a, 10));
}
void F_Cone(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    Legacy3D_DrawCone(Texture(a, 6), Box(a), ZoGetBool(a, 9), ZoGetInt32(a, 10));
}
// There is no flag argument here, so the integer is at index 9 rather than 10 as for the cylinder
// and cone.
void F_Ellipsoid(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    Legacy3D_DrawEllipsoid(Texture(a, 6), Box(a), ZoGetInt32(a, 9));
}
void F_Wall(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { Legacy3D_DrawWall(Texture(a, 6), Box(a)); }
void F_Floor(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { Legacy3D_DrawFloor(Texture(a, 6), Box(a)); }

// The handlers do not look at the argument count, so the third column has to cover the highest
// index they read: F_VNTC reads up to index 9 and is listed with 10. The two spellings of colour
// share one handler.
const BuiltinRegistration kTable[] = {
    {"d3d_primitive_begin", F_Begin, 1, 1},
    {"d3d_primitive_begin_texture", F_BeginTexture, 2, 1},
    {"d3d_primitive_end", F_End, 0, 1},
    {"d3d_vertex", F_V, 3, 1},
    {"d3d_vertex_color", F_VC, 5, 1},
    {"d3d_vertex_colour", F_VC, 5, 1},
    {"d3d_vertex_texture", F_VT, 5, 1},
    {"d3d_vertex_texture_color", F_VTC, 7, 1},
    {"d3d_vertex_texture_colour", F_VTC, 7, 1},
    {"d3d_vertex_normal", F_VN, 6, 1},
    {"d3d_vertex_normal_color", F_VNC, 8, 1},
    {"d3d_vertex_normal_colour", F_VNC, 8, 1},
    {"d3d_vertex_normal_texture", F_VNT, 8, 1},
    {"d3d_vertex_normal_texture_color", F_VNTC, 10, 1},
    {"d3d_vertex_normal_texture_colour", F_VNTC, 10, 1},
    {"d3d_draw_block", F_Block, 9, 1},
    {"d3d_draw_cylinder", F_Cylinder, 11, 1},
    {"d3d_draw_cone", F_Cone, 11, 1},
    {"d3d_draw_ellipsoid", F_Ellipsoid, 10, 1},
    {"d3d_draw_wall", F_Wall, 9, 1},
    {"d3d_draw_floor", F_Floor, 9, 1},
};

}  // namespace builtins_legacy3d_detail

void InitLegacy3DFunctions() {
    using namespace builtins_legacy3d_detail;
    // The count comes from the array itself, so a new row is picked up without another edit.
    Function_AddTable(kTable, static_cast<int32_t>(sizeof(kTable) / sizeof(kTable[0])));
}
