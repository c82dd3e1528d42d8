// The gpu_set_* built-ins and the state stack and map built-ins: each checks
// its argument count, then sets wanted values of the render-state cache.
#include <cstdio>

#include "base/console.h"
#include "graphics/builtins_d3d.h"
#include "graphics/builtins_gpu.h"
#include "graphics/gpu_state_map.h"
#include "graphics/matrix_values.h"
#include "graphics/render_state.h"
#include "graphics/render_state_setters.h"
#include "script/value/rvalue.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/runtime_error.h"

using RSM = RenderStateManager;

namespace builtins_gpu_set_detail {

// Lets scripts change GPU state by writing wanted values into RenderStateManager, and save or
// restore that state through a stack or a map. Setters first check their arguments and leave the
// state alone when the check fails. They preset the result to -1 and keep it on success too, so a
// script can't tell success from failure by it. Values pass through ReadValue, AsInt or FloatBits
// into the cache's 32-bit form, which the gpu_get functions decode. Two tables, each with its own
// registrar, hold the names.
bool Count(RValue* result, int32_t argc, int32_t want, const char* message) {
    result->kind = VALUE_REAL;
    result->val = -1.0;
    if (argc == want) return true;
    Error_ShowRuntime(message, false);
    return false;
}

// Accepts 0 up to SAMPLER_STAGES - 1; callers check this before using the stage as an index.
bool StageOk(int32_t stage) { return stage >= 0 && stage < SAMPLER_STAGES; }

// Writes the same value to every stage, which is what lets the getters without _ext look at stage
// 0 alone.
void AllStages(int32_t s, uint32_t value) {
    for (int32_t t = 0; t < SAMPLER_STAGES; ++t) RSM::SetSamplerState(t, s, value);
}

// One argument into one render state, read as an integer or a bool.
template <int32_t State, bool AsBool, const char* Message>
void F_One(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (!Count(result, argc, 1, Message)) return;
    // With AsBool the state can only become 0 or 1. Otherwise the integer goes in unchanged, and a
    // negative one wraps: -1 becomes 0xFFFFFFFF.
    uint32_t v = AsBool ? (ZoGetBool(args, 0) ? 1u : 0u) : static_cast<uint32_t>(ZoGetInt32(args, 0));
    RSM::SetRenderState(State, v);
}

// Says how a script argument is encoded for a sampler state; Repeat is a bool stored inverted.
enum class Read { Int, Bool, Float, Repeat };

// Float stores the bit pattern, so 1.0 becomes 0x3F800000 and fractions survive in a 32-bit state.
// Repeat gives 0 for true and 1 for false, which Show::RepeatOn in the getters turns back. Change
// the two sides together.
uint32_t ReadValue(const RValue* args, int32_t i, Read how) {
    switch (how) {
        case Read::Bool: return ZoGetBool(args, i) ? 1u : 0u;
        case Read::Float: return FloatBits(ZoGetFloat(args, i));
        case Read::Repeat: return ZoGetBool(args, i) ? 0u : 1u;
        default: return static_cast<uint32_t>(ZoGetInt32(args, i));
    }
}

// Sampler states of every stage (one argument) or of one stage (stage, value).
template <int32_t S1, int32_t S2, Read How, const char* Message>
void F_Sampler(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (!Count(result, argc, 1, Message)) return;
    uint32_t v = ReadValue(args, 0, How);
    AllStages(S1, v);
    // An S2 of -1 means the setting has a single state. Filter and repeat name a second one, which
    // must receive the same value because the getters read only the first.
    if (S2 >= 0) AllStages(S2, v);
}

template <int32_t S1, int32_t S2, Read How, const char* Message>
void F_SamplerExt(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (!Count(result, argc, 2, Message)) return;
    int32_t stage = ZoGetInt32(args, 0);
    // A bad stage is ignored without an error, and the value argument is not even read.
    if (!StageOk(stage)) return;
    uint32_t v = ReadValue(args, 1, How);
    RSM::SetSamplerState(stage, S1, v);
    if (S2 >= 0) RSM::SetSamplerState(stage, S2, v);
}

// Both ends are allowed, so 1 and 16 pass while 0 and 17 are refused. A refusal only prints to the
// debug console; the script goes on and the state keeps its old value.
bool AnisoOk(int32_t v) {
    if (v >= 1 && v <= 16) return true;
    g_pDebugConsole->Output("gpu_set_tex_max_aniso() - value must be between 1 and 16\n");
    return false;
}

void F_MaxAniso(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (!Count(result, argc, 1, "gpu_set_texmaxaniso() - should be passed a single parameter")) return;
    int32_t v = ZoGetInt32(args, 0);
    if (AnisoOk(v)) AllStages(SS_MAXANISO, static_cast<uint32_t>(v));
}

void F_MaxAnisoExt(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (!Count(result, argc, 2, "gpu_set_texmaxaniso_ext() - incorrect number of parameters, should be (stage,maxaniso)")) return;
    int32_t v = ZoGetInt32(args, 1);
    // The value is checked before the stage, so an unsuitable value is reported even when the
    // stage is out of range too.
    if (!AnisoOk(v)) return;
    int32_t stage = ZoGetInt32(args, 0);
    if (StageOk(stage)) RSM::SetSamplerState(stage, SS_MAXANISO, static_cast<uint32_t>(v));
}

// Arguments given one by one, or as one array whose first row holds them:
// reads `want` values (an array must hold exactly that many unless atLeast).
bool ReadList(RValue* result, int32_t argc, const RValue* args, int32_t want, bool atLeast, double out[4],
              const char* countMessage, const char* arrayMessage) {
    // The result is preset before the checks, as in Count, so functions using ReadList don't need
    // to call Count as well.
    result->kind = VALUE_REAL;
    result->val = -1.0;
    // This test comes first, so want must not be 1: a lone array would then be read as a plain
    // number. Callers pass 2 or 4, and out has room for no more than 4.
    if (argc == want) {
        for (int32_t i = 0; i < want; ++i) out[i] = ZoGetReal(args, i);
        return true;
    }
    if (argc != 1) {
        Error_ShowRuntime(countMessage, false);
        return false;
    }
    int32_t n = 0;
    const RValue* row = Value_ArrayFirstRow(&args[0], &n);
    // The kind is tested first, so n counts only for a real array. With atLeast, an array of 3
    // satisfies a want of 2 and its extra value is ignored; without it, an array of 5 fails a want
    // of 4.
    if (args[0].Kind() != VALUE_ARRAY || (atLeast ? n < want : n != want)) {
        Error_ShowRuntime(arrayMessage, false);
        return false;
    }
    for (int32_t i = 0; i < want; ++i) out[i] = RValue_ToReal(&row[i]);
    return true;
}

// Drops the fraction, so 2.9 becomes 2. Going through int32_t makes -1 wrap to 0xFFFFFFFF; the
// truncated number has to fit in int32_t for the cast to be defined.
uint32_t AsInt(double d) { return static_cast<uint32_t>(static_cast<int32_t>(d)); }

void F_Fog(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    double v[4];
    // A single plain number is turned away here, before ReadList would ask it for an array row.
    // The message is the one ReadList gives for a bad array.
    if (argc == 1 && args[0].Kind() != VALUE_ARRAY) {
        result->kind = VALUE_REAL, result->val = -1.0;
        Error_ShowRuntime("gpu_set_fog() - invalid array (must be 4 values)", false);
        return;
    }
    if (!ReadList(result, argc, args, 4, false, v, "gpu_set_fog() - wrong number of parameters (parameters are (enable, color, start, end))",
                  "gpu_set_fog() - invalid array (must be 4 values)")) return;
    uint32_t enable = AsInt(v[0]);
    RSM::SetRenderState(RS_FOGENABLE, enable);
    // Switching fog off leaves the stored colour, start and end as they were, so the getter still
    // reports them. An enable of 0.5 truncates to 0 and counts as off.
    if (enable == 0) return;
    // The top byte is forced to 0xFF, whatever the script gave.
    RSM::SetRenderState(RS_FOGCOLOR, AsInt(v[1]) | 0xFF000000u);
    // Start and end are stored as float bits, which gpu_get_fog decodes with Show::Float.
    RSM::SetRenderState(RS_FOGSTART, FloatBits(static_cast<float>(v[2])));
    RSM::SetRenderState(RS_FOGEND, FloatBits(static_cast<float>(v[3])));
}

// Writes the four factors and the separate-alpha flag together, so no part of an earlier blend
// setting lingers.
void SetBlend(uint32_t s, uint32_t d, uint32_t sa, uint32_t da, uint32_t sep) {
    RSM::SetRenderState(RS_SRCBLEND, s);
    RSM::SetRenderState(RS_DESTBLEND, d);
    RSM::SetRenderState(RS_SRCBLENDALPHA, sa);
    RSM::SetRenderState(RS_DESTBLENDALPHA, da);
    RSM::SetRenderState(RS_SEPALPHAENABLE, sep);
}

void F_BlendMode(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (!Count(result, argc, 1, "gpu_set_blendmode() - should be passed a single parameter")) return;
    GR_SetBlendMode(ZoGetInt32(args, 0));
    // Cleared after GR_SetBlendMode, so the flag ends at 0 whatever that call did, and a
    // separate-alpha setting from before can't carry over.
    RSM::SetRenderState(RS_SEPALPHAENABLE, 0);
}

void F_BlendModeExt(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    double v[4];
    if (!ReadList(result, argc, args, 2, true, v, "gpu_set_blendmode_ext() - should be passed two parameters",
                  "gpu_set_blendmode_ext() - invalid array (must be 2 values)")) return;
    // The colour factors are used for alpha as well. Equal pairs are what gpu_get_blendmode needs
    // to recognise a mode: after 5, 6 it answers 0.
    SetBlend(AsInt(v[0]), AsInt(v[1]), AsInt(v[0]), AsInt(v[1]), 0);
}

void F_BlendModeSep(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    double v[4];
    if (!ReadList(result, argc, args, 4, false, v, "gpu_set_blendmode_ext_sepalpha() - should be passed four parameters",
                  "gpu_set_blendmode_ext_sepalpha() - invalid array (must be 4 values)")) return;
    // The flag is 1 even when the alpha pair equals the colour pair.
    SetBlend(AsInt(v[0]), AsInt(v[1]), AsInt(v[2]), AsInt(v[3]), 1);
}

void F_ColourWrite(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    double v[4];
    if (!ReadList(result, argc, args, 4, false, v, "gpu_set_colourwriteenable() - should be passed four parameters",
                  "gpu_set_colourwriteenable() - invalid array (must be 4 values)")) return;
    uint32_t mask = 0;
    // Value i sets bit i, so 1, 0, 1, 1 gives 1 + 4 + 8 = 13. Values are truncated first, so 0.5
    // counts as off.
    for (int i = 0; i < 4; ++i) mask |= (AsInt(v[i]) != 0 ? 1u : 0u) << i;
    RSM::SetRenderState(RS_COLORWRITEENABLE, mask);
}

// Push and Pop neither check arguments nor touch the result. Scripts should pair them, as a pop
// takes back the state of the latest push.
void F_Push(RValue*, CInstance*, CInstance*, int32_t, RValue*) { RSM::Push(); }
void F_Pop(RValue*, CInstance*, CInstance*, int32_t, RValue*) { RSM::Pop(); }

void F_GetState(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    result->kind = VALUE_REAL;
    result->val = -1.0;
    // The number from GpuState_MakeMap replaces the preset, so this is the one function here that
    // answers something other than -1. It can be handed to gpu_set_state later.
    result->val = GpuState_MakeMap();
}

void F_SetState(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (!Count(result, argc, 1, "gpu_set_state() - wrong number of arguments - should take ds_map")) return;
    // An index that GpuState_ApplyMap refuses raises a runtime error, unlike a bad sampler stage,
    // which passes silently.
    if (!GpuState_ApplyMap(ZoGetInt32(args, 0))) Error_ShowRuntime("gpu_set_state() - ds_map index is invalid", false);
}

// Named arrays again serve as template arguments. The doubled backslash in some texts prints as
// one.
#define MSG(name, text) constexpr char name[] = text
MSG(kBlendEnable, "gpu_set_blendenable() - wrong number of parameters (takes a single true\\false parameter)");
MSG(kZTest, "gpu_set_ztestenable() - wrong number of parameters (takes a single true\\false parameter)");
MSG(kZFunc, "gpu_set_zfunc() - should be passed a single parameter");
MSG(kZWrite, "gpu_set_zwriteenable() - wrong number of parameters (takes a single true\\false parameter)");
MSG(kCull, "gpu_set_cullmode() - should be passed a single parameter");
MSG(kAlphaTest, "gpu_set_alphatestenable() - wrong number of parameters (takes a single true\\false parameter)");
MSG(kAlphaRef, "gpu_set_alphatestref() - should be passed a single parameter");
MSG(kAlphaFunc, "gpu_set_alphatestfunc() - should be passed a single parameter");
MSG(kFilter, "gpu_set_texfilter() - should be passed a single parameter");
MSG(kFilterExt, "gpu_set_texfilter_ext() - incorrect number of parameters, should be (stage,linear)");
MSG(kRepeat, "gpu_set_texrepeat() - should be passed a single parameter");
MSG(kRepeatExt, "gpu_set_texrepeat_ext() - incorrect number of parameters, should be (stage,repeat)");
MSG(kMipFilter, "gpu_set_texmipfilter() - should be passed a single parameter");
MSG(kMipFilterExt, "gpu_set_texmipfilter_ext() - incorrect number of parameters, should be (stage,filter)");
MSG(kMipBias, "gpu_set_texmipbias() - should be passed a single parameter");
MSG(kMipBiasExt, "gpu_set_texmipbias_ext() - incorrect number of parameters, should be (stage,bias)");
MSG(kMinMip, "gpu_set_texminmip() - should be passed a single parameter");
MSG(kMinMipExt, "gpu_set_texminmip_ext() - incorrect number of parameters, should be (stage,minmip)");
MSG(kMaxMip, "gpu_set_texmaxmip() - should be passed a single parameter");
MSG(kMaxMipExt, "gpu_set_texmaxmip_ext() - incorrect number of parameters, should be (stage,maxmip)");
MSG(kMipEnable, "gpu_set_texmipenable() - should be passed a single parameter");
MSG(kMipEnableExt, "gpu_set_texmipenable_ext() - incorrect number of parameters, should be (stage,mipenable)");
#undef MSG

// A third column of -1 leaves the count open, because those functions take either separate values
// or one array and check this in ReadList. The others repeat the count their function expects.
// Filter rows use Read::Bool so that on is stored as exactly 1, the only value the getter reports
// as on.
const BuiltinRegistration kTable[] = {
    {"gpu_set_blendenable", F_One<RS_BLENDENABLE, false, kBlendEnable>, 1, 1},
    {"gpu_set_ztestenable", F_One<RS_ZTESTENABLE, false, kZTest>, 1, 1},
    {"gpu_set_zfunc", F_One<RS_ZFUNC, false, kZFunc>, 1, 1},
    {"gpu_set_zwriteenable", F_One<RS_ZWRITEENABLE, true, kZWrite>, 1, 1},
    {"gpu_set_fog", F_Fog, -1, 1},
    {"gpu_set_cullmode", F_One<RS_CULLMODE, false, kCull>, 1, 1},
    {"gpu_set_blendmode", F_BlendMode, 1, 1},
    {"gpu_set_blendmode_ext", F_BlendModeExt, -1, 1},
    {"gpu_set_blendmode_ext_sepalpha", F_BlendModeSep, -1, 1},
    {"gpu_set_colorwriteenable", F_ColourWrite, -1, 1},
    {"gpu_set_colourwriteenable", F_ColourWrite, -1, 1},
    {"gpu_set_alphatestenable", F_One<RS_ALPHATESTENABLE, true, kAlphaTest>, 1, 1},
    {"gpu_set_alphatestref", F_One<RS_ALPHATESTREF, false, kAlphaRef>, 1, 1},
    {"gpu_set_alphatestfunc", F_One<RS_ALPHATESTFUNC, false, kAlphaFunc>, 1, 1},
    {"gpu_set_texfilter", F_Sampler<SS_MAGFILTER, SS_MINFILTER, Read::Bool, kFilter>, 1, 1},
    {"gpu_set_tex_filter", F_Sampler<SS_MAGFILTER, SS_MINFILTER, Read::Bool, kFilter>, 1, 1},
    {"gpu_set_texfilter_ext", F_SamplerExt<SS_MAGFILTER, SS_MINFILTER, Read::Bool, kFilterExt>, 2, 1},
    {"gpu_set_tex_filter_ext", F_SamplerExt<SS_MAGFILTER, SS_MINFILTER, Read::Bool, kFilterExt>, 2, 1},
    {"gpu_set_texrepeat", F_Sampler<SS_ADDRESSU, SS_ADDRESSV, Read::Repeat, kRepeat>, 1, 1},
    {"gpu_set_tex_repeat", F_Sampler<SS_ADDRESSU, SS_ADDRESSV, Read::Repeat, kRepeat>, 1, 1},
    {"gpu_set_texrepeat_ext", F_SamplerExt<SS_ADDRESSU, SS_ADDRESSV, Read::Repeat, kRepeatExt>, 2, 1},
    {"gpu_set_tex_repeat_ext", F_SamplerExt<SS_ADDRESSU, SS_ADDRESSV, Read::Repeat, kRepeatExt>, 2, 1},
    {"gpu_set_tex_mip_filter", F_Sampler<SS_MIPFILTER, -1, Read::Int, kMipFilter>, 1, 1},
    {"gpu_set_tex_mip_filter_ext", F_SamplerExt<SS_MIPFILTER, -1, Read::Int, kMipFilterExt>, 2, 1},
    {"gpu_set_tex_mip_bias", F_Sampler<SS_MIPBIAS, -1, Read::Float, kMipBias>, 1, 1},
    {"gpu_set_tex_mip_bias_ext", F_SamplerExt<SS_MIPBIAS, -1, Read::Float, kMipBiasExt>, 2, 1},
    {"gpu_set_tex_min_mip", F_Sampler<SS_MINMIP, -1, Read::Float, kMinMip>, 1, 1},
    {"gpu_set_tex_min_mip_ext", F_SamplerExt<SS_MINMIP, -1, Read::Float, kMinMipExt>, 2, 1},
    {"gpu_set_tex_max_mip", F_Sampler<SS_MAXMIP, -1, Read::Float, kMaxMip>, 1, 1},
    {"gpu_set_tex_max_mip_ext", F_SamplerExt<SS_MAXMIP, -1, Read::Float, kMaxMipExt>, 2, 1},
    {"gpu_set_tex_max_aniso", F_MaxAniso, 1, 1},
    {"gpu_set_tex_max_aniso_ext", F_MaxAnisoExt, 2, 1},
    {"gpu_set_tex_mip_enable", F_Sampler<SS_MIPENABLE, -1, Read::Int, kMipEnable>, 1, 1},
    {"gpu_set_tex_mip_enable_ext", F_SamplerExt<SS_MIPENABLE, -1, Read::Int, kMipEnableExt>, 2, 1},
};

// Kept apart from kTable so that it can be registered after the getters, as InitGpuStateFunctions
// does.
const BuiltinRegistration kStateTable[] = {
    {"gpu_push_state", F_Push, 0, 1},
    {"gpu_pop_state", F_Pop, 0, 1},
    {"gpu_get_state", F_GetState, 0, 1},
    {"gpu_set_state", F_SetState, 1, 1},
};

}  // namespace builtins_gpu_set_detail

void InitGpuSetFunctions() {
    using namespace builtins_gpu_set_detail;
    Function_AddTable(kTable, static_cast<int32_t>(sizeof(kTable) / sizeof(kTable[0])));
}

void InitGpuStateStackFunctions() {
    using namespace builtins_gpu_set_detail;
    Function_AddTable(kStateTable, static_cast<int32_t>(sizeof(kStateTable) / sizeof(kStateTable[0])));
}
