// The texture layer: `GPUTexture` objects made from texture sheets (PNG,
// "RAW ", "PVR!"), from RGBA pixels or as render targets; lazy upload at the
// first bind, mip chains built on the CPU, per-stage sampler parameters, and
// the render-target stack. Texture ids live in texture_table.h.
#pragma once
#include <cstddef>
#include <cstdint>

enum TextureFormat : uint32_t {
    TEXFMT_RGBA8 = 6,
    TEXFMT_RGBA4444 = 11,
    TEXFMT_SURFACE_A = 12,
    TEXFMT_SURFACE_B = 13,
};

enum TextureFlags : uint32_t {
    TEXFLAG_NO_SCALE = 2,       // the PNG decoder must not halve this image
    TEXFLAG_NON_POW2 = 4,
    TEXFLAG_MIPS_WANTED = 16,   // the sheet is marked for mips
    TEXFLAG_MIPS_PRESENT = 32,
    TEXFLAG_FROM_PIXELS = 64,   // level 0 came from decoded or raw pixels
};

constexpr uint32_t kNoGLName = 0xFFFFFFFFu;

struct GPUTexture {
    uint32_t format = TEXFMT_RGBA8;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t mipMarking = 0;
    uint32_t flags = 0;
    uint32_t glTexture = kNoGLName;
    uint32_t framebuffer = kNoGLName;
    uint32_t depthBuffer = kNoGLName;
    uint32_t stencilBuffer = kNoGLName;
    uint8_t* ownedBlock = nullptr;       // holds `pixels`; freed with the texture
    uint8_t* pixels = nullptr;           // width * height * 4 (+16 spare), or null
    const uint8_t* source = nullptr;     // encoded sheet, not owned
    uint32_t sourceSize = 0;
    GPUTexture* next = nullptr;          // every texture in existence
    uint32_t spare = 0;
};

struct TextureInfo {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 0;
    int32_t zero = 0;
    int32_t pixelKind = 0;
    int32_t pixelMarker = 0;
    int32_t format = 0;
};

enum class SheetKind { Unknown, PNG, RAW, PVR };
// Kind of an encoded sheet from its first words (PVR: word 11 is "PVR!").
SheetKind Texture_SheetKind(const uint8_t* source, uint32_t size);

// Decoders the texture layer calls (the image layer fills them at start-up).
// `pixels` receives a buffer owned by the caller (free with std::free).
struct TextureImageHooks {
    bool (*pngSize)(const uint8_t* data, size_t size, int32_t* width, int32_t* height) = nullptr;
    bool (*decodePNG)(const uint8_t* data, size_t size, bool allowHalving, int32_t* width, int32_t* height,
                      uint8_t** pixels) = nullptr;
    bool (*decompressPVRTC)(const uint8_t* data, size_t size, bool twoBit, int32_t width, int32_t height,
                            uint8_t* out) = nullptr;
};
extern TextureImageHooks g_TextureImageHooks;

// Capabilities the back end's probe fills (defaults until it runs).
struct TextureCaps {
    int32_t maxTextureSize = 2048;
    bool nonPowerOfTwo = true;
    bool depth24 = true;
    bool packedDepthStencil = true;
    bool separateStencil = false;
    bool lodBias = true;
    bool lodRange = true;
    bool anisotropic = false;
    int32_t maxAnisotropy = 1;
};
extern TextureCaps g_TextureCaps;

// Back-buffer size as the platform reports it (1024 x 768 until then).
extern int32_t g_BackBufferWidth, g_BackBufferHeight;

// Creation and release.
GPUTexture* AllocTexture(int32_t width, int32_t height, uint32_t mipMarking, uint32_t request, uint32_t format);
GPUTexture* CreateTextureFromData(const uint8_t* source, uint32_t size, TextureInfo* info, uint32_t format,
                                  bool scalable);
GPUTexture* CreateTextureFromPixels(const uint8_t* pixels, int32_t width, int32_t height, TextureInfo* info,
                                    uint32_t format);
// Copies width x height RGBA pixels into the texture's pixel copy and uploads.
bool CopyPixelsToTexture(GPUTexture* texture, const uint8_t* pixels, int32_t width, int32_t height);
void FreeTexture(GPUTexture* texture);
// Releases only the GL objects; the texture uploads again at its next bind.
void DeleteTexture(GPUTexture* texture);
GPUTexture* Textures_First();
int32_t Textures_Count();

