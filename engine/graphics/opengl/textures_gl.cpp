// The texture layer's GL side: lazy upload of sheets and pixels, mip chains,
// binding per sampler stage with its parameters, and release of GL objects.
#include <cstdlib>
#include <cstring>

#include "base/console.h"
#include "graphics/graphics_backend.h"
#include "graphics/opengl/gl_functions.h"
#include "graphics/render_state.h"
#include "graphics/renderer_state.h"
#include "graphics/textures.h"
#include "graphics/vertex_batch.h"

// Keeps each sampler stage's GL texture in step with what the engine asked for, creating GL
// objects only when a texture is first needed. SetTexture is the main path: it skips redundant
// binds, has EnsureTextureUploaded decide whether an upload is due, binds the result and then
// applies the stage's sampler parameters. UploadTexture picks the route by what the texture holds:
// an empty render target, raw pixels or an encoded sheet. Uploading binds on the active stage and
// so disturbs what it shows; the per-stage records track this, and RebindAllStages puts the
// textures back. A white default texture stands in where no texture is set or a sheet has no GL
// texture yet.
TextureLayerState g_TextureLayer;

namespace textures_gl_detail {

// The texture last set on each stage. The pointers do not own anything; DeleteTexture clears
// matching entries so that no stage keeps a released texture.
GPUTexture* g_stage[SAMPLER_STAGES] = {};
// The stage shows g_stage (null: the default texture) since its last bind.
bool g_stageBound[SAMPLER_STAGES] = {};
// -1 means GL's active unit is not known, so the next Activate issues the call whatever the stage.
// Code that needs a stage number meanwhile uses 0.
int32_t g_activeStage = -1;
GPUTexture* g_default = nullptr;

// Reads a little-endian word byte by byte, so p needs no alignment and the host's byte order does
// not matter: 10 02 00 00 (hex) reads as 528.
uint32_t LE32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

bool GLReady() { return g_RendererState.initialised && g_RendererState.shaderFlag == 1 && g_GL.glBindTexture; }

// The unit is cached to save GL calls, so stage changes must go through here or the cache and GL
// drift apart.
void Activate(int32_t stage) {
    if (g_activeStage != stage) {
        g_GL.glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(stage));
        g_activeStage = stage;
    }
}

// Sampler parameters are stored as 32-bit words; the float ones hold raw float bits, which are
// copied back here rather than converted.
float AsFloat(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// Binds a texture on the active stage outside SetTexture (to upload into
// it): the stage's record no longer says what GL shows there.
void BindForUpload(uint32_t name) {
    g_GL.glBindTexture(GL_TEXTURE_2D, name);
    g_stageBound[g_activeStage < 0 ? 0 : g_activeStage] = false;
}

// Leaves the new texture bound on the active stage, which is what the glTexImage2D calls after it
// write to.
void NewGLTexture(GPUTexture* t) {
    GLuint name = 0;
    g_GL.glGenTextures(1, &name);
    t->glTexture = name;
    BindForUpload(name);
}

// Levels 1.. down to 1 x 1 from level 0's pixels, two scratch buffers in turn.
void UploadMipChain(GPUTexture* t, int32_t width, int32_t height, const uint8_t* pixels) {
    // A 1 x 1 image is already a full chain, so it is flagged as having one and is not uploaded
    // again in search of mips.
    if (width <= 1 && height <= 1) {
        t->flags |= TEXFLAG_MIPS_PRESENT;
        return;
    }
    // Sized for level 1 with odd sides rounded up, the largest level written here: 5 x 3 needs 3 *
    // 2 * 4 = 24 bytes.
    const size_t bytes = 4ull * ((width + 1) / 2) * ((height + 1) / 2);
    uint8_t* scratch[2] = {static_cast<uint8_t*>(std::malloc(bytes)), static_cast<uint8_t*>(std::malloc(bytes))};
    // Without scratch memory the texture keeps level 0 alone. The flag stays clear, so
    // ApplyTextureParams picks a filter that needs no mips.
    if (scratch[0] == nullptr || scratch[1] == nullptr) {
        std::free(scratch[0]);
        std::free(scratch[1]);
        return;
    }
    const uint8_t* level = pixels;
    int32_t w = width, h = height;
    for (int32_t n = 1; w > 1 || h > 1; ++n) {
        // Level 1 goes to scratch[1], level 2 to scratch[0] and so on, so a level is never written
        // over the one it is read from.
        uint8_t* out = scratch[n & 1];
        Texture_HalveLevel(level, w, h, out, &w, &h);
        g_GL.glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, out);
        level = out;
    }
    t->flags |= TEXFLAG_MIPS_PRESENT;
    std::free(scratch[0]);
    std::free(scratch[1]);
}

