// The render-state cache: every fixed-function GPU state (blending, depth,
// culling, colour mask, stencil, fog, alpha test, lighting) and the per-stage
// sampler states. Callers set wanted values; OpenGL sees them only at Flush,
// and only those that differ from what it was last given.
#pragma once
#include <cstdint>

class IBuffer;

constexpr int32_t RENDER_STATE_COUNT = 36;
constexpr int32_t SAMPLER_STAGES = 8;
constexpr int32_t SAMPLER_STATES_PER_STAGE = 10;
constexpr int32_t SAMPLER_STATE_COUNT = SAMPLER_STAGES * SAMPLER_STATES_PER_STAGE;
constexpr int32_t GPU_STATE_STACK_DEPTH = 32;

enum RenderStateId : int32_t {
    RS_ZTESTENABLE = 1,
    RS_SHADING = 3,
    RS_ZWRITEENABLE = 4,
    RS_ALPHATESTENABLE = 5,
    RS_SRCBLEND = 6,
    RS_DESTBLEND = 7,
    RS_CULLMODE = 8,
    RS_ZFUNC = 9,
    RS_ALPHATESTREF = 10,
    RS_ALPHATESTFUNC = 11,
    RS_BLENDENABLE = 12,
    RS_FOGENABLE = 13,
    RS_FOGCOLOR = 15,
    RS_FOGMODE = 16,
    RS_FOGSTART = 17,
    RS_FOGEND = 18,
    RS_LIGHTINGENABLE = 21,
    RS_COLORWRITEENABLE = 24,
    RS_STENCILENABLE = 25,
    RS_STENCILFAIL = 26,
    RS_STENCILZFAIL = 27,
    RS_STENCILPASS = 28,
    RS_STENCILFUNC = 29,
    RS_STENCILREF = 30,
    RS_STENCILREADMASK = 31,
    RS_STENCILWRITEMASK = 32,
    RS_SEPALPHAENABLE = 33,
    RS_SRCBLENDALPHA = 34,
    RS_DESTBLENDALPHA = 35,
};

enum SamplerStateId : int32_t {
    SS_MAGFILTER = 0,
    SS_MINFILTER = 1,
    SS_ADDRESSU = 2,
    SS_ADDRESSV = 3,
    SS_MIPFILTER = 4,
    SS_MINMIP = 5,
    SS_MAXMIP = 6,
    SS_MIPBIAS = 7,
    SS_MAXANISO = 8,
    SS_MIPENABLE = 9,
};

// Values the built-in shaders and the matrix code read, kept as states are
// applied. The GL blend factors and stencil fields are GL enum values.
struct GLStateMirror {
    bool alphaTestEnable = false;
    uint32_t alphaRef = 0;
    bool fogEnable = false;
    float fogColour[4] = {0, 0, 0, 1};
    float fogStart = 0.0f;
    float fogEnd = 1.0f;
    bool lightingEnable = false;
    uint32_t cullCode = 0;
    bool depthTest = false;
    uint32_t blendSrc = 0, blendDest = 0;                   // GL factors
    uint32_t stencilFail = 1, stencilZFail = 1, stencilPass = 1;   // engine codes
    uint32_t stencilFunc = 8, stencilRef = 0, stencilMask = 0xFFFFFFFFu;
};
extern GLStateMirror g_GLStateMirror;

// Variables kept beside the cache; they feed the setters.
struct RenderSideState {
    bool interpolation[SAMPLER_STAGES] = {};
    bool repeat[SAMPLER_STAGES] = {};
    bool perspective = true;
    bool depthTestWanted = true;
    bool fogEnabled = false;
    uint32_t fogColour = 0;
    float fogStart = 0.0f;
    float fogEnd = 1.0f;
};
extern RenderSideState g_RenderSideState;

class RenderStateManager {
public:
    static void Reset();
    static void SetRenderState(int32_t n, uint32_t value);
    static void SetSamplerState(int32_t stage, int32_t s, uint32_t value);
    // Two states of a stage (a filter or address pair, First and the next)
    // on every stage at once: what the all-stage setters change, with no
    // per-call checks. Made for SS_MAGFILTER and SS_ADDRESSU.
    template <int32_t First>
    static void SetSamplerPairAllStages(uint32_t value);
    static uint32_t GetRenderState(int32_t n);
    static uint32_t GetSamplerState(int32_t stage, int32_t s);
    static void SetRenderStateFloat(int32_t n, float value);
    static float GetRenderStateFloat(int32_t n);
    static void Push();
    static void Pop();
    static void Flush();
    static void ForceAll();
    // Render states 1..35 as 35 little 4-byte words; answers 35.
    static int32_t WriteStates(IBuffer* buffer);
    // Something waits for the next flush.
    static bool AnyDirty();
    static bool IsRenderDirty(int32_t n);
    static bool IsSamplerDirty(int32_t stage, int32_t s);
    static int32_t Depth();

private:
    struct Entry {
        uint32_t render[RENDER_STATE_COUNT];
        uint32_t sampler[SAMPLER_STATE_COUNT];
    };
    static uint64_t s_renderDirty;
    static uint64_t s_samplerDirty[2];
    static uint32_t s_appliedRender[RENDER_STATE_COUNT];
    static uint32_t s_appliedSampler[SAMPLER_STATE_COUNT];
    static uint32_t s_wantedRender[RENDER_STATE_COUNT];
    static uint32_t s_wantedSampler[SAMPLER_STATE_COUNT];
    static Entry s_stack[GPU_STATE_STACK_DEPTH];
    static int32_t s_depth;
};

// Applied by the back end: one render state to OpenGL (with the mirror), one
// sampler state to the texture layer.
void ApplyRenderStateGL(int32_t n, uint32_t value);
void ApplySamplerStateGL(int32_t stage, int32_t s, uint32_t value);

// The texture layer's current sampler parameters (s 0..8 of each stage) and
// its hook to re-apply them to the texture bound at a stage; the texture
// layer fills the hook, the default does nothing.
extern uint32_t g_SamplerParams[SAMPLER_STAGES][9];
using SamplerReapplyHook = void (*)(int32_t stage);
extern SamplerReapplyHook g_pSamplerReapplyHook;

inline uint32_t FloatBits(float f) {
    uint32_t u;
    __builtin_memcpy(&u, &f, 4);
    return u;
}
inline float BitsFloat(uint32_t u) {
    float f;
    __builtin_memcpy(&f, &u, 4);
    return f;
}
