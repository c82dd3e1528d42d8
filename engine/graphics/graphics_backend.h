// The OpenGL back end's life: start-up with the capability probe, frame
// brackets, viewport and drawing size, display reset, shutdown, the clear,
// and the display queries of the display built-ins.
#pragma once
#include <cstdint>
#include <string>

struct GraphicsBackEnd {
    int32_t screenWidth = 0, screenHeight = 0;
    int32_t displayWidth = 1024, displayHeight = 768;
    int32_t viewport[4] = {};          // as given to GR_SetViewport
    int32_t appliedViewport[4] = {};   // as last applied to GL
    bool inFrame = false;
    bool flipRequested = false;
    uint64_t flipTime = 0;
    uint8_t vsync = 1;
    int32_t resetCountdown = 0;
    bool interpolation = false;
    bool keepAspect = false;
    int32_t whiteTexture = -1;
    int32_t glMajor = 1, glMinor = 0;
    float maxMipBias = 4.0f;
    bool buffersUsable = true;
    std::string glslVersion;
    // The driver's vendor, renderer and version strings (os_get_info).
    std::string glVendor, glRenderer, glVersion;
    int32_t clearCount = 0;
    uint32_t clearColour = 0;
    bool quadClear = false;            // -intel: clear by drawing a quad
    // Every write into a surface's target or a texture (draw, clear, upload)
    // is counted (the window's are not): a surface whose whole clear was the
    // last write holds that one colour in every pixel
    // (`GR_Surface_HeldClearColour`).
    uint64_t targetWrites = 0;
    uint32_t clearedFramebuffer = 0;   // the surface framebuffer of the last whole colour clear; 0 none
    uint32_t clearedColour = 0;        // its colour, as GR_Clear takes it
    uint64_t writesAtClear = 0;        // targetWrites just after that clear
    uint32_t depthClearedFramebuffer = 0;   // the same for depth (to 1) and stencil
    uint32_t clearedStencil = 0;
    // Depth and stencil change only through draws with the depth or stencil
    // test on, clears and new targets: these are counted apart, so a surface
    // drawn into with both tests off (all 2-D drawing) still holds its last
    // depth and stencil clear, and the next such clear is not made again.
    uint64_t depthWrites = 0;
    uint64_t depthWritesAtClear = 0;   // depthWrites just after that clear
    int32_t surfaceFills = 0;          // surface draws made as fills (GR_Surface_FillInsteadOfStretched)
    int32_t windowStandIns = 0;        // frames the window stood in for a surface (GR_Surface_SetWindowTarget)
    int32_t windowStencilDraws = 0;    // draws into a window without stencil with the stencil test on
    // Writes into the window (draws, clears, copies into it): a surface the
    // window stands in for is filled from it again only after one.
    uint64_t windowWrites = 0;
    int32_t windowHandOvers = 0;       // frames handed from the window to the surface (GR_Surface_HandOver)
    // The GL can draw with an upper-left clip origin (glClipControl): the
    // window can stand in for a surface with the surface's own projection.
    bool clipControl = false;
    // A whole clear of a surface waits until something draws into that
    // surface, samples it, reads or writes its pixels: a surface cleared each
    // frame and then shown by a fill (or cleared again) costs GL nothing.
    // The GL mask still to clear (0: none waits), on which framebuffer, to
    // which colour (as GR_Clear takes it) and stencil (depth goes to 1).
    uint32_t pendingClearMask = 0;
    uint32_t pendingClearFramebuffer = 0;
    uint32_t pendingClearColour = 0;
    uint32_t pendingClearStencil = 0;
    int32_t surfaceClearsMade = 0;     // glClear calls GR_Clear made on surfaces, waiting ones when made
    // Bits of alpha, depth and stencil of the window's back buffer, -1 until asked.
    int32_t windowBits[3] = {-1, -1, -1};
};
extern GraphicsBackEnd g_GraphicsBackEnd;