// 1 asks for mips outright, 2 only if the texture was flagged as wanting them; 0 and -1 build
// none.
bool WantsMips(int32_t mipUse, uint32_t flagsBefore) {
    return mipUse == 1 || (mipUse == 2 && (flagsBefore & TEXFLAG_MIPS_WANTED));
}

// Expects the texture to be bound already and the pixels to be tightly packed RGBA, four bytes
// each.
void UploadPixels(GPUTexture* t, const uint8_t* pixels, int32_t w, int32_t h, int32_t mipUse, uint32_t flagsBefore) {
    GR_NoteTargetWrite();
    g_GL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    g_GL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    t->flags |= TEXFLAG_FROM_PIXELS;
    // New level 0 pixels make an older chain stale, so the flag drops here and returns only once
    // UploadMipChain has rebuilt it.
    t->flags &= ~TEXFLAG_MIPS_PRESENT;
    if (WantsMips(mipUse, flagsBefore)) UploadMipChain(t, w, h, pixels);
}

void ShowDefaultOnActiveStage();

// The decoder hook hands over a malloc'd buffer that is freed here. On failure the function
// returns before making a GL texture. The size is taken from the decoded image, which replaces
// whatever the texture recorded before.
void LoadTextureFromPNG(GPUTexture* t, int32_t mipUse, uint32_t flagsBefore) {
    int32_t w = 0, h = 0;
    uint8_t* pixels = nullptr;
    if (g_TextureImageHooks.decodePNG == nullptr ||
        !g_TextureImageHooks.decodePNG(t->source, t->sourceSize, (t->flags & TEXFLAG_NO_SCALE) == 0, &w, &h, &pixels)) {
        g_pDebugConsole->Output("LoadTextureFromPNG :: a PNG error occured\n");
        return;
    }
    ShowDefaultOnActiveStage();
    t->width = static_cast<uint32_t>(w);
    t->height = static_cast<uint32_t>(h);
    NewGLTexture(t);
    UploadPixels(t, pixels, w, h, mipUse, flagsBefore);
    std::free(pixels);
    t->format = TEXFMT_RGBA8;
}

// The header is 16 bytes: width at 4, height at 8 and a format word at 12, where 1 means 16-bit
// pixels and anything else 32-bit. The 16-bit form gets no mip chain, whatever mipUse says.
void UploadRAW(GPUTexture* t, int32_t mipUse, uint32_t flagsBefore) {
    const int32_t w = static_cast<int32_t>(LE32(t->source + 4)), h = static_cast<int32_t>(LE32(t->source + 8));
    const bool sixteen = LE32(t->source + 12) == 1;
    // Worked out in 64 bits so large sizes cannot wrap past the check: 64 x 32 at two bytes needs
    // 16 + 4096 = 4112 bytes of source.
    const uint64_t need = 16ull + static_cast<uint64_t>(sixteen ? 2 : 4) * static_cast<uint32_t>(w) * static_cast<uint32_t>(h);
    if (w <= 0 || h <= 0 || need > t->sourceSize) {
        g_pDebugConsole->Output("FAILED\n");
        return;
    }
    t->width = static_cast<uint32_t>(w);
    t->height = static_cast<uint32_t>(h);
    NewGLTexture(t);
    if (sixteen) {
        t->format = TEXFMT_RGBA4444;
        // Rows here are 2 * w bytes, so an odd width breaks GL's default four-byte row alignment:
        // w = 3 has 6-byte rows, and GL would step 8.
        g_GL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        g_GL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, t->source + 16);
    } else {
        t->format = TEXFMT_RGBA8;
        UploadPixels(t, t->source + 16, w, h, mipUse, flagsBefore);
    }
}

