// Applying render states to OpenGL, with the mirror the shaders read.
#include "graphics/renderer_state.h"
#include "graphics/opengl/gl_functions.h"
#include "graphics/render_state.h"

namespace render_state_gl_detail {

// A code with no case, 1 among them, falls to GL_ZERO, so an unknown value never reaches GL as a
// bad enum.
GLenum BlendFactor(uint32_t code) {
    switch (code) {
        case 2: return GL_ONE;
        case 3: return GL_SRC_COLOR;
        case 4: return GL_ONE_MINUS_SRC_COLOR;
        case 5: return GL_SRC_ALPHA;
        case 6: return GL_ONE_MINUS_SRC_ALPHA;
        case 7: return GL_DST_ALPHA;
        case 8: return GL_ONE_MINUS_DST_ALPHA;
        case 9: return GL_DST_COLOR;
        case 10: return GL_ONE_MINUS_DST_COLOR;
        case 11: return GL_SRC_ALPHA_SATURATE;
        default: return GL_ZERO;
    }
}

GLenum CompareFunction(uint32_t code) {
    switch (code) {
        case 1: return GL_NEVER;
        case 2: return GL_LESS;
        case 3: return GL_EQUAL;
        case 4: return GL_LEQUAL;
        case 5: return GL_GREATER;
        case 6: return GL_NOTEQUAL;
        case 7: return GL_GEQUAL;
        default: return GL_ALWAYS;
    }
}

// Codes 4 and 7 share GL_INCR, and 5 and 8 share GL_DECR; both GL operations stop at the ends of
// the stencil range instead of wrapping. Code 1 and unknown codes keep the stored value.
GLenum StencilOperation(uint32_t code) {
    switch (code) {
        case 2: return GL_ZERO;
        case 3: return GL_REPLACE;
        case 4:
        case 7: return GL_INCR;
        case 5:
        case 8: return GL_DECR;
        case 6: return GL_INVERT;
        default: return GL_KEEP;
    }
}

void Toggle(GLenum cap, bool on) { on ? g_GL.glEnable(cap) : g_GL.glDisable(cap); }

}  // namespace render_state_gl_detail

// Some states go straight to GL, some (alpha test, fog, lighting) are only recorded in the mirror,
// and some do both. A state number with no case is ignored.
void ApplyRenderStateGL(int32_t n, uint32_t value) {
    using namespace render_state_gl_detail;
    GLStateMirror& m = g_GLStateMirror;
    switch (n) {
        case RS_ZTESTENABLE:
            m.depthTest = value != 0;
            // With GL_DEPTH_TEST off GL writes no depth either, whatever glDepthMask last said.
            Toggle(GL_DEPTH_TEST, value != 0);
            break;
        case RS_ZWRITEENABLE: g_GL.glDepthMask(value != 0 ? GL_TRUE : GL_FALSE); break;
        case RS_ALPHATESTENABLE: m.alphaTestEnable = value != 0; break;
        case RS_SRCBLEND:
        case RS_DESTBLEND:
            (n == RS_SRCBLEND ? m.blendSrc : m.blendDest) = BlendFactor(value);
            // GL takes both factors in one call, so the half that did not change comes from the
            // mirror. These two fields hold GL enums already translated, unlike the stencil
            // fields, which hold raw codes.
            g_GL.glBlendFunc(m.blendSrc, m.blendDest);
            break;
        case RS_CULLMODE: {
            m.cullCode = value;
            bool back = g_RendererState.renderTargetSign >= 0;
            if (value == 1 || value == 2) {
                g_GL.glEnable(GL_CULL_FACE);
                // A negative renderTargetSign swaps the winding: value 1 gives GL_CCW with sign 1
                // and GL_CW with sign -1, and value 2 the reverse. The sign is read at this call,
                // so changing it later does not by itself alter the winding set here.
                bool ccw = (value == 1) == back;
                g_GL.glFrontFace(ccw ? GL_CCW : GL_CW);
            } else {
                g_GL.glDisable(GL_CULL_FACE);
            }
            break;
        }
        case RS_ZFUNC: g_GL.glDepthFunc(CompareFunction(value)); break;
        case RS_ALPHATESTREF: m.alphaRef = value; break;
        case RS_BLENDENABLE: Toggle(GL_BLEND, value != 0); break;
        case RS_FOGENABLE: m.fogEnable = value != 0; break;
        case RS_FOGCOLOR:
            // The lowest byte goes to element 0 and the top byte is ignored: 0x00FF8000 gives 0,
            // 128/255 (about 0.502) and 1.
            m.fogColour[0] = static_cast<float>(value & 255) * (1.0f / 255.0f);
            m.fogColour[1] = static_cast<float>((value >> 8) & 255) * (1.0f / 255.0f);
            m.fogColour[2] = static_cast<float>((value >> 16) & 255) * (1.0f / 255.0f);
            m.fogColour[3] = 1.0f;
            break;
        case RS_FOGSTART: m.fogStart = BitsFloat(value); break;
        case RS_FOGEND: m.fogEnd = BitsFloat(value); break;
        case RS_LIGHTINGENABLE: m.lightingEnable = value != 0; break;
        case RS_COLORWRITEENABLE:
            g_GL.glColorMask((value & 1) ? GL_TRUE : GL_FALSE, (value & 2) ? GL_TRUE : GL_FALSE,
                             (value & 4) ? GL_TRUE : GL_FALSE, (value & 8) ? GL_TRUE : GL_FALSE);
            break;
        case RS_STENCILENABLE: Toggle(GL_STENCIL_TEST, value != 0); break;
        case RS_STENCILFAIL:
        case RS_STENCILZFAIL:
        case RS_STENCILPASS:
            (n == RS_STENCILFAIL ? m.stencilFail : n == RS_STENCILZFAIL ? m.stencilZFail : m.stencilPass) = value;
            // The mirror keeps raw codes and all three are translated on each change, since GL has
            // no call for one of them alone.
            g_GL.glStencilOp(StencilOperation(m.stencilFail), StencilOperation(m.stencilZFail),
                             StencilOperation(m.stencilPass));
            break;
        case RS_STENCILFUNC:
        case RS_STENCILREF:
        case RS_STENCILREADMASK:
            (n == RS_STENCILFUNC ? m.stencilFunc : n == RS_STENCILREF ? m.stencilRef : m.stencilMask) = value;
            g_GL.glStencilFunc(CompareFunction(m.stencilFunc), static_cast<GLint>(m.stencilRef), m.stencilMask);
            break;
        case RS_STENCILWRITEMASK: g_GL.glStencilMask(value); break;
        default: break;
    }
}

// An out-of-range s is not stored, yet the hook still runs for the stage. Storing comes first so
// that the hook finds the new value in g_SamplerParams.
void ApplySamplerStateGL(int32_t stage, int32_t s, uint32_t value) {
    if (stage < 0 || stage >= SAMPLER_STAGES) return;
    if (s >= 0 && s <= SS_MAXANISO) g_SamplerParams[stage][s] = value;
    if (g_pSamplerReapplyHook) g_pSamplerReapplyHook(stage);
}