// Flags: bit 3 pixel interpolation, bit 4 keep aspect ratio. False when no
// built-in program could be built.
bool GR_D3D_Init(void* window, int32_t width, int32_t height, uint32_t flags);
bool Graphics_InitGL(void* window, int32_t width, int32_t height, uint32_t flags);
void Graphics_Init();
void GR_Finalise();
void GR_ShutdownBackEnd();
// Forgets the GL entry points, last at shutdown: the window's GL library may be
// unloaded with the window, and the next GR_D3D_Init loads them afresh. No
// program can be built until then (the renderer's shader flag goes to 0).
void GR_ForgetEntryPoints();

bool GR_StartFrameGL();
bool GR_EndFrameGL(bool flip);
void Graphics_BeginFrame();
void Graphics_EndFrame();
void Graphics_RequestFlip();

void GR_SetViewport(int32_t x, int32_t y, int32_t w, int32_t h);
void Graphics_SetViewport(int32_t x, int32_t y, int32_t w, int32_t h);
void Graphics_GetAppliedViewport(int32_t out[4]);
void GR_SetScreenSize(int32_t w, int32_t h);
void GR_GetScreenSize(int32_t* w, int32_t* h);
bool GR_ResetDisplayGL();

// Flags: bit 0 colour, bit 1 depth and stencil (bit 2 alone clears nothing).
void GR_Clear(uint32_t colour, uint32_t stencil, uint32_t flags, float depth);
// Makes the waiting surface clear now (binding its framebuffer for the
// moment when another is bound), with GL's state as it was around it.
void GR_MakePendingClear();
// The same when the waiting clear is on `framebuffer`.
inline void GR_MakePendingClearOn(uint32_t framebuffer) {
    if (g_GraphicsBackEnd.pendingClearMask != 0 && g_GraphicsBackEnd.pendingClearFramebuffer == framebuffer)
        GR_MakePendingClear();
}
// Before a draw: makes the waiting clear when the draw writes into its
// surface or samples it.
void GR_MakePendingClearForDraw();
// Forgets a waiting clear on `framebuffer` (deleted); 0: any (a new context).
void GR_DropPendingClear(uint32_t framebuffer);
// The window's clear to opaque black (colour and depth) at the start of a
// frame, made to wait like a surface's: a whole clear of the window that
// covers it takes its place (a room drawn straight into the window clears it
// all again), anything else that uses the window makes it first. False when
// the back end is not running or a surface's clear waits already (the caller
// clears). The depth and stencil of a whole clear of the window wait further,
// for a draw that tests either.
bool GR_ClearWindowLater();
// Makes the window's waiting clear when it holds the colour (before the
// window's colours are shown or copied).
void GR_MakeWindowColourClear();
// Counts one write into a render target or texture.
inline void GR_NoteTargetWrite() { ++g_GraphicsBackEnd.targetWrites; }
// Counts one write that may change a render target's depth or stencil.
inline void GR_NoteDepthWrite() { ++g_GraphicsBackEnd.depthWrites; }
// Fills the current viewport (the scissor box) of the current target with one
// colour, as GR_Clear takes it, through the colour mask GL holds; depth and
// stencil are left as they are.
void GR_FillViewport(uint32_t colour);

int32_t GR_GetDisplayWidth();
int32_t GR_GetDisplayHeight();
int32_t GR_GetDisplayColourDepth();
int32_t GR_GetDisplayFrequency();
bool GR_SetDisplayMode();
bool GR_TestDisplayMode();
bool GR_SetDisplaySize();
bool GR_SetDisplayFrequency();
bool GR_SetDisplayColourDepth();
int32_t GR_GetDisplayMouseX();
int32_t GR_GetDisplayMouseY();
void GR_SetDisplayMouse(int32_t x, int32_t y);
void GR_SetAntialiasing(int32_t level);
void GR_SetVSync(bool on);
bool GR_ShadersSupported();
void GR_FrameHook();
void GR_BeforeMessageBox();
