// The d3d_model_* built-ins: thin wrappers over the model table (registered
// outside layer-era data only, with the legacy 3-D family).
#include <climits>

#include "base/console.h"
#include "graphics/model.h"
#include "script/value/rvalue.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"

namespace builtins_model_detail {

// These handlers turn script arguments into calls on the model table. Argument 0 is the model id,
// and what follows is either passed straight to a Model3D function or packed into typed slots and
// appended to the model as one tagged record by Model3D_Add. No model state is held here, and the
// handlers do not look at the argument count, so they rely on the counts given in kTable.
// InitModelFunctions registers that table, after which the script VM can call the handlers by
// name.
int32_t Id(const RValue* a) { return ZoGetInt32(a, 0); }
Model3DSlot F(const RValue* a, int32_t i) { return Model3D_F(ZoGetFloat(a, i)); }
Model3DSlot I(const RValue* a, int32_t i) { return Model3D_I(ZoGetInt32(a, i)); }
// A bool travels as an integer slot holding 1 or 0, so a record is built from just two slot kinds,
// float and integer.
Model3DSlot B(const RValue* a, int32_t i) { return Model3D_I(ZoGetBool(a, i) ? 1 : 0); }

// A texture argument read as a number or a reference, as the legacy calls do.
int32_t Texture(const RValue* a, int32_t i) {
    // The value is read 64 bits wide so that a number outside the int32 range is noticed, not cut
    // down: 4294967301 would become 5 in a plain cast, but here it yields INT32_MIN.
    int64_t t = ZoGetPtrOrInt(a, i);
    // INT32_MIN is the marker for "does not fit", which is why the accepted range starts one above
    // it. Small negative values such as -1 pass through unchanged.
    return t >= INT32_MIN + 1 && t <= INT32_MAX ? static_cast<int32_t>(t) : INT32_MIN;
}

void F_Create(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { RValue_SetReal(r, Model3D_Create()); }
void F_Destroy(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { Model3D_Destroy(Id(a)); }
void F_Clear(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { Model3D_Clear(Id(a)); }

void F_Load(RValue* r, CInstance*, CInstance*, int32_t, RValue* a) {
    // With an unknown model the function leaves before writing a result, so r keeps whatever the
    // caller put there. That differs from a missing file, which answers 0.
    if (Model3D_Get(Id(a)) == nullptr) return;
    const char* name = ZoGetString(a, 1);
    if (!Model3D_FileExists(name)) {
        // A null name is replaced before it reaches %s, which needs a real string.
        g_pDebugConsole->Output("d3d_model_load - unable to find file %s\n", name != nullptr ? name : "");
        RValue_SetReal(r, 0.0);
        return;
    }
    Model3D_Load(Id(a), name);
    RValue_SetReal(r, 1.0);
}

void F_Save(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { Model3D_Save(Id(a), ZoGetString(a, 1)); }

void F_LoadBuffer(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    // The model is looked up first, so the console line below appears only for an id that exists.
    if (Model3D_Get(Id(a)) == nullptr) return;
    g_pDebugConsole->Output("Calling d3d_model_load_buffer");
    Model3D_LoadBuffer(Id(a), ZoGetInt32(a, 1));
}

void F_SaveBuffer(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { Model3D_SaveBuffer(Id(a), ZoGetInt32(a, 1)); }

void F_Draw(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    // The texture goes through Texture(), so a reference too large for 32 bits reaches the draw
    // call as INT32_MIN.
    Model3D_Draw(Id(a), ZoGetFloat(a, 1), ZoGetFloat(a, 2), ZoGetFloat(a, 3), Texture(a, 4));
}

void F_Begin(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    // The argument is read as an integer but stored in a float slot, so the slot holds a whole
    // number. Code that reads MODEL_BEGIN records must take it from the float side.
    Model3D_Add(Id(a), MODEL_BEGIN, {Model3D_F(ZoGetInt32(a, 1))});
}
void F_End(RValue*, CInstance*, CInstance*, int32_t, RValue* a) { Model3D_Add(Id(a), MODEL_END, {}); }
void F_V(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    Model3D_Add(Id(a), MODEL_VERTEX, {F(a, 1), F(a, 2), F(a, 3)});
}
void F_VC(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    // Coloured records end in an integer slot followed by a float slot. The integer must stay out
    // of the float form, because a 32-bit float holds whole numbers exactly only up to 24 bits.
    Model3D_Add(Id(a), MODEL_VERTEX_COLOUR, {F(a, 1), F(a, 2), F(a, 3), I(a, 4), F(a, 5)});
}
void F_VT(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    Model3D_Add(Id(a), MODEL_VERTEX_TEXTURE, {F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5)});
}
void F_VTC(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    // Slot n comes from argument n + 1. Here arguments 1 to 5 are floats, 6 is the integer and 7 a
    // float: seven slots plus the id make the 8 registered in kTable.
    Model3D_Add(Id(a), MODEL_VERTEX_TEXTURE_COLOUR, {F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), I(a, 6), F(a, 7)});
}
void F_VN(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    Model3D_Add(Id(a), MODEL_VERTEX_NORMAL, {F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), F(a, 6)});
}
void F_VNC(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    Model3D_Add(Id(a), MODEL_VERTEX_NORMAL_COLOUR,
                {F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), F(a, 6), I(a, 7), F(a, 8)});
}
void F_VNT(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    Model3D_Add(Id(a), MODEL_VERTEX_NORMAL_TEXTURE,
                {F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), F(a, 6), F(a, 7), F(a, 8)});
}
void F_VNTC(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    Model3D_Add(Id(a), MODEL_VERTEX_NORMAL_TEXTURE_COLOUR,
                {F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), F(a, 6), F(a, 7), F(a, 8), I(a, 9), F(a, 10)});
}