// Sizes.
int32_t GetMaxTextureSize();
int32_t RoundToTextureSize(int32_t n);
bool IsPowerOfTwo(int32_t n);
void MarkNonPowerOfTwo(GPUTexture* texture);
void ScaleTexture(int32_t dw, int32_t dh, uint8_t* destination, int32_t sw, int32_t sh, const uint8_t* source);
// One mip level from the one above: 2 x 2 averages, or pairs when a side is 1.
void Texture_HalveLevel(const uint8_t* source, int32_t width, int32_t height, uint8_t* out, int32_t* outWidth,
                        int32_t* outHeight);
// RGBA pixels of a texture: a decoded PNG (`decoded` true: free with
// std::free), a 32-bit RAW sheet's rows or the pixel copy; null otherwise.
uint8_t* GetTexturePixels(GPUTexture* texture, bool* decoded);

// Uploading and binding (GL; do nothing before graphics start-up).
void EnsureTextureUploaded(GPUTexture* texture, bool resetStage, int32_t mipUse);
void SetTexture(int32_t stage, GPUTexture* texture);
void SelectTextureStage(int32_t stage);
void RebindAllStages();
void GR_Texture_ApplyFilter(GPUTexture* texture);
bool UpdateTextureRegion(GPUTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height);
void Textures_BeginFrame();
void Textures_CreateDefaultTexture();
void Textures_FreeDefaultTexture();
void Textures_ResetDefaultTexture();
GPUTexture* Textures_DefaultTexture();
GPUTexture* Textures_StageTexture(int32_t stage);
// Sets every stage's sampler parameters to their start values.
void Textures_ResetSamplerParams();
// Points the batch and sampler hooks at this layer.
void Textures_InstallHooks();
void PreloadTexture(GPUTexture* texture);
void SetTexturePriority(GPUTexture* texture, int32_t priority);
void Textures_SetBlendingHook(bool on);

// Render targets.
void CreateTexture(GPUTexture* texture, int32_t width, int32_t height);
bool PushRenderTarget();
bool SetRenderTarget(int32_t stage, GPUTexture* texture);
bool PopRenderTarget();
bool Textures_PushTargetLevel();
void Textures_FrameReset();
void BindTargetFramebuffer(uint32_t framebuffer, int32_t width, int32_t height);
void BindFramebuffer(uint32_t framebuffer);
// The framebuffer draws go to now (0: the window) and its size.
uint32_t Textures_CurrentFramebuffer(int32_t* width, int32_t* height);
// Draws into the window with an upper-left clip origin (on) or GL's own
// (off); any bind of a render-target level turns it off.
void Textures_SetClipUpperLeft(bool on);
// Copies the top-left width x height pixels between the window's back buffer
// and a surface's texture, rows turned over (the window keeps its top row
// last, a surface first), so that each holds what the other drew. False
// when the GL cannot blit framebuffers. With `depthStencil` the window's depth
// and stencil go along where the two hold them alike (else the colours alone).
bool Textures_CopyWindowAndSurface(const GPUTexture* surface, int32_t width, int32_t height, bool intoWindow,
                                   bool depthStencil = false);
// Bits of alpha, depth and stencil of the window's back buffer.
void Textures_WindowBits(int32_t* alpha, int32_t* depth, int32_t* stencil);
// Whether textures are attached to the current target beside stage 0.
bool Textures_TargetHasOtherStages();
// Counts a draw as a write into a surface unless it goes to the window (which
// never has surfaces attached), and as a write of its depth and stencil when
// GL has the depth or stencil test on.
void Textures_NoteDrawWrite();

struct RenderTargetEntry {
    uint32_t framebuffer = 0;
    uint32_t attachments[4] = {};
    int32_t width = -1;
    int32_t height = -1;
};
constexpr int32_t kRenderTargetLevels = 100;
int32_t Textures_GetTargetLevel();
RenderTargetEntry Textures_GetTargetEntry();
bool Textures_IsBoundAsTarget(const GPUTexture* texture);
bool Textures_IsFramebufferOnStage(uint32_t framebuffer);
// Back to level 0 with the window as the target (start-up and tests).
void Textures_ResetTargetStack();

// Counters read by the debug overlay; the full-release flag of shutdown.
struct TextureLayerState {
    int32_t swapCount = 0;
    bool fullRelease = false;
    bool forceRebind = false;
    const char* lastFile = "";
    int32_t lastLine = 0;
};
extern TextureLayerState g_TextureLayer;