// The data is decompressed on the CPU and uploaded as plain RGBA. The first header word is the
// offset of the data, and height comes before width, the reverse of the raw sheets.
void UploadPVR(GPUTexture* t) {
    const uint32_t header = LE32(t->source);
    const int32_t h = static_cast<int32_t>(LE32(t->source + 4)), w = static_cast<int32_t>(LE32(t->source + 8));
    const bool twoBit = LE32(t->source + 24) == 2;
    t->width = static_cast<uint32_t>(w > 0 ? w : 0);
    t->height = static_cast<uint32_t>(h > 0 ? h : 0);
    t->format = TEXFMT_RGBA8;
    NewGLTexture(t);
    // The header test keeps sourceSize - header from wrapping below zero, and the side limit caps
    // the buffer at 16384 * 16384 * 4 bytes, 1 GiB.
    if (header > t->sourceSize || w <= 0 || h <= 0 || w > 16384 || h > 16384 ||
        g_TextureImageHooks.decompressPVRTC == nullptr)
        return;
    uint8_t* pixels = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(w) * h * 4));
    if (pixels == nullptr) return;
    if (g_TextureImageHooks.decompressPVRTC(t->source + header, t->sourceSize - header, twoBit, w, h, pixels)) {
        g_GL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        g_GL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
    std::free(pixels);
}

void UploadTexture(GPUTexture* t, bool resetStage, int32_t mipUse) {
    GR_NoteTargetWrite();
    if (g_RendererState.shaderFlag == 1 && resetStage) ShowDefaultOnActiveStage();
    // Taken before the upload because UploadPixels changes the flags that WantsMips has to judge.
    const uint32_t flagsBefore = t->flags;
    if (t->source == nullptr) {
        if (t->pixels == nullptr) {
            g_pDebugConsole->Output("Texture #1 %d,%d\n", t->width, t->height);
            NewGLTexture(t);
            // A render target is stored in the window's byte order (the GL
            // keeps the layout the first upload names): a copy between it
            // and the window is then a plain copy of rows, not a draw that
            // converts every pixel. What is read or sampled from it is the
            // same either way.
            g_GL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(t->width),
                              static_cast<GLsizei>(t->height), 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
            CreateTexture(t, static_cast<int32_t>(t->width), static_cast<int32_t>(t->height));
        } else {
            g_pDebugConsole->Output("Texture #2 %d,%d\n", t->width, t->height);
            NewGLTexture(t);
            UploadPixels(t, t->pixels, static_cast<int32_t>(t->width), static_cast<int32_t>(t->height), mipUse,
                         flagsBefore);
        }
    } else {
        switch (Texture_SheetKind(t->source, t->sourceSize)) {
            case SheetKind::PNG:
                g_pDebugConsole->Output("Texture #3 %d,%d\n", t->width, t->height);
                LoadTextureFromPNG(t, mipUse, flagsBefore);
                break;
            case SheetKind::RAW: UploadRAW(t, mipUse, flagsBefore); break;
            case SheetKind::PVR: UploadPVR(t); break;
            default: g_pDebugConsole->Output("FAILED\n"); break;
        }
    }
    MarkNonPowerOfTwo(t);
}

// glTexParameter acts on the texture bound to the active unit, so the stage must be active, its
// texture bound and g_stage up to date before this runs.
void ApplyTextureParams(int32_t stage) {
    const uint32_t* p = g_SamplerParams[stage];
    const GPUTexture* t = g_stage[stage];
    const bool mips = t != nullptr && (t->flags & TEXFLAG_MIPS_PRESENT);
    g_GL.glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, p[SS_MAGFILTER] == 1 ? GL_LINEAR : GL_NEAREST);
    // A mipmap filter on a texture without its chain would leave it incomplete in GL, and it would
    // not sample properly. The default texture, recorded as null, takes this branch too.
    if (!mips) {
        g_GL.glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, p[SS_MINFILTER] == 1 ? GL_LINEAR : GL_NEAREST);
    } else {
        static const GLenum table[2][3] = {
            {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST},
            {GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR_MIPMAP_LINEAR}};
        // Row is the filter between levels, column the filter within one: SS_MIPFILTER 2 with
        // SS_MINFILTER 1 gives row 1, column 1, GL_LINEAR_MIPMAP_LINEAR. Values above 2 share the
        // last column.
        const uint32_t row = p[SS_MIPFILTER] == 0 ? 0 : 1;
        const uint32_t column = p[SS_MINFILTER] > 2 ? 2 : p[SS_MINFILTER];
        g_GL.glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLfloat>(table[row][column]));
        if (g_TextureCaps.lodBias) g_GL.glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, AsFloat(p[SS_MIPBIAS]));
        if (g_TextureCaps.anisotropic) {
            // GL keeps this value with the texture object, so it is written back to 1 when
            // anisotropy is not in use. With SS_MIPFILTER 2 the request is capped: 16 on hardware
            // that allows 8 becomes 8.
            float aniso = 1.0f;
            if (p[SS_MIPFILTER] == 2)
                aniso = static_cast<float>(static_cast<int32_t>(p[SS_MAXANISO]) < g_TextureCaps.maxAnisotropy
                                               ? static_cast<int32_t>(p[SS_MAXANISO])
                                               : g_TextureCaps.maxAnisotropy);
            g_GL.glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, aniso);
        }
        if (g_TextureCaps.lodRange) {
            g_GL.glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_LOD, AsFloat(p[SS_MINMIP]));
            g_GL.glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_LOD, AsFloat(p[SS_MAXMIP]));
        }
    }
    g_GL.glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, p[SS_ADDRESSU] == 1 ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    g_GL.glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, p[SS_ADDRESSV] == 1 ? GL_CLAMP_TO_EDGE : GL_REPEAT);
}

