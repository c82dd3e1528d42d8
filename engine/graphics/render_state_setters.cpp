// Back-end setters built on the render-state cache.
#include "graphics/render_state_setters.h"

#include "graphics/renderer_state.h"
#include "graphics/render_state.h"
#include "graphics/vertex_batch.h"

using RSM = RenderStateManager;

// Turns a mode into a pair of factor codes and leaves the storing to GR_SetBlendModeExt. Mode 3
// gives 1 and 4; mode 0 and values outside 1..3 keep 5 and 6.
void GR_SetBlendMode(int32_t mode) {
    uint32_t src = 5, dest = 6;
    switch (mode) {
        case 1: dest = 2; break;
        case 2: dest = 4; break;
        case 3: src = 1; dest = 4; break;
        default: break;
    }
    GR_SetBlendModeExt(static_cast<int32_t>(src), static_cast<int32_t>(dest));
}

void GR_SetBlendModeExt(int32_t src, int32_t dest) {
    RSM::SetRenderState(RS_SRCBLEND, static_cast<uint32_t>(src));
    RSM::SetRenderState(RS_DESTBLEND, static_cast<uint32_t>(dest));
    // Alpha takes the same pair, so factors set earlier for alpha alone do not outlast this call.
    RSM::SetRenderState(RS_SRCBLENDALPHA, static_cast<uint32_t>(src));
    RSM::SetRenderState(RS_DESTBLENDALPHA, static_cast<uint32_t>(dest));
}

void GR_SetColourWriteEnable(int32_t r, int32_t g, int32_t b, int32_t a) {
    // Only the low byte of each argument counts, and it is not reduced to 0 or 1, so callers must
    // pass 0 or 1 to stay within their own bit. Red, green and alpha on with blue off gives 1 + 2
    // + 8 = 11.
    auto low = [](int32_t v) { return static_cast<uint32_t>(static_cast<uint8_t>(v)); };
    RSM::SetRenderState(RS_COLORWRITEENABLE, low(r) + 2 * low(g) + 4 * low(b) + 8 * low(a));
}

void GR_SetAlphaTest(int32_t on) {
    // A call before start-up is dropped, not remembered for later.
    if (!g_RendererState.initialised) return;
    RSM::SetRenderState(RS_ALPHATESTENABLE, static_cast<uint8_t>(on));
}

bool GR_GetAlphaTest() { return RSM::GetRenderState(RS_ALPHATESTENABLE) != 0; }
void GR_SetAlphaTestRef(int32_t value) { RSM::SetRenderState(RS_ALPHATESTREF, static_cast<uint32_t>(value)); }
int32_t GR_GetAlphaTestRef() { return static_cast<int32_t>(RSM::GetRenderState(RS_ALPHATESTREF)); }
void GR_D3D_SetPerspective(bool on) { g_RenderSideState.perspective = on; }

void GR_D3D_SetHidden(int32_t on) {
    // The wish is kept outside 3D mode too, where the state itself is set to 0, so that
    // GR_ReapplyDefaultStates can work the test out again from both.
    g_RenderSideState.depthTestWanted = on != 0;
    RSM::SetRenderState(RS_ZTESTENABLE, g_RendererState.mode3D && on == 1 ? 1 : 0);
}

void GR_D3D_SetZWriteEnable(int32_t on) { RSM::SetRenderState(RS_ZWRITEENABLE, static_cast<uint8_t>(on)); }
void GR_D3D_SetCulling(bool on) { RSM::SetRenderState(RS_CULLMODE, on ? 2 : 0); }
void GR_D3D_SetShading(bool smooth) { RSM::SetRenderState(RS_SHADING, smooth ? 2 : 1); }
void GR_D3D_SetLighting(int32_t on) { RSM::SetRenderState(RS_LIGHTINGENABLE, static_cast<uint8_t>(on)); }

