// The vertex_format_* built-ins: thin wrappers over the format builder.
#include "script/value/rvalue.h"
#include "graphics/vertex_format.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/runtime_error.h"

namespace builtins_vertex_format_detail {

// Sets the result to the real -1 before any error is raised, so the value is in place whatever
// Error_ShowRuntime does. A null error means success and also leaves -1, which only F_End replaces
// afterwards.
void Report(RValue* result, const char* error) {
    result->kind = VALUE_REAL;
    result->val = -1.0;
    if (error != nullptr) Error_ShowRuntime(error, false);
}

void F_Begin(RValue* result, CInstance*, CInstance*, int32_t argc, RValue*) {
    // A call with any argument is refused before the builder is touched.
    Report(result, argc != 0 ? "vertex_format_begin(): Illegal argument count" : VertexFormat_Begin());
}

void F_End(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    uint32_t id = 0;
    const char* error = VertexFormat_End(&id);
    Report(result, error);
    // Must follow Report, which has just set val to -1. A failed end therefore keeps -1, and a
    // good one returns the id, which a double holds exactly.
    if (error == nullptr) result->val = static_cast<double>(id);
}

void F_Delete(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Report(result, nullptr);
    if (argc >= 1) VertexFormat_Delete(ZoGetUint32(args, 0));
}

// The template arguments fix the error name, element type and usage, so each instance has the
// plain built-in signature the table needs.
template <const char* Name, uint32_t Type, uint32_t Usage>
void F_Add(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    Report(result, VertexFormat_AddFixed(Name, Type, Usage));
}

void F_AddCustom(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    // Both arguments are read below, so the count is checked first.
    if (argc < 2) {
        Report(result, "vertex_format_add_custom(): illegal types");
        return;
    }
    Report(result, VertexFormat_AddCustom(ZoGetInt32(args, 0), ZoGetInt32(args, 1)));
}

// A string literal can't be a template argument, so the names are arrays with static storage.
constexpr char kPosition[] = "vertex_format_add_position";
constexpr char kPosition3D[] = "vertex_format_add_position_3d";
constexpr char kColour[] = "vertex_format_add_colour";
constexpr char kNormal[] = "vertex_format_add_normal";
constexpr char kTexcoord[] = "vertex_format_add_textcoord";

// Spelling pairs such as colour and color share one instance, so both hand the builder the
// "colour" name.
const BuiltinRegistration kTable[] = {
    {"vertex_format_begin", F_Begin, 0, 0},
    {"vertex_format_end", F_End, 0, 0},
    {"vertex_format_delete", F_Delete, 1, 0},
    {"vertex_format_add_position", F_Add<kPosition, VET_FLOAT2, VU_POSITION>, 0, 0},
    {"vertex_format_add_position_3d", F_Add<kPosition3D, VET_FLOAT3, VU_POSITION>, 0, 0},
    {"vertex_format_add_colour", F_Add<kColour, VET_COLOUR, VU_COLOUR>, 0, 0},
    {"vertex_format_add_color", F_Add<kColour, VET_COLOUR, VU_COLOUR>, 0, 0},
    {"vertex_format_add_normal", F_Add<kNormal, VET_FLOAT3, VU_NORMAL>, 0, 0},
    {"vertex_format_add_textcoord", F_Add<kTexcoord, VET_FLOAT2, VU_TEXCOORD>, 0, 0},
    {"vertex_format_add_texcoord", F_Add<kTexcoord, VET_FLOAT2, VU_TEXCOORD>, 0, 0},
    {"vertex_format_add_custom", F_AddCustom, 2, 0},
};

}  // namespace builtins_vertex_format_detail

void InitVertexFormatFunctions() {
    using namespace builtins_vertex_format_detail;
    Function_AddTable(kTable, static_cast<int32_t>(sizeof(kTable) / sizeof(kTable[0])));
}