void ShowDefaultOnActiveStage() {
    if (!GLReady() || g_default == nullptr) return;
    const int32_t stage = g_activeStage < 0 ? 0 : g_activeStage;
    Activate(stage);
    g_stage[stage] = nullptr;
    g_stageBound[stage] = false;   // the stage's next SetTexture binds for real
    // resetStage is false here because true would make UploadTexture call this function again
    // before the default has a GL name.
    if (g_default->glTexture == kNoGLName) UploadTexture(g_default, false, -1);
    g_GL.glBindTexture(GL_TEXTURE_2D, g_default->glTexture);
    ApplyTextureParams(stage);
}

}  // namespace textures_gl_detail

void Textures_UploadNow(GPUTexture* t) {
    using namespace textures_gl_detail;
    if (t == nullptr || !GLReady()) return;
    if (t->glTexture != kNoGLName) {
        // Fresh pixels for an uploaded texture: replace level 0 in place.
        if (t->pixels != nullptr && t->framebuffer == kNoGLName) {
            // The upload takes over the active stage's binding; the rebind below gives the stages
            // their own textures back.
            BindForUpload(t->glTexture);
            UploadPixels(t, t->pixels, static_cast<int32_t>(t->width), static_cast<int32_t>(t->height),
                         (t->flags & TEXFLAG_MIPS_PRESENT) ? 1 : 0, t->flags);
            g_TextureLayer.forceRebind = true;
            RebindAllStages();
        }
        return;
    }
    UploadTexture(t, true, -1);
    RebindAllStages();
}

// Besides a missing GL texture, a mismatch in mips forces an upload: mipUse 0 rebuilds a texture
// that has a chain, 1 one made from pixels that lacks it, and 2 one that wants a chain but lacks
// it. Other values upload only when there is no GL texture.
void EnsureTextureUploaded(GPUTexture* t, bool resetStage, int32_t mipUse) {
    using namespace textures_gl_detail;
    if (t == nullptr || !GLReady()) return;
    const bool hasGL = t->glTexture != kNoGLName;
    const uint32_t f = t->flags;
    bool upload;
    switch (mipUse) {
        case 0: upload = (f & TEXFLAG_MIPS_PRESENT) || !hasGL; break;
        case 2: upload = ((f & TEXFLAG_MIPS_WANTED) && !(f & TEXFLAG_MIPS_PRESENT)) || !hasGL; break;
        case 1: upload = ((f & TEXFLAG_FROM_PIXELS) && !(f & TEXFLAG_MIPS_PRESENT)) || !hasGL; break;
        default: upload = !hasGL; break;
    }
    if (!upload) return;
    if (t->framebuffer != kNoGLName && !g_TextureLayer.fullRelease) {
        UploadTexture(t, resetStage, mipUse);
        return;
    }
    const bool release = g_TextureLayer.fullRelease;
    g_TextureLayer.fullRelease = true;
    DeleteTexture(t);
    g_TextureLayer.fullRelease = release;
    UploadTexture(t, resetStage, mipUse);
}

