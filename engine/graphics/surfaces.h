// Surfaces: off-screen images named by integer ids, each a render-target
// texture of the texture table. surface_set_target / surface_reset_target
// nest through a stack of frames that keep the viewport, the view area and
// the current targets of each level.
#pragma once
#include <cstdint>

struct CSurface {
    int32_t id = 0;
    int32_t texture = -1;   // texture id, -1 without texture
    int32_t width = 0;
    int32_t height = 0;
};

constexpr int32_t kNoApplicationSurface = static_cast<int32_t>(0xFEEEDEADu);
// Set by the room drawing while it makes the application surface, so that the
// size of the surface being made is kept as the application surface's.
extern bool g_CreatingApplicationSurface;

// The largest side of a surface (and of a read-back of one).
constexpr int32_t kMaxSurfaceSize = 8192;

// A negative id makes a new surface; a live id gets a new texture (resize).
// -1 when the texture cannot be made or a side lies outside 1..kMaxSurfaceSize.
int32_t GR_Surface_Create(int32_t width, int32_t height, int32_t id);
int32_t GR_Surface_CreateSpecial(int32_t width, int32_t height, int32_t id, int32_t formatSelector);
void GR_Surface_Free(int32_t id, bool force);
bool GR_Surface_FreeTextureOnly(int32_t id);
bool GR_Surface_Resize(int32_t id, int32_t width, int32_t height);
CSurface* GR_Surface_ReleaseTexture(int32_t id);
void GR_Surface_FreeAll();
CSurface* GR_Surface_Find(int32_t id);
// The record alone, for its sizes: the window standing in for the surface
// does not fill it first, as GR_Surface_Find does.
const CSurface* GR_Surface_Record(int32_t id);
bool GR_Surface_Exists(int32_t id);
int32_t GR_Surface_GetWidth(int32_t id);
int32_t GR_Surface_GetHeight(int32_t id);
int32_t GR_Surface_GetTexture(int32_t id);
int32_t GR_Surface_Count();
// Visits every surface of the table in id order.
void GR_Surface_ForEach(void (*visit)(const CSurface& surface, void* context), void* context);

// Targets (stage 0..3). A stage-0 set pushes one frame even when the surface
// is already the target; every set needs its reset.
bool GR_Surface_SetTarget(int32_t stage, int32_t id);
bool GR_Surface_ResetTarget();
int32_t GR_Surface_GetTarget(int32_t stage);
int32_t GR_Surface_StackDepth();   // frames on the surface stack

// The window standing in for a surface of its size (the application
// surface, when copying it to the window would give the same pixels): a
// stage-0 set that pushes a frame as GR_Surface_SetTarget does, with the
// window as the GL target. Whatever reads or targets the surface meanwhile
// gets the window's pixels copied into it first; what is drawn into it as a
// target goes back to the window. GR_Surface_EndWindowTarget fills the
// surface from the window and resets the target.
bool GR_Surface_SetWindowTarget(int32_t id);
// Off, the room drawing never lets the window stand in for the application
// surface (tests compare the two ways; ZIVUZO_APP_SURFACE_COPY=1 at start-up).
extern bool g_AppSurfaceInWindow;
bool GR_Surface_EndWindowTarget();
// The surface the window stands in for, -1 when none.
int32_t GR_Surface_WindowStandsFor();
// While the window standing in is the GL target: the window's pixels (with
// depth and stencil) go into the surface, and the surface becomes the real
// target for the rest of its frame, as if it had been bound from the start.
// For what the window cannot do as the surface would (a surface attached
// beside it, a shader that reads its rows, the surface drawn into itself).
bool GR_Surface_HandOver();
// The texture of the surface the window stands in for, null when none: the
// batch calls GR_Surface_StandInSampled before it draws with it.
struct GPUTexture;
extern GPUTexture* g_WindowStandInTexture;
void GR_Surface_StandInSampled();
// A game shader about to be set: hands over when it reads the target's rows.
struct CShader;
void GR_Surface_ShaderWanted(const CShader* shader);

// Drawing a surface's texture (angles in degrees).
bool GR_Surface_Draw(int32_t id, float x, float y);
bool GR_Surface_DrawExt(int32_t id, float x, float y, float xScale, float yScale, float angle, uint32_t colour,
                        float alpha);
bool GR_Surface_DrawStretched(int32_t id, uint32_t colour, float x, float y, float width, float height, float alpha);
bool GR_Surface_DrawPart(int32_t id, uint32_t colour, float left, float top, float width, float height, float x,
                         float y, float xScale, float yScale, float alpha);
bool GR_Surface_DrawGeneral(int32_t id, const uint32_t colours[4], float angle, float alpha, float left, float top,
                            float width, float height, float x, float y, float xScale, float yScale);
// The colour every pixel of a surface holds when the last write into any
// target was a whole colour clear of this surface (as GR_Clear takes it).
bool GR_Surface_HeldClearColour(int32_t id, uint32_t* colour);
// In place of GR_Surface_DrawStretched(id, 0xFFFFFF, x, y, w, h, 1) on the
// window, after the fixed-function states were reset to off and the colour
// mask to every channel: when the surface holds one colour, no shader is set
// and the stretched quad covers the whole viewport, fills the viewport with that
// colour (the same pixels) and answers true; otherwise false, drawing nothing.
bool GR_Surface_FillInsteadOfStretched(int32_t id, float x, float y, float width, float height);
// Off, GR_Surface_FillInsteadOfStretched always answers false (tests compare
// the fill with the copy it stands for).
extern bool g_SurfaceFillByClear;
bool GR_Surface_DrawTiled(int32_t id, bool tileX, bool tileY, uint32_t colour, float x, float y, float xScale,
                          float yScale, float viewX, float viewY, float viewWidth, float viewHeight, float alpha);

// Reads width x height RGBA pixels (top row first) into a new buffer
// (std::free); the part outside the surface is transparent black. Null when
// the surface is missing or a side lies outside 1..kMaxSurfaceSize. The bounds
// are worked out in 64 bits, so no position can reach outside the surface.
uint8_t* GR_Surface_GrabRGBA(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height);

// What the surface stack asks of the room renderer above: whether the GUI
// draw events are running, and setting the GUI view again once the last
// surface target is reset during them. Null: no GUI pass.
struct SurfaceGuiHooks {
    bool (*guiPhase)() = nullptr;
    void (*setGuiView)() = nullptr;
};
extern SurfaceGuiHooks g_SurfaceGuiHooks;

// Fills the buffer hooks of the data layer (buffer_get_surface and kin).
void GR_Surface_InstallBufferHooks();

// Registers the surface and screen-capture built-ins.
void InitSurfaceFunctions();
