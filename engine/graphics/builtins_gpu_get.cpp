// The gpu_get_* built-ins: each answers its default on a wrong argument count
// or a stage outside 0..7, else the wanted value of the render-state cache.
#include "graphics/builtins_d3d.h"
#include "graphics/builtins_gpu.h"
#include "graphics/matrix_values.h"
#include "graphics/render_state.h"
#include "graphics/texture_handles.h"
#include "script/value/rvalue.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/runtime_error.h"

using RSM = RenderStateManager;

namespace builtins_gpu_get_detail {

// Answers script queries about GPU state from the values held by RenderStateManager, without
// changing them. Most getters first call Count, which stores a default in the result and reports a
// wrong argument count; only after it succeeds do they replace the default. Shown turns a raw
// 32-bit state into the script's number. Templates stamp out one function per state, and kTable
// binds these and the handwritten ones to names.
bool Count(RValue* result, int32_t argc, int32_t want, double fallback, const char* message) {
    result->kind = VALUE_REAL;
    result->val = fallback;
    if (argc == want) return true;
    Error_ShowRuntime(message, false);
    return false;
}

// Says how a raw 32-bit state becomes a script number. A new kind needs its own case in Shown, or
// it falls to the default and is shown as an integer.
enum class Show { Bool, Int, Float, RepeatOn, FilterOn };

// Undoes the encodings used by the gpu_set functions. For example, repeat is stored as 0 when on,
// so RepeatOn turns 0 into 1.0 and other values into 0.0. FilterOn accepts just 1, so a stored 2
// reads as off.
double Shown(uint32_t v, Show how) {
    switch (how) {
        case Show::Bool: return v != 0 ? 1.0 : 0.0;
        // Float states are kept as bit patterns, so the bits are reinterpreted: 0x3F800000 gives
        // 1.0, where a numeric cast would give 1065353216.
        case Show::Float: return BitsFloat(v);
        case Show::RepeatOn: return v == 0 ? 1.0 : 0.0;
        case Show::FilterOn: return v == 1 ? 1.0 : 0.0;
        default: return static_cast<double>(v);
    }
}

template <int32_t State, Show How, const char* Message>
void F_Render(RValue* result, CInstance*, CInstance*, int32_t argc, RValue*) {
    // When the count is wrong, the result keeps the 0.0 that Count has already stored.
    if (Count(result, argc, 0, 0.0, Message)) result->val = Shown(RSM::GetRenderState(State), How);
}

template <int32_t S, Show How, int Fallback, const char* Message>
void F_Sampler(RValue* result, CInstance*, CInstance*, int32_t argc, RValue*) {
    // Stage 0 stands for all stages, which holds after the matching setter without _ext, as that
    // writes every stage. Once an _ext setter has changed a single stage, use the _ext getter for
    // the others.
    if (Count(result, argc, 0, Fallback, Message)) result->val = Shown(RSM::GetSamplerState(0, S), How);
}

template <int32_t S, Show How, int Fallback, const char* Message>
void F_SamplerExt(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (!Count(result, argc, 1, Fallback, Message)) return;
    int32_t stage = ZoGetInt32(args, 0);
    // A stage outside the range raises no error; the script simply gets the fallback. The check
    // must come before the read, since the stage is used as an index.
    if (stage >= 0 && stage < SAMPLER_STAGES) result->val = Shown(RSM::GetSamplerState(stage, S), How);
}

// Replaces the real that Count stored with an array, so it must run after Count.
void Answer(RValue* result, int32_t n, const double* v) { CreateRealArray(result, n, v); }

// Element order matches the parameters of gpu_set_fog: enable, colour, start, end. The colour
// keeps its top byte, which the setter fills with 0xFF, so a colour set as 255 comes back as
// 4278190335.
void F_Fog(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    double v[4] = {Shown(RSM::GetRenderState(RS_FOGENABLE), Show::Bool),
                   static_cast<double>(RSM::GetRenderState(RS_FOGCOLOR)),
                   Shown(RSM::GetRenderState(RS_FOGSTART), Show::Float),
                   Shown(RSM::GetRenderState(RS_FOGEND), Show::Float)};
    Answer(result, 4, v);
}

// Works back from the blend factors to a mode number. The alpha pair must equal the colour pair,
// so 5, 6, 5, 6 gives 0, while 5, 6, 1, 6 gives -1. Pairs not listed also give -1, the same answer
// as for a wrong argument count.
int32_t BlendModeOf(uint32_t s, uint32_t d, uint32_t sa, uint32_t da) {
    if (s != sa || d != da) return -1;
    if (s == 5 && d == 2) return 1;
    if (s == 5 && d == 4) return 2;
    if (s == 1 && d == 4) return 3;
    if (s == 5 && d == 6) return 0;
    return -1;
}

void F_BlendMode(RValue* result, CInstance*, CInstance*, int32_t argc, RValue*) {
    if (!Count(result, argc, 0, -1, "gpu_get_blendmode() - shouldn't take any arguments")) return;
    result->val = BlendModeOf(RSM::GetRenderState(RS_SRCBLEND), RSM::GetRenderState(RS_DESTBLEND),
                              RSM::GetRenderState(RS_SRCBLENDALPHA), RSM::GetRenderState(RS_DESTBLENDALPHA));
}

void F_BlendModeExt(RValue* result, CInstance*, CInstance*, int32_t argc, RValue*) {
    if (!Count(result, argc, 0, -1, "gpu_get_blendmode_ext() - shouldn't take any arguments")) return;
    // Reports the colour pair only; if the alpha factors differ, gpu_get_blendmode_ext_sepalpha is
    // needed to see them.
    double v[2] = {double(RSM::GetRenderState(RS_SRCBLEND)), double(RSM::GetRenderState(RS_DESTBLEND))};
    Answer(result, 2, v);
}

void F_BlendModeSep(RValue* result, CInstance*, CInstance*, int32_t argc, RValue*) {
    if (!Count(result, argc, 0, -1, "gpu_get_blendmode_ext_sepalpha() - shouldn't take any arguments")) return;
    double v[4] = {double(RSM::GetRenderState(RS_SRCBLEND)), double(RSM::GetRenderState(RS_DESTBLEND)),
                   double(RSM::GetRenderState(RS_SRCBLENDALPHA)), double(RSM::GetRenderState(RS_DESTBLENDALPHA))};
    Answer(result, 4, v);
}

void F_ColourWrite(RValue* result, CInstance*, CInstance*, int32_t argc, RValue*) {
    if (!Count(result, argc, 0, 0, "gpu_get_colorwriteenable_r() - shouldn't take any arguments")) return;
    uint32_t mask = RSM::GetRenderState(RS_COLORWRITEENABLE);
    double v[4];
    // Bit i of the mask becomes element i, the reverse of gpu_set_colourwriteenable: a mask of 5
    // gives 1, 0, 1, 0.
    for (int i = 0; i < 4; ++i) v[i] = (mask >> i) & 1u;
    Answer(result, 4, v);
}

// The messages are named arrays because a string literal can't be a template argument. They must
// stay at namespace scope, where they have the static storage such an argument needs.
#define MSG(name, text) constexpr char name[] = text
MSG(kBlendEnable, "gpu_get_blendenable() - shouldn't take any arguments");
MSG(kZTest, "gpu_get_ztestenable() - shouldn't take any arguments");
MSG(kZFunc, "gpu_get_zfunc() - shouldn't take any arguments");
MSG(kZWrite, "gpu_get_zwriteenable() - shouldn't take any arguments");
MSG(kCull, "gpu_get_cullmode() - shouldn't take any arguments");
MSG(kSrc, "gpu_get_blendmode_src() - shouldn't take any arguments");
MSG(kDest, "gpu_get_blendmode_dest() - shouldn't take any arguments");
MSG(kSrcA, "gpu_get_blendmode_srcalpha() - shouldn't take any arguments");
MSG(kDestA, "gpu_get_blendmode_destalpha() - shouldn't take any arguments");
MSG(kAlphaTest, "gpu_get_alphatestenable() - shouldn't take any arguments");
MSG(kAlphaRef, "gpu_get_alphatestref() - shouldn't take any arguments");
MSG(kAlphaFunc, "gpu_get_alphatestfunc() - shouldn't take any arguments");
MSG(kFilter, "gpu_get_texfilter() - shouldn't take any arguments");
MSG(kFilterExt, "gpu_get_texfilter_ext() - wrong number of arguments - should take stage index");
MSG(kRepeat, "gpu_get_texrepeat() - shouldn't take any arguments");
MSG(kRepeatExt, "gpu_get_texrepeat_ext() - wrong number of arguments - should take stage index");
MSG(kMipFilter, "gpu_get_texmipfilter() - shouldn't take any arguments");
MSG(kMipFilterExt, "gpu_get_texmipfilter_ext() - incorrect number of parameters, should take stage index");
MSG(kMipBias, "gpu_get_texmipbias() - shouldn't take any parameters");
MSG(kMipBiasExt, "gpu_get_texmipbias_ext() - incorrect number of parameters, should take stage index");
MSG(kMinMip, "gpu_get_texminmip() - shouldn't take any parameters");
MSG(kMinMipExt, "gpu_get_texminmip_ext() - incorrect number of parameters, should take stage index");
MSG(kMaxMip, "gpu_get_texmaxmip() - shouldn't take any parameters");
MSG(kMaxMipExt, "gpu_get_texmaxmip_ext() - should take stage index");
MSG(kMaxAniso, "gpu_get_texmaxaniso() - shouldn't take any parameters");
MSG(kMaxAnisoExt, "gpu_get_texmaxaniso_ext() - should take stage index");
MSG(kMipEnable, "gpu_get_texmipenable() - shouldn't take any parameters");
MSG(kMipEnableExt, "gpu_get_texmipenable_ext() - should take stage index");
#undef MSG

// Alternate spellings share one instantiation, so they can't drift apart. Filter is read from
// SS_MAGFILTER and repeat from SS_ADDRESSU alone, because the setters write the same value to the
// partner state. The third column must agree with the count the function checks: 0 for the plain
// forms, 1 for _ext.
const BuiltinRegistration kTable[] = {
    {"gpu_get_blendenable", F_Render<RS_BLENDENABLE, Show::Bool, kBlendEnable>, 0, 1},
    {"gpu_get_ztestenable", F_Render<RS_ZTESTENABLE, Show::Bool, kZTest>, 0, 1},
    {"gpu_get_zfunc", F_Render<RS_ZFUNC, Show::Int, kZFunc>, 0, 1},
    {"gpu_get_zwriteenable", F_Render<RS_ZWRITEENABLE, Show::Bool, kZWrite>, 0, 1},
    {"gpu_get_fog", F_Fog, 0, 1},
    {"gpu_get_cullmode", F_Render<RS_CULLMODE, Show::Int, kCull>, 0, 1},
    {"gpu_get_blendmode", F_BlendMode, 0, 1},
    {"gpu_get_blendmode_ext", F_BlendModeExt, 0, 1},
    {"gpu_get_blendmode_ext_sepalpha", F_BlendModeSep, 0, 1},
    {"gpu_get_blendmode_src", F_Render<RS_SRCBLEND, Show::Int, kSrc>, 0, 1},
    {"gpu_get_blendmode_dest", F_Render<RS_DESTBLEND, Show::Int, kDest>, 0, 1},
    {"gpu_get_blendmode_srcalpha", F_Render<RS_SRCBLENDALPHA, Show::Int, kSrcA>, 0, 1},
    {"gpu_get_blendmode_destalpha", F_Render<RS_DESTBLENDALPHA, Show::Int, kDestA>, 0, 1},
    {"gpu_get_colorwriteenable", F_ColourWrite, 0, 1},
    {"gpu_get_colourwriteenable", F_ColourWrite, 0, 1},
    {"gpu_get_alphatestenable", F_Render<RS_ALPHATESTENABLE, Show::Bool, kAlphaTest>, 0, 1},
    {"gpu_get_alphatestref", F_Render<RS_ALPHATESTREF, Show::Int, kAlphaRef>, 0, 1},
    {"gpu_get_alphatestfunc", F_Render<RS_ALPHATESTFUNC, Show::Int, kAlphaFunc>, 0, 1},
    {"gpu_get_texfilter", F_Sampler<SS_MAGFILTER, Show::FilterOn, 0, kFilter>, 0, 1},
    {"gpu_get_tex_filter", F_Sampler<SS_MAGFILTER, Show::FilterOn, 0, kFilter>, 0, 1},
    {"gpu_get_texfilter_ext", F_SamplerExt<SS_MAGFILTER, Show::FilterOn, 0, kFilterExt>, 1, 1},
    {"gpu_get_tex_filter_ext", F_SamplerExt<SS_MAGFILTER, Show::FilterOn, 0, kFilterExt>, 1, 1},
    {"gpu_get_texrepeat", F_Sampler<SS_ADDRESSU, Show::RepeatOn, 0, kRepeat>, 0, 1},
    {"gpu_get_tex_repeat", F_Sampler<SS_ADDRESSU, Show::RepeatOn, 0, kRepeat>, 0, 1},
    {"gpu_get_texrepeat_ext", F_SamplerExt<SS_ADDRESSU, Show::RepeatOn, 0, kRepeatExt>, 1, 1},
    {"gpu_get_tex_repeat_ext", F_SamplerExt<SS_ADDRESSU, Show::RepeatOn, 0, kRepeatExt>, 1, 1},
    {"gpu_get_tex_mip_filter", F_Sampler<SS_MIPFILTER, Show::Int, -1, kMipFilter>, 0, 1},
    {"gpu_get_tex_mip_filter_ext", F_SamplerExt<SS_MIPFILTER, Show::Int, -1, kMipFilterExt>, 1, 1},
    {"gpu_get_tex_mip_bias", F_Sampler<SS_MIPBIAS, Show::Float, -1, kMipBias>, 0, 1},
    {"gpu_get_tex_mip_bias_ext", F_SamplerExt<SS_MIPBIAS, Show::Float, -1, kMipBiasExt>, 1, 1},
    {"gpu_get_tex_min_mip", F_Sampler<SS_MINMIP, Show::Float, -1, kMinMip>, 0, 1},
    {"gpu_get_tex_min_mip_ext", F_SamplerExt<SS_MINMIP, Show::Float, -1, kMinMipExt>, 1, 1},
    {"gpu_get_tex_max_mip", F_Sampler<SS_MAXMIP, Show::Float, -1, kMaxMip>, 0, 1},
    {"gpu_get_tex_max_mip_ext", F_SamplerExt<SS_MAXMIP, Show::Float, -1, kMaxMipExt>, 1, 1},
    {"gpu_get_tex_max_aniso", F_Sampler<SS_MAXANISO, Show::Int, -1, kMaxAniso>, 0, 1},
    {"gpu_get_tex_max_aniso_ext", F_SamplerExt<SS_MAXANISO, Show::Int, -1, kMaxAnisoExt>, 1, 1},
    {"gpu_get_tex_mip_enable", F_Sampler<SS_MIPENABLE, Show::Int, -1, kMipEnable>, 0, 1},
    {"gpu_get_tex_mip_enable_ext", F_SamplerExt<SS_MIPENABLE, Show::Int, -1, kMipEnableExt>, 1, 1},
};

}  // namespace builtins_gpu_get_detail

void InitGpuGetFunctions() {
    using namespace builtins_gpu_get_detail;
    Function_AddTable(kTable, static_cast<int32_t>(sizeof(kTable) / sizeof(kTable[0])));
}

// Joins the three parts of the family; the set and stack parts come from the functions that own
// those tables. Init3DFunctionsFor calls this in the layer era only.
void InitGpuStateFunctions() {
    InitGpuSetFunctions();
    InitGpuGetFunctions();
    InitGpuStateStackFunctions();
}