// Releases the GL objects only; source and pixels are left alone, so the texture can be uploaded
// again later. A texture with a framebuffer is skipped unless fullRelease is set.
void DeleteTexture(GPUTexture* t) {
    if (t == nullptr || g_GL.glDeleteTextures == nullptr) return;
    if (t->framebuffer != kNoGLName && !g_TextureLayer.fullRelease) return;
    for (int32_t s = 0; s < SAMPLER_STAGES; ++s)
        if (textures_gl_detail::g_stage[s] == t) {
            textures_gl_detail::g_stage[s] = nullptr;
            textures_gl_detail::g_stageBound[s] = false;
        }
    if (t->glTexture != kNoGLName) {
        GLuint n = t->glTexture;
        g_GL.glDeleteTextures(1, &n);
    }
    if (t->framebuffer != kNoGLName) {
        // Dropped before the framebuffer goes, since GL may hand the same name to a new
        // framebuffer, which a leftover clear would then hit.
        GR_DropPendingClear(t->framebuffer);
        GLuint n = t->framebuffer;
        g_GL.glDeleteFramebuffers(1, &n);
    }
    if (t->depthBuffer != kNoGLName) {
        GLuint n = t->depthBuffer;
        g_GL.glDeleteRenderbuffers(1, &n);
    }
    if (t->stencilBuffer != kNoGLName) {
        GLuint n = t->stencilBuffer;
        g_GL.glDeleteRenderbuffers(1, &n);
    }
    // With the names reset, a second call deletes nothing and the next use sees a texture that
    // needs uploading.
    t->glTexture = t->framebuffer = t->depthBuffer = t->stencilBuffer = kNoGLName;
    t->flags &= ~TEXFLAG_MIPS_PRESENT;
}

void SetTexture(int32_t stage, GPUTexture* t) {
    using namespace textures_gl_detail;
    if (stage < 0 || stage >= SAMPLER_STAGES || g_RendererState.shaderFlag != 1) return;
    // The bind is skipped only if the stage already shows this texture and it has a GL name. A
    // sheet that failed to load has none, so each call for it gets past this test and tries again.
    if (!g_TextureLayer.forceRebind && g_stageBound[stage] && g_stage[stage] == t) {
        const GPUTexture* shown = t != nullptr ? t : g_default;
        if (shown != nullptr && shown->glTexture != kNoGLName) return;
    }
    if (!GLReady()) return;
    // Comes before any upload, since uploads bind on whichever stage is active.
    Activate(stage);
    if (t == nullptr) {
        if (g_default == nullptr) Textures_CreateDefaultTexture();
        EnsureTextureUploaded(g_default, false, -1);
        ++g_TextureLayer.swapCount;
        g_GL.glBindTexture(GL_TEXTURE_2D, g_default->glTexture);
        g_stage[stage] = nullptr;
        g_stageBound[stage] = true;
    } else {
        // Sampling a texture while drawing into it is undefined in GL. The stage keeps its earlier
        // record and binding.
        if (Textures_IsBoundAsTarget(t)) {
            g_pDebugConsole->Output("Trying to set texture that is also bound as surface - bailing...\n");
            return;
        }
        EnsureTextureUploaded(t, true, static_cast<int32_t>(RenderStateManager::GetSamplerState(stage, SS_MIPENABLE)));
        Activate(stage);
        ++g_TextureLayer.swapCount;
        // A sheet that failed to upload shows the default texture until it loads.
        const GPUTexture* shown = t->glTexture != kNoGLName || g_default == nullptr ? t : g_default;
        g_GL.glBindTexture(GL_TEXTURE_2D, shown->glTexture != kNoGLName ? shown->glTexture : 0);
        g_stage[stage] = t;
        g_stageBound[stage] = true;
    }
    ApplyTextureParams(stage);
}

// Reapplies the stage's sampler parameters without rebinding. A stage recorded as null is made
// active but its parameters are not sent.
void SelectTextureStage(int32_t stage) {
    using namespace textures_gl_detail;
    if (stage < 0 || stage >= SAMPLER_STAGES || !GLReady()) return;
    Activate(stage);
    if (g_stage[stage] != nullptr) ApplyTextureParams(stage);
}

void RebindAllStages() {
    using namespace textures_gl_detail;
    if (!GLReady()) return;
    const int32_t active = g_activeStage < 0 ? 0 : g_activeStage;
    // Without this SetTexture would return early for stages whose record still matches. The stages
    // are walked in turn, so the unit active before is selected again at the end.
    g_TextureLayer.forceRebind = true;
    for (int32_t s = 0; s < SAMPLER_STAGES; ++s)
        if (g_stage[s] != nullptr) SetTexture(s, g_stage[s]);
    g_TextureLayer.forceRebind = false;
    Activate(active);
}