void GR_D3D_SetFog(bool on, uint32_t colour, int16_t start, int16_t end) {
    RenderSideState& side = g_RenderSideState;
    side.fogEnabled = on;
    // The top byte is forced to 255, so 0x00BBGGRR becomes 0xFFBBGGRR; passing the stored colour
    // back in changes nothing.
    side.fogColour = colour | 0xFF000000u;
    side.fogStart = start;
    side.fogEnd = end;
    if (!on) {
        RSM::SetRenderState(RS_FOGENABLE, 0);
        return;
    }
    RSM::SetRenderState(RS_FOGENABLE, 1);
    RSM::SetRenderState(RS_FOGMODE, 3);
    RSM::SetRenderState(RS_FOGCOLOR, side.fogColour);
    RSM::SetRenderStateFloat(RS_FOGSTART, side.fogStart);
    RSM::SetRenderStateFloat(RS_FOGEND, side.fogEnd);
}

void GR_SetTextureInterpolationExt(int32_t stage, bool on) {
    // The stage indexes the side array directly, so one outside 0..7 is ignored before anything is
    // written.
    if (stage < 0 || stage >= SAMPLER_STAGES) return;
    g_RenderSideState.interpolation[stage] = on;
    RSM::SetSamplerState(stage, SS_MAGFILTER, on ? 1 : 0);
    RSM::SetSamplerState(stage, SS_MINFILTER, on ? 1 : 0);
}

void GR_SetTextureInterpolation(bool on) {
    for (int32_t stage = 0; stage < SAMPLER_STAGES; ++stage) g_RenderSideState.interpolation[stage] = on;
    // One call covers SS_MAGFILTER and the state after it, SS_MINFILTER.
    RSM::SetSamplerPairAllStages<SS_MAGFILTER>(on ? 1 : 0);
}

bool GR_GetTextureInterpolation() { return g_RenderSideState.interpolation[0]; }

void GR_SetTextureRepeatExt(int32_t stage, bool on) {
    if (stage < 0 || stage >= SAMPLER_STAGES) return;
    g_RenderSideState.repeat[stage] = on;
    // The codes run opposite to the filter ones: repeat on is 0, off is 1.
    RSM::SetSamplerState(stage, SS_ADDRESSU, on ? 0 : 1);
    RSM::SetSamplerState(stage, SS_ADDRESSV, on ? 0 : 1);
}

void GR_SetTextureRepeat(bool on) {
    for (int32_t stage = 0; stage < SAMPLER_STAGES; ++stage) g_RenderSideState.repeat[stage] = on;
    RSM::SetSamplerPairAllStages<SS_ADDRESSU>(on ? 0 : 1);
}

bool GR_GetTextureRepeat() { return g_RenderSideState.repeat[0]; }

// The flag has no effect; the call only draws what is batched.
void GR_SetTextureBlending(bool /*on*/) { FlushVerts(); }

void GR_ReapplyDefaultStates() {
    if (!g_RendererState.initialised) return;
    g_BatchTextureStage = 0;
    RSM::SetRenderState(RS_BLENDENABLE, 1);
    RSM::SetRenderState(RS_ZTESTENABLE, g_RenderSideState.depthTestWanted && g_RendererState.mode3D ? 1 : 0);
    const RenderSideState& side = g_RenderSideState;
    // The stored bounds came in as 16-bit whole numbers or are the defaults 0 and 1, so casting
    // them back loses nothing.
    GR_D3D_SetFog(side.fogEnabled, side.fogColour, static_cast<int16_t>(static_cast<int32_t>(side.fogStart)),
                  static_cast<int16_t>(static_cast<int32_t>(side.fogEnd)));
    if (g_pBatchTextureHook) g_pBatchTextureHook(0, nullptr);
    // The game option wins here: choices made for single stages are overwritten.
    GR_SetTextureInterpolation(g_RendererState.interpolationOption);
    FlushVerts();
    // Stage 0's repeat setting is spread to all stages.
    GR_SetTextureRepeat(g_RenderSideState.repeat[0]);
    // Must come last, so that the values set above are the ones forced out. A reset display may no
    // longer hold what the cache last gave it, and an ordinary flush would skip values that look
    // unchanged.
    RSM::ForceAll();
}
