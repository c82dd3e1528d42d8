// The shader_* built-ins: argument reading and errors over the typed shader
// operations.
#include <vector>

#include "script/value/rvalue.h"
#include "graphics/matrix_state.h"
#include "graphics/shader_commands.h"
#include "graphics/shader_table.h"
#include "graphics/texture_handles.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/value/ref_array.h"
#include "script/vm/runtime_error.h"

namespace builtins_shader_detail {

// Each handler here reads its script arguments, calls a typed shader, uniform or texture function
// and leaves a number or a name in the result. Most write a default result first, so an early
// return after an error still answers something definite. ShaderArg and ArrayValues do the shared
// checking and show the error themselves; their callers only have to stop. InitShaderFunctions
// registers the handlers under their script names.
void Real(RValue* r, double v) {
    r->kind = VALUE_REAL;
    r->val = v;
}

// The shader an argument names, or null after "Illegal shader handle".
CShader* ShaderArg(RValue* args, int32_t i) {
    // Execution can continue after the error is shown, so callers must test for null before using
    // the shader.
    CShader* s = Shader_GetCShader(ZoGetInt32(args, i));
    if (s == nullptr) Error_ShowRuntime("Illegal shader handle", false);
    return s;
}

void F_Set(RValue* r, CInstance*, CInstance*, int32_t, RValue* args) {
    // The result is -1 whether or not the shader could be set; failure shows only through the
    // error.
    Real(r, -1);
    if (!ShaderCmd_Set(ZoGetInt32(args, 0))) Error_ShowRuntime("Illegal shader handle", false);
}

void F_GetName(RValue* r, CInstance*, CInstance*, int32_t, RValue* args) {
    int32_t index = ZoGetInt32(args, 0);
    const CShader* s = Shader_GetCShader(index);
    if (s == nullptr) {
        // The result is filled in before the error is raised, so it is set whichever way VM_Error
        // ends.
        Real(r, -1);
        VM_Error("Illegal shader index %d", index);
        return;
    }
    // A null name is replaced before it gets to RValue_SetString.
    RValue_SetString(r, s->name ? s->name : "");
}

void F_Reset(RValue* r, CInstance*, CInstance*, int32_t, RValue*) {
    Real(r, -1);
    ShaderCmd_Reset();
}

void F_Current(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { Real(r, ShaderCmd_Current()); }

void F_GetUniform(RValue* r, CInstance*, CInstance*, int32_t, RValue* args) {
    Real(r, -1);
    // The -1 written above stays when the shader is illegal; otherwise the lookup's answer
    // overwrites it.
    if (const CShader* s = ShaderArg(args, 0)) Real(r, Shader_GetUniformIndex(s, ZoGetString(args, 1)));
}

void F_GetSamplerIndex(RValue* r, CInstance*, CInstance*, int32_t, RValue* args) {
    Real(r, -1);
    if (const CShader* s = ShaderArg(args, 0)) Real(r, Shader_GetSamplerStage(s, ZoGetString(args, 1)));
}

template <bool Ints>
void F_SetUniform(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* args) {
    Real(r, -1);
    // This function is registered with a count of -1 and checks the count itself. Fewer than two
    // arguments means there is no value to set, and the call ends without an error.
    if (argc < 2) return;
    double values[4] = {};
    // Argument 0 is the uniform, the rest are components, and at most four fit in the array. With
    // argc 3, n is 2; with argc 7, n is 4 and the last two arguments are ignored.
    int32_t n = argc - 1 > 4 ? 4 : argc - 1;
    for (int32_t i = 0; i < n; ++i) values[i] = ZoGetReal(args, i + 1);
    if (Ints)
        ShaderCmd_SetUniformI(ZoGetInt32(args, 0), n, values);
    else
        ShaderCmd_SetUniformF(ZoGetInt32(args, 0), n, values);
}

// The first row of an array argument as reals; false after the error.
bool ArrayValues(RValue* args, int32_t i, int32_t minimum, std::vector<double>& out) {
    const RValue* v = &args[i];
    // Only the low 24 bits of kind are compared, so bits above them do not hide an array. The null
    // test is needed because pRefArray is dereferenced below.
    if ((v->kind & 0xFFFFFF) != VALUE_ARRAY || v->pRefArray == nullptr) {
        Error_ShowRuntime("Illegal argument type", false);
        return false;
    }
    int32_t n = RefArray_RowLength(v, 0);
    // Testing n < 1 as well as the minimum keeps row 0 from being touched when it is empty, even
    // if a caller passes a minimum of 0. With a minimum of 16, an array of 15 is refused.
    if (n < 1 || n < minimum) {
        Error_ShowRuntime("Illegal array count", false);
        return false;
    }
    const RValue* row = v->pRefArray->m_rows[0].m_elements;
    out.resize(static_cast<size_t>(n));
    // Elements are converted one by one, so a row may mix numeric kinds.
    for (int32_t k = 0; k < n; ++k) out[k] = RValue_ToReal(&row[k]);
    return true;
}

template <bool Ints>
void F_SetUniformArray(RValue* r, CInstance*, CInstance*, int32_t, RValue* args) {
    Real(r, -1);
    std::vector<double> values;
    if (!ArrayValues(args, 1, 1, values)) return;
    int32_t count = static_cast<int32_t>(values.size());
    if (Ints) {
        // Going from double to int drops the fraction towards zero: 2.9 becomes 2 and -2.9 becomes
        // -2. The pointer passed on is valid only until this block ends.
        std::vector<int32_t> ints(values.begin(), values.end());
        ShaderCmd_SetUniformIArray(ZoGetInt32(args, 0), count, ints.data());
    } else {
        std::vector<float> floats(values.begin(), values.end());
        ShaderCmd_SetUniformFArray(ZoGetInt32(args, 0), count, floats.data());
    }
}

void F_SetUniformMatrix(RValue* r, CInstance*, CInstance*, int32_t, RValue* args) {
    Real(r, -1);
    // The script passes no matrix: the current world matrix is sent, so it has to be set before
    // this call.
    ShaderCmd_SetUniformMatrices(ZoGetInt32(args, 0), 1, GR_Matrix_Get(MATRIX_WORLD));
}

void F_SetUniformMatrixArray(RValue* r, CInstance*, CInstance*, int32_t, RValue* args) {
    Real(r, -1);
    std::vector<double> values;
    if (!ArrayValues(args, 1, 16, values)) return;
    // Whole matrices only: 40 values give 2 matrices, the first 32 values are sent and the last 8
    // are dropped. The minimum of 16 above guarantees at least one matrix.
    int32_t matrices = static_cast<int32_t>(values.size() / 16);
    std::vector<float> floats(values.begin(), values.begin() + 16 * matrices);
    ShaderCmd_SetUniformMatrices(ZoGetInt32(args, 0), matrices, floats.data());
}

void F_IsCompiled(RValue* r, CInstance*, CInstance*, int32_t, RValue* args) {
    Real(r, 0);
    // A shader counts as compiled when it carries no error text. An illegal handle shows the error
    // and answers 0.
    if (const CShader* s = ShaderArg(args, 0)) Real(r, s->errorText == nullptr ? 1 : 0);
}

void F_AreSupported(RValue* r, CInstance*, CInstance*, int32_t, RValue*) { Real(r, 1); }

// Texture handles: texture ids, page-entry handles, or the pointer values the
// texture queries answer.
void F_TextureSetStage(RValue* r, CInstance*, CInstance*, int32_t, RValue* args) {
    Real(r, -1);
    // The texture is read at pointer width, since it may be a pointer value that would not fit in
    // 32 bits.
    GR_Texture_SetStage(ZoGetInt32(args, 0), ZoGetPtrOrInt(args, 1));
}
void F_TexelWidth(RValue* r, CInstance*, CInstance*, int32_t, RValue* args) {
    Real(r, GR_Texture_TexelWidth(ZoGetPtrOrInt(args, 0)));
}
void F_TexelHeight(RValue* r, CInstance*, CInstance*, int32_t, RValue* args) {
    Real(r, GR_Texture_TexelHeight(ZoGetPtrOrInt(args, 0)));
}

// A count of -1 marks the two functions that take a varying number of arguments; F_SetUniform
// checks argc for them.
const BuiltinRegistration kTable[] = {
    {"shader_set", F_Set, 1, 0},
    {"shader_get_name", F_GetName, 1, 0},
    {"shader_reset", F_Reset, 1, 0},
    {"shader_current", F_Current, 0, 0},
    {"shader_get_uniform", F_GetUniform, 2, 0},
    {"shader_get_sampler_index", F_GetSamplerIndex, 2, 0},
    {"shader_set_uniform_i", F_SetUniform<true>, -1, 0},
    {"shader_set_uniform_i_array", F_SetUniformArray<true>, 2, 0},
    {"shader_set_uniform_f", F_SetUniform<false>, -1, 0},
    {"shader_set_uniform_f_array", F_SetUniformArray<false>, 2, 0},
    {"shader_set_uniform_matrix", F_SetUniformMatrix, 1, 0},
    {"shader_set_uniform_matrix_array", F_SetUniformMatrixArray, 2, 0},
    {"shader_is_compiled", F_IsCompiled, 1, 0},
    {"shaders_are_supported", F_AreSupported, 0, 0},
    {"texture_set_stage", F_TextureSetStage, 2, 0},
    {"texture_get_texel_width", F_TexelWidth, 1, 0},
    {"texture_get_texel_height", F_TexelHeight, 1, 0},
};

}  // namespace builtins_shader_detail

void InitShaderFunctions() {
    using namespace builtins_shader_detail;
    Function_AddTable(kTable, static_cast<int32_t>(sizeof(kTable) / sizeof(kTable[0])));
}