// Only makes sure the texture is uploaded, with stage 0's mip setting deciding about the chain; no
// filter is set here.
void GR_Texture_ApplyFilter(GPUTexture* t) {
    EnsureTextureUploaded(t, true, static_cast<int32_t>(RenderStateManager::GetSamplerState(0, SS_MIPENABLE)));
}

// Sends a rectangle of t->pixels, the texture's full CPU image, so the caller changes that image
// first. Returns false for an empty rectangle, one that leaves the texture, or a texture not yet
// uploaded.
bool UpdateTextureRegion(GPUTexture* t, int32_t x, int32_t y, int32_t w, int32_t h) {
    using namespace textures_gl_detail;
    if (t == nullptr || t->pixels == nullptr || !GLReady() || t->glTexture == kNoGLName) return false;
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || static_cast<uint32_t>(x + w) > t->width ||
        static_cast<uint32_t>(y + h) > t->height)
        return false;
    BindForUpload(t->glTexture);
    GR_NoteTargetWrite();
    // Makes GL step by full image rows while reading only w pixels of each. For width 256, x = 8
    // and y = 2, reading starts at byte (512 + 8) * 4 = 2080.
    g_GL.glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(t->width));
    g_GL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    g_GL.glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE,
                         t->pixels + (static_cast<size_t>(y) * t->width + x) * 4);
    // This is global GL state, and the other uploads expect tightly packed rows, so it goes back
    // to 0.
    g_GL.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    g_TextureLayer.forceRebind = true;
    RebindAllStages();
    return true;
}

void Textures_BeginFrame() {
    using namespace textures_gl_detail;
    if (GLReady()) ShowDefaultOnActiveStage();
}

// Opaque white leaves a colour unchanged when multiplied by it. Only the CPU pixels are filled
// here; the GL upload waits for first use.
void Textures_CreateDefaultTexture() {
    using namespace textures_gl_detail;
    if (g_default != nullptr) return;
    g_default = AllocTexture(16, 16, 0, 0, TEXFMT_RGBA8);
    std::memset(g_default->pixels, 0xFF, 16 * 16 * 4);
}

void Textures_FreeDefaultTexture() {
    using namespace textures_gl_detail;
    if (g_default == nullptr) return;
    GPUTexture* t = g_default;
    // Cleared before the free, so nothing running during it can pick up the dying texture as the
    // default.
    g_default = nullptr;
    FreeTexture(t);
}

void Textures_ResetDefaultTexture() {
    // Freeing has to come first, because creating does nothing while a default exists.
    Textures_FreeDefaultTexture();
    Textures_CreateDefaultTexture();
}

GPUTexture* Textures_DefaultTexture() { return textures_gl_detail::g_default; }

// Null can mean a stage out of range, one showing the default texture or one with nothing
// recorded.
GPUTexture* Textures_StageTexture(int32_t stage) {
    return stage >= 0 && stage < SAMPLER_STAGES ? textures_gl_detail::g_stage[stage] : nullptr;
}

// Restores linear filtering, clamped edges and a level range of 0 to 16 on all stages, and forgets
// what was bound. No GL call is made: the values reach GL with the next ApplyTextureParams, and
// the unknown active stage makes the next Activate issue its call.
void Textures_ResetSamplerParams() {
    for (auto& p : g_SamplerParams) {
        p[SS_MAGFILTER] = 1;
        p[SS_MINFILTER] = 1;
        p[SS_ADDRESSU] = 1;
        p[SS_ADDRESSV] = 1;
        p[SS_MIPFILTER] = 1;
        p[SS_MINMIP] = FloatBits(0.0f);
        p[SS_MAXMIP] = FloatBits(16.0f);
        p[SS_MIPBIAS] = FloatBits(0.0f);
        p[SS_MAXANISO] = 1;
    }
    for (int32_t s = 0; s < SAMPLER_STAGES; ++s) {
        textures_gl_detail::g_stage[s] = nullptr;
        textures_gl_detail::g_stageBound[s] = false;
    }
    textures_gl_detail::g_activeStage = -1;
}

// Code that holds these two pointers reaches the GL side through them, with no direct call to this
// layer.
void Textures_InstallHooks() {
    g_pBatchTextureHook = SetTexture;
    g_pSamplerReapplyHook = SelectTextureStage;
}

// These three do nothing on this backend; textures are uploaded on first use instead.
void PreloadTexture(GPUTexture*) {}
void SetTexturePriority(GPUTexture*, int32_t) {}
void Textures_SetBlendingHook(bool) {}