// Shapes: two corners and the two repeats, then their own extras.
template <int32_t Kind>
void F_Shape(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    // Kind is fixed at compile time, so one body serves the block, wall and floor records while
    // each still has its own function address for the table.
    Model3D_Add(Id(a), Kind, {F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), F(a, 6), F(a, 7), F(a, 8)});
}
template <int32_t Kind>
void F_Round(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    // The eight shared slots are followed by a flag and an integer, which makes ten slots and 11
    // arguments with the id.
    Model3D_Add(Id(a), Kind, {F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), F(a, 6), F(a, 7), F(a, 8), B(a, 9), I(a, 10)});
}
void F_Ellipsoid(RValue*, CInstance*, CInstance*, int32_t, RValue* a) {
    // There is no flag in this record, so the integer sits at argument 9, not 10. That is why
    // F_Round cannot be reused here.
    Model3D_Add(Id(a), MODEL_ELLIPSOID, {F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), F(a, 6), F(a, 7), F(a, 8), I(a, 9)});
}

// The number after the handler is the argument count, model id included. It has to cover the
// highest index the handler reads: F_VNTC reads argument 10, hence 11. The two spellings of colour
// are separate rows that share a handler.
const BuiltinRegistration kTable[] = {
    {"d3d_model_create", F_Create, 0, 1},
    {"d3d_model_destroy", F_Destroy, 1, 1},
    {"d3d_model_clear", F_Clear, 1, 1},
    {"d3d_model_load", F_Load, 2, 1},
    {"d3d_model_save", F_Save, 2, 1},
    {"d3d_model_load_buffer", F_LoadBuffer, 2, 1},
    {"d3d_model_save_buffer", F_SaveBuffer, 2, 1},
    {"d3d_model_draw", F_Draw, 5, 1},
    {"d3d_model_primitive_begin", F_Begin, 2, 1},
    {"d3d_model_primitive_end", F_End, 1, 1},
    {"d3d_model_vertex", F_V, 4, 1},
    {"d3d_model_vertex_color", F_VC, 6, 1},
    {"d3d_model_vertex_colour", F_VC, 6, 1},
    {"d3d_model_vertex_texture", F_VT, 6, 1},
    {"d3d_model_vertex_texture_color", F_VTC, 8, 1},
    {"d3d_model_vertex_texture_colour", F_VTC, 8, 1},
    {"d3d_model_vertex_normal", F_VN, 7, 1},
    {"d3d_model_vertex_normal_color", F_VNC, 9, 1},
    {"d3d_model_vertex_normal_colour", F_VNC, 9, 1},
    {"d3d_model_vertex_normal_texture", F_VNT, 9, 1},
    {"d3d_model_vertex_normal_texture_color", F_VNTC, 11, 1},
    {"d3d_model_vertex_normal_texture_colour", F_VNTC, 11, 1},
    {"d3d_model_block", F_Shape<MODEL_BLOCK>, 9, 1},
    {"d3d_model_cylinder", F_Round<MODEL_CYLINDER>, 11, 1},
    {"d3d_model_cone", F_Round<MODEL_CONE>, 11, 1},
    {"d3d_model_ellipsoid", F_Ellipsoid, 10, 1},
    {"d3d_model_wall", F_Shape<MODEL_WALL>, 9, 1},
    {"d3d_model_floor", F_Shape<MODEL_FLOOR>, 9, 1},
};

}  // namespace builtins_model_detail

void InitModelFunctions() {
    using namespace builtins_model_detail;
    // The row count is computed from the array, so a new row needs no other change.
    Function_AddTable(kTable, static_cast<int32_t>(sizeof(kTable) / sizeof(kTable[0])));
}
