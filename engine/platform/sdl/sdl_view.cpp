// The SDL window with its compatibility GL context: the view's frame
// brackets, the splash and the window operations of the shell.
#include <SDL2/SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/console.h"
#include "gamedata/command_line.h"
#include "platform/sdl/frames_in_flight.h"
#include "platform/sdl/sdl_shell.h"
#include "platform/sdl/sdl_x11_window.h"
#include "platform/sdl/shell_gl.h"
#include "platform/sdl/texture_utility.h"
#include "platform/shell.h"
#include "platform/swap_handshake.h"
#include "platform/view_render_hooks.h"
#include "platform/window_options.h"

namespace sdl_view_detail {

struct SDLView {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool contextCreated = false;
    bool requiresClear = true;
    bool videoStarted = false;
    // The sizes below are measured again: after a size or full-screen request
    // and after a window event (a late change reaches SDL as one).
    bool measureWanted = true;
    int32_t backWidth = 0, backHeight = 0;
    int32_t frameWidth = 0, frameHeight = 0;  // the size the frame in hand was begun for
    int32_t windowWidth = 0, windowHeight = 0;  // in window coordinates (the pointer's)
    int32_t rendererKind = 1;  // the splash blit: shaders when they link, else fixed function
    _tTexture splash;
    // The splash's pixels, kept until the game's first frame is shown: the
    // window's background picture until then (from its map on).
    std::vector<uint8_t> splashPixels;
    int32_t splashPixelsW = 0, splashPixelsH = 0;
    // The window manager's full-screen state as last seen (-1: not yet), when
    // it is next asked again, whether a window event asks sooner, and whether
    // the last full-screen request of our own is still to be carried out.
    int8_t wmFullScreen = -1;
    uint32_t wmNextCheck = 0;
    bool wmCheckWanted = true;
    bool ownRequestPending = false;
    // A frame is in hand (between beginRender and endRender), and the size
    // and full-screen requests made during it, carried out once it is shown
    // (full screen: -1 none, 0 off, 1 on).
    bool inFrame = false;
    int8_t deferredFullScreen = -1;
    bool deferredSize = false;
    int32_t deferredWidth = 0, deferredHeight = 0;
    bool followingWm = false;  // the window manager's own switch is being followed
    // The game's full screen is on while no window manager runs that could
    // carry it out: SDL's window is left as it is (SDL's own switch would
    // wait a tenth of a second for a change nobody makes, and its way back
    // as long again). A size or place asked for meanwhile is kept for the
    // way back, as SDL keeps a full-screen window's own.
    bool heldFullScreen = false;
    bool heldSize = false, heldPlace = false;
    int32_t heldWidth = 0, heldHeight = 0, heldX = 0, heldY = 0;
    // The frame in hand is the splash; the splash is what the screen shows
    // (no other frame swapped since); the picture shown must be drawn again
    // (a window event: its size changed or its contents were lost).
    bool frameIsSplash = false;
    bool splashOnScreen = false;
    bool redrawWanted = false;
    int32_t resizeWaits = 0;  // frames that waited for a window manager's resize
    int32_t gameFramesShown = 0;  // frames swapped other than the splash's
    // The drawable's size the GL context was made for (it takes a new one at
    // its first drawing after a swap).
    int32_t contextWidth = 0, contextHeight = 0;
};
SDLView g_View;

bool StartVideo() {
    if (g_View.videoStarted) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        g_pReleaseConsole->Output("SDL video: %s\n", SDL_GetError());
        return false;
    }
    g_View.videoStarted = true;
    return true;
}

double RefreshRate() {
    if (!StartVideo()) return 0.0;
    SDL_DisplayMode mode{};
    const int index = g_View.window ? SDL_GetWindowDisplayIndex(g_View.window) : 0;
    if (SDL_GetCurrentDisplayMode(index < 0 ? 0 : index, &mode) != 0) return 0.0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0.0;
}

// The folder of the game data file, where the splash may sit beside it.
std::string GameFolder() {
    const std::string& path = g_RunnerSettings.gamePath;
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

// The window's size and its drawable's as the window system has them. SDL
// answers the size it last asked for: after a full-screen request that no
// window manager carries out (or one refused, or carried out late) that is
// the screen's size while the window keeps its own, so on X11 the server is
// asked. Elsewhere SDL's answer stands.
void WindowSizes(int* ww, int* wh, int* dw, int* dh) {
    int32_t w = 0, h = 0;
    if (ShellX11_WindowSize(g_View.window, &w, &h)) {
        *ww = *dw = w;
        *wh = *dh = h;
        return;
    }
    SDL_GetWindowSize(g_View.window, ww, wh);
    SDL_GL_GetDrawableSize(g_View.window, dw, dh);
}

void MeasureDrawable() {
    int ww = 0, wh = 0, w = 0, h = 0;
    g_View.measureWanted = false;
    WindowSizes(&ww, &wh, &w, &h);
    g_View.windowWidth = ww;
    g_View.windowHeight = wh;
    g_View.backWidth = w;
    g_View.backHeight = h;
}

// splash.png beside the game data file (or in the working folder): a
// texture, and its pixels for the window's first showing.
void LoadSplash() {
    SDLView& v = g_View;
    Texture_DecodeFile("splash.png", GameFolder().c_str(), &v.splashPixels, &v.splashPixelsW, &v.splashPixelsH);
    Texture_LoadData(v.splashPixels.empty() ? nullptr : v.splashPixels.data(), v.splashPixelsW, v.splashPixelsH, 4,
                     &v.splash);
}

bool CreateWindow(int32_t width, int32_t height) {
    SDLView& v = g_View;
    if (v.window != nullptr) return true;
    if (!StartVideo()) {
        Console_ErrorOutput("SDL video: %s\n", SDL_GetError());
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);   // as a surface has: the window can stand in for one
    if (width <= 0) width = 800;
    if (height <= 0) height = 480;
    v.window = SDL_CreateWindow("zivuzo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (v.window == nullptr) {   // a display without a stencil visual: the room goes through the surface
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        v.window = SDL_CreateWindow("zivuzo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    }
    if (v.window == nullptr) {
        Console_ReportFailure("SDL window: %s\n", SDL_GetError());
        return false;
    }
    v.context = SDL_GL_CreateContext(v.window);
    std::string missing;
    if (v.context == nullptr || SDL_GL_MakeCurrent(v.window, v.context) != 0 || !ShellGL_Load(&missing)) {
        Console_ReportFailure("SDL GL context: %s %s\n", SDL_GetError(), missing.c_str());
        if (v.context) SDL_GL_DeleteContext(v.context);
        SDL_DestroyWindow(v.window);
        v.context = nullptr;
        v.window = nullptr;
        return false;
    }
    ShellSDL_KeepGLDriverLoaded();
    SDL_StartTextInput();
    ShellSDL_ResetTyping();
    MeasureDrawable();
    v.contextWidth = v.backWidth;
    v.contextHeight = v.backHeight;
    LoadSplash();
    v.requiresClear = true;
    v.contextCreated = true;
    Shell_SetDisplayRefreshRate(static_cast<float>(RefreshRate()));
    return true;
}

void DestroyWindow() {
    SDLView& v = g_View;
    ShellX11_ForgetWindow();
    if (v.context) {
        SDL_GL_MakeCurrent(v.window, v.context);
        FramesInFlight_Forget();
        Texture_Free(&v.splash);
        SDL_GL_DeleteContext(v.context);
    }
    if (v.window) SDL_DestroyWindow(v.window);
    if (v.videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    g_ShellGL = ShellGL{};
    v = SDLView{};
}

void FullViewport() {
    const ShellGL& gl = g_ShellGL;
    gl.glViewport(0, 0, g_View.backWidth, g_View.backHeight);
    gl.glScissor(0, 0, g_View.backWidth, g_View.backHeight);
}

bool IsFullScreen();

// A window manager can put the window into full screen or take it out on
// its own (a title-bar menu, a key binding, wmctrl). Its state is read after
// each window event and twice a second (a round trip to the X server), and a
// change that disagrees with the view's state goes through the shell as the
// game's own switch does: SDL's state and the window's size hints, the
// full-screen flag the game reads and the game's layout follow. A change
// that carries out a request of our own, or an earlier one overtaken by a
// later request, is not one of the window manager's.
void FollowWindowManager() {
    SDLView& v = g_View;
    if (v.window == nullptr) return;
    const uint32_t now = SDL_GetTicks();
    if (!v.wmCheckWanted && static_cast<int32_t>(now - v.wmNextCheck) < 0) return;
    v.wmCheckWanted = false;
    v.wmNextCheck = now + 500;
    bool on = false;
    if (!ShellX11_FullScreenState(v.window, &on)) return;
    const int8_t seen = on ? 1 : 0;
    if (v.wmFullScreen == seen) return;
    const bool first = v.wmFullScreen < 0;
    v.wmFullScreen = seen;
    if (on == IsFullScreen()) {
        v.ownRequestPending = false;
        return;
    }
    if (first || v.ownRequestPending) return;
    v.followingWm = true;
    Shell_WindowManagerFullScreen(on);
    v.followingWm = false;
    // The switch made to follow is already carried out.
    v.ownRequestPending = false;
}

// The splash over a clear back buffer, at its own aspect, with the colour
// mask open and no scissor.
void DrawSplashPicture() {
    SDLView& v = g_View;
    g_ShellGL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Texture_RenderFullScreenProportional(v.splash, static_cast<float>(v.backWidth), static_cast<float>(v.backHeight),
                                         v.rendererKind);
}

void BeginRender(bool drawSplash) {
    SDLView& v = g_View;
    if (!v.contextCreated) return;
    const ShellGL& gl = g_ShellGL;
    SDL_GL_MakeCurrent(v.window, v.context);
    v.inFrame = true;
    v.frameIsSplash = drawSplash;
    FollowWindowManager();
    if (v.measureWanted) MeasureDrawable();
    const ViewRenderHooks& hooks = g_ViewRenderHooks;
    v.frameWidth = v.backWidth;
    v.frameHeight = v.backHeight;
    if (hooks.beginFrame) hooks.beginFrame(v.backWidth, v.backHeight);
    if (gl.glBindFramebuffer) gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    FullViewport();
    gl.glDepthMask(GL_TRUE);
    gl.glDisable(GL_SCISSOR_TEST);
    gl.glClearColor(0, 0, 0, 1);
    gl.glClearDepth(1.0);
    GLboolean mask[4];
    gl.glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (v.requiresClear) {
        v.requiresClear = false;
        // The splash is drawn straight after its own clear, past the back end.
        if (drawSplash || hooks.clearWindow == nullptr || !hooks.clearWindow())
            gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (drawSplash) DrawSplashPicture();
    gl.glColorMask(mask[0], mask[1], mask[2], mask[3]);
    gl.glEnable(GL_SCISSOR_TEST);
    if (hooks.syncDrawStates) {
        hooks.syncDrawStates();
    } else {
        gl.glEnable(GL_BLEND);
        gl.glEnable(GL_DEPTH_TEST);
    }
}

void ShowFrame(bool flip) {
    SDLView& v = g_View;
    if (!v.contextCreated) return;
    const ShellGL& gl = g_ShellGL;
    const ViewRenderHooks& hooks = g_ViewRenderHooks;
    if (hooks.endFrame) hooks.endFrame();
    if (gl.glBindFramebuffer) gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.glDrawBuffer(GL_BACK);
    if (flip) {
        GLboolean mask[4];
        gl.glGetBooleanv(GL_COLOR_WRITEMASK, mask);
        gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        if (v.measureWanted) MeasureDrawable();
        FullViewport();
        gl.glDisable(GL_SCISSOR_TEST);
        gl.glClearColor(0, 0, 0, 1);
        gl.glClearDepth(1.0);
        gl.glColorMask(mask[0], mask[1], mask[2], mask[3]);
    }
    // No glFinish before the swap: the swap hands the frame to the GL, which
    // keeps the order of the work; waiting here for the GL to finish would
    // hold the main thread through each frame's rendering and through every
    // splash pass at start-up. The swap's own interval waits for the
    // display where it has a vertical blank; where it has none the loop
    // sleeps to its deadline. After the swap, the frame two swaps back is
    // waited for: however slow the GL, no more frames pile up behind it.
    // A frame the back end ended without a flip request (a room change) is
    // not shown: the previous one stays on screen.
    if (hooks.flipWanted != nullptr && !hooks.flipWanted()) return;
    SDL_GL_SwapWindow(v.window);
    FramesInFlight_AfterSwap();
    if (!v.frameIsSplash && !v.splashPixels.empty()) {
        // The game's first frame is on the screen: from here what is drawn
        // stays until the next drawing, as for any GL window.
        ShellX11_ClearBackgroundPicture(v.window);
        v.splashPixels = std::vector<uint8_t>();
    }
    v.splashOnScreen = v.frameIsSplash;
    if (!v.frameIsSplash) ++v.gameFramesShown;
    v.redrawWanted = false;
    Shell_NoteSwap();
    if (SwapHandshake_Armed()) {
        // A round trip: the server has put the frame on the screen.
        int32_t w = 0, h = 0;
        ShellX11_WindowSize(v.window, &w, &h);
        SwapHandshake_FrameShown(v.frameWidth, v.frameHeight);
    }
    // SDL leaves the back buffer undefined after a swap: the next frame
    // starts from a clear one.
    v.requiresClear = true;
}

// A place the window is to take: its size, and its corner on the screen
// when that is known (full screen: the screen's).
struct Place {
    int32_t x = 0, y = 0, w = 0, h = 0;
    bool cornerKnown = false;
};
void ApplyDeferred(uint32_t waitMs, const Place* target = nullptr);

// Until the game's first frame is shown, the splash at the window's size as
// it stands is the window's background, painted by the X server at once;
// or, before a resize, the splash at the size the window is going to, which
// the server paints as the window takes it (a resized window is painted
// anew with its background).
void ShowSplashPicture(int32_t w = 0, int32_t h = 0) {
    SDLView& v = g_View;
    const bool now = w <= 0 || h <= 0;
    if (v.splashPixels.empty() || (now && !ShellX11_WindowSize(v.window, &w, &h))) return;
    ShellX11_SetBackgroundPicture(
        v.window, Texture_ProportionalPicture(v.splashPixels, v.splashPixelsW, v.splashPixelsH, w, h).data(), w, h,
        now);
}

bool FullScreenPlace(bool on, Place* to);

// How long the next frame waits for a window manager to carry out a size or
// full-screen request: a frame in play, and the first frame after the splash
// (which waits for the whole of the change however slowly a busy window
// manager makes it, and gives up early once none runs; this is only the
// bound for one that takes the request and never answers it).
constexpr uint32_t kResizeWaitMs = 500;
constexpr uint32_t kResizeWaitBehindSplashMs = 30000;
// How long showing the window waits for the server to map it.
constexpr uint32_t kMapWaitMs = 3000;

bool SDLFullScreen() {
    return g_View.window != nullptr && (SDL_GetWindowFlags(g_View.window) & SDL_WINDOW_FULLSCREEN) != 0;
}
// The full-screen state the window is in (requests in hand left out).
bool ShownFullScreen() { return SDLFullScreen() || g_View.heldFullScreen; }

// Whether carrying out the requests of the frame in hand resizes the window
// (a full-screen switch a window manager carries out, a new size), and the
// place it goes to. False where the X server cannot be asked.
bool DeferredResizes(Place* to) {
    SDLView& v = g_View;
    int32_t fromW = 0, fromH = 0;
    if (!ShellX11_WindowSize(v.window, &fromW, &fromH)) return false;
    *to = Place{0, 0, fromW, fromH, false};
    bool fullScreenOn = false;
    if (v.deferredFullScreen >= 0 && (v.deferredFullScreen == 1) != ShownFullScreen() &&
        ShellX11_WindowManagerFullScreen(v.window)) {
        fullScreenOn = v.deferredFullScreen == 1;
        if (!FullScreenPlace(fullScreenOn, to)) return false;
    }
    if (v.deferredSize && !fullScreenOn && !(v.deferredFullScreen < 0 && ShownFullScreen()))
        *to = Place{0, 0, v.deferredWidth, v.deferredHeight, false};
    return to->w != fromW || to->h != fromH;
}

// The splash drawn over the back buffer and swapped, the game's GL state
// kept as it was (the view's frame brackets set the rest again).
void SwapSplashAgain() {
    SDLView& v = g_View;
    const ShellGL& gl = g_ShellGL;
    GLint program = 0;
    gl.glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    gl.glPushAttrib(GL_ALL_ATTRIB_BITS);
    gl.glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    if (gl.glBindFramebuffer) gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.glDrawBuffer(GL_BACK);
    FullViewport();
    gl.glDisable(GL_SCISSOR_TEST);
    gl.glDisable(GL_BLEND);
    gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.glDepthMask(GL_TRUE);
    gl.glClearColor(0, 0, 0, 1);
    DrawSplashPicture();
    gl.glPopClientAttrib();
    gl.glPopAttrib();
    gl.glUseProgram(static_cast<GLuint>(program));
    SDL_GL_SwapWindow(v.window);
    FramesInFlight_AfterSwap();
}

// A frame is shown before a size or full-screen request made while it was
// drawn is carried out: it was drawn for the window's size as it is shown.
// Only while the splash is still on the screen (the first room's first
// frame, where a stored full-screen choice is asked for) is a frame drawn for
// a size the window is about to leave never shown: the splash it would
// replace stays. Its picture is drawn once more in the frame's place and
// swapped (the screen does not change; the software GL takes a window's new
// size only at its first drawing after a swap), the splash at the size the
// window goes to becomes the background that the X server paints as the
// window takes it, and the next frame, the game's first shown, is drawn for
// the new size once the window has it. A request that leaves the size as it
// is (no window manager to carry out a full-screen switch) shows the frame.
void EndRender(bool flip) {
    SDLView& v = g_View;
    if (!v.contextCreated) return;
    const bool requested = v.deferredFullScreen >= 0 || v.deferredSize;
    Place to;
    if (requested && v.splashOnScreen && !v.frameIsSplash && DeferredResizes(&to)) {
        const ViewRenderHooks& hooks = g_ViewRenderHooks;
        if (hooks.endFrame) hooks.endFrame();
        v.inFrame = false;
        SwapSplashAgain();
        ShowSplashPicture(to.w, to.h);
        ApplyDeferred(kResizeWaitBehindSplashMs, &to);
        // A request refused (or not carried out in time): the background
        // goes back to the window's size as it stands.
        int32_t w = 0, h = 0;
        if (ShellX11_WindowSize(v.window, &w, &h) && (w != to.w || h != to.h)) ShowSplashPicture();
        v.requiresClear = true;
        return;
    }
    ShowFrame(flip);
    v.inFrame = false;
    ApplyDeferred(kResizeWaitMs);
}

void ClearBlack() {
    if (!g_View.contextCreated) return;
    const ShellGL& gl = g_ShellGL;
    gl.glClearColor(0, 0, 0, 1);
    gl.glClearDepth(1.0);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool IsMinimised() { return g_View.window != nullptr && (SDL_GetWindowFlags(g_View.window) & SDL_WINDOW_MINIMIZED) != 0; }
bool ContextCreated() { return g_View.contextCreated; }
bool RedrawWanted() { return g_View.redrawWanted; }
// A hidden window keeps no picture drawn into it: the splash becomes its
// background before it is mapped, so it shows from the first moment the
// window is on the screen (not a black window until the first swap).
void Show() {
    SDLView& v = g_View;
    if (v.window == nullptr) return;
    if ((SDL_GetWindowFlags(v.window) & SDL_WINDOW_SHOWN) == 0) {
        ShowSplashPicture();
        // A window fitted to the screen while hidden has left the size its GL
        // context was made for, and the software GL takes the new one only at
        // its first drawing after a swap: the splash drawn once shown would be
        // drawn for the old size (shifted by the difference) and stand so.
        // One swap while unmapped, of the splash (a GL that follows the size
        // at once has it ready for the map; the software GL shows nothing).
        MeasureDrawable();
        if (v.contextCreated && (v.backWidth != v.contextWidth || v.backHeight != v.contextHeight)) {
            SDL_GL_MakeCurrent(v.window, v.context);
            FullViewport();
            g_ShellGL.glDisable(GL_SCISSOR_TEST);
            DrawSplashPicture();
            SDL_GL_SwapWindow(v.window);
            v.contextWidth = v.backWidth;
            v.contextHeight = v.backHeight;
        }
        // SDL's X11 driver maps the window and then waits for the server's
        // word that it is mapped, without end: under a window manager that
        // never maps it (one that ended as the request came) the program
        // would hang before its first frame. The window is mapped here with
        // a bounded wait; SDL is told only once it shows (its own map then
        // waits for nothing), else SDL learns of the map from its event
        // whenever the window manager carries it out.
        if (ShellX11_MapAndWait(v.window, kMapWaitMs) == 0) return;
    }
    SDL_ShowWindow(v.window);
}
void SetTitle(const char* title) {
    if (g_View.window) SDL_SetWindowTitle(g_View.window, title);
}
void SetCursorVisible(bool visible) {
    if (g_View.videoStarted) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}
void SetSwapInterval(int32_t interval) {
    if (g_View.contextCreated) SDL_GL_SetSwapInterval(interval);
}
void SetResizable(bool on) {
    if (g_View.window) SDL_SetWindowResizable(g_View.window, on ? SDL_TRUE : SDL_FALSE);
}
// True when the window was asked for the size (not while full screen is held).
bool ApplyContentSize(int32_t w, int32_t h) {
    SDLView& v = g_View;
    v.requiresClear = true;
    v.measureWanted = true;
    if (v.window == nullptr || w <= 0 || h <= 0) return false;
    if (v.heldFullScreen) {
        v.heldSize = true, v.heldWidth = w, v.heldHeight = h;
        return false;
    }
    SDL_SetWindowSize(v.window, w, h);
    return true;
}
void SetContentSize(int32_t w, int32_t h) {
    if (g_View.window && g_View.inFrame) {
        g_View.deferredSize = true;
        g_View.deferredWidth = w;
        g_View.deferredHeight = h;
        return;
    }
    ApplyContentSize(w, h);
}
void SetSizeLimits(int32_t minW, int32_t minH, int32_t maxW, int32_t maxH) {
    if (!g_View.window) return;
    SDL_SetWindowMinimumSize(g_View.window, minW > 0 ? minW : 1, minH > 0 ? minH : 1);
    SDL_SetWindowMaximumSize(g_View.window, maxW > 0 ? maxW : 16384, maxH > 0 ? maxH : 16384);
}
// SDL's offscreen driver shows nothing: its one display is a fixed stand-in
// (1024 x 768), not a screen anyone sees, so no window is fitted to it.
bool HasVisibleScreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "offscreen") != 0;
}

bool UsableArea(WindowRect* area, WindowBorders* borders) {
    SDL_Rect r{};
    const int index = g_View.window ? SDL_GetWindowDisplayIndex(g_View.window) : 0;
    if (!g_View.videoStarted || !HasVisibleScreen() || SDL_GetDisplayUsableBounds(index < 0 ? 0 : index, &r) != 0)
        return false;
    *area = WindowRect{r.x, r.y, r.w, r.h};
    // The frame is known once a window manager has framed the window; 0 before.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (g_View.window == nullptr || SDL_GetWindowBordersSize(g_View.window, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    *borders = WindowBorders{top, left, bottom, right};
    return true;
}
// Whether the window is shown on an X server where no window manager would
// carry a full-screen switch out (none runs, or it does not name full
// screen among what it supports).
bool NoFullScreenManager() {
    int32_t w = 0, h = 0;
    return (SDL_GetWindowFlags(g_View.window) & SDL_WINDOW_SHOWN) != 0 && ShellX11_WindowSize(g_View.window, &w, &h) &&
           !ShellX11_WindowManagerFullScreen(g_View.window);
}

// Full screen held or let go where nothing carries it out: SDL is not asked
// (the window keeps its size and place either way); the way back carries out
// the size and place asked for meanwhile.
void HoldFullScreen(bool on) {
    SDLView& v = g_View;
    v.heldFullScreen = on;
    if (on) return;
    if (v.heldSize) ApplyContentSize(v.heldWidth, v.heldHeight);
    if (v.heldPlace) SDL_SetWindowPosition(v.window, v.heldX, v.heldY);
    v.heldSize = v.heldPlace = false;
}

// SDL puts the pointer back at its place relative to the window's corner
// once the switch is made, so that it leaps with the window; the player's
// hand has not moved, so it goes back to its place on the screen.
bool ApplyFullScreen(bool on) {
    bool asked = false;
    if (g_View.window && !SDLFullScreen() && NoFullScreenManager()) {
        HoldFullScreen(on);
        MeasureDrawable();
    } else if (g_View.window) {
        if (g_View.heldFullScreen) HoldFullScreen(false);
        int32_t px = 0, py = 0;
        const bool known = ShellX11_Pointer(g_View.window, &px, &py);
        if (IsFullScreen() != on) g_View.ownRequestPending = asked = true;
        SDL_SetWindowFullscreen(g_View.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        int32_t ax = 0, ay = 0;
        if (known && ShellX11_Pointer(g_View.window, &ax, &ay) && (ax != px || ay != py))
            ShellX11_WarpPointer(g_View.window, px, py);
        MeasureDrawable();
    }
    g_View.requiresClear = true;
    g_View.measureWanted = true;   // a window manager may carry the request out later
    return asked;
}
void SetFullScreen(bool on) {
    // The window manager's own switch is already carried out: SDL follows now.
    if (g_View.window && g_View.inFrame && !g_View.followingWm) {
        g_View.deferredFullScreen = on ? 1 : 0;
        return;
    }
    ApplyFullScreen(on);
}
bool IsFullScreen() {
    if (g_View.deferredFullScreen >= 0) return g_View.deferredFullScreen == 1;
    return ShownFullScreen();
}

// The place a full-screen switch gives the window: the screen's, or back to
// the window's own size (SDL keeps it through full screen; its corner is the
// window manager's to choose). False when unknown.
bool FullScreenPlace(bool on, Place* to) {
    if (on) {
        SDL_Rect r{};
        const int index = SDL_GetWindowDisplayIndex(g_View.window);
        if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &r) != 0) return false;
        *to = Place{r.x, r.y, r.w, r.h, true};
        return true;
    }
    int ww = 0, wh = 0;
    SDL_GetWindowSize(g_View.window, &ww, &wh);
    *to = Place{0, 0, ww, wh, false};
    return ww > 0 && wh > 0;
}

// Waits until the window has taken the whole of the screen's place for full
// screen: a window manager may answer in steps (a configure to another size
// first, the size before the corner), late on a busy machine. It also ends
// once the window manager's state names full screen and the window has
// stood still for two seconds since (a place other than the one expected).
// It gives up when plainly nothing more will come (the window manager that
// held the screen's manager selection has ended or been replaced), when a
// quit signal comes, or after `waitMs`. True once the window has the place.
bool WaitForFullScreenPlace(const Place& to, uint32_t waitMs) {
    SDLView& v = g_View;
    const uint32_t start = SDL_GetTicks();
    const uint32_t manager = ShellX11_WindowManager(v.window);
    Place was{-1, -1, -1, -1, true};
    uint32_t still = start;
    for (uint32_t looked = start;; SDL_Delay(3)) {
        Place now{0, 0, 0, 0, true};
        if (!ShellX11_WindowPlace(v.window, &now.x, &now.y, &now.w, &now.h)) return false;
        if (now.w == to.w && now.h == to.h && now.x == to.x && now.y == to.y) return true;
        const uint32_t t = SDL_GetTicks();
        if (now.x != was.x || now.y != was.y || now.w != was.w || now.h != was.h) was = now, still = t;
        if (t - start >= waitMs || Shell_QuitSignalPending()) return false;
        if (t - looked >= 100) {
            looked = t;
            if (manager != 0 && ShellX11_WindowManager(v.window) != manager) return false;
            bool on = false;
            if (t - still >= 2000 && ShellX11_FullScreenState(v.window, &on) && on) return true;
        }
    }
}

// The requests of the frame just shown. A window manager carries them out
// some time later; the next frame waits for that (`waitMs` at most, a
// request refused), so that it is drawn for the new size and no frame drawn
// for the old one is shown in the resized window. (The software GL learns a
// window's new size only at the first drawing after a swap.) A request that
// leaves the window's size as it is (full screen on a window that has the
// screen's size, the state it is in) waits for nothing.
void ApplyDeferred(uint32_t waitMs, const Place* target) {
    SDLView& v = g_View;
    if (v.deferredFullScreen < 0 && !v.deferredSize) return;
    int32_t fromW = 0, fromH = 0, w = 0, h = 0;
    const bool known = ShellX11_WindowSize(v.window, &fromW, &fromH);
    bool wait = false;
    if (v.deferredFullScreen >= 0) {
        const bool on = v.deferredFullScreen == 1;
        v.deferredFullScreen = -1;
        wait = ApplyFullScreen(on) && known && ShellX11_WindowManagerFullScreen(v.window);
        Place to;
        if (wait && FullScreenPlace(on, &to) && to.w == fromW && to.h == fromH) wait = false;
    }
    if (v.deferredSize) {
        v.deferredSize = false;
        const bool asked = ApplyContentSize(v.deferredWidth, v.deferredHeight);
        wait = wait || (asked && known && (v.deferredWidth != fromW || v.deferredHeight != fromH));
    }
    if (wait) ++v.resizeWaits;
    if (wait && target != nullptr && target->cornerKnown) {
        WaitForFullScreenPlace(*target, waitMs);
        return;
    }
    const uint32_t until = SDL_GetTicks() + waitMs;
    while (wait && ShellX11_WindowSize(v.window, &w, &h) && w == fromW && h == fromH &&
           !SDL_TICKS_PASSED(SDL_GetTicks(), until))
        SDL_Delay(2);
}
void Centre() {
    if (!g_View.window || IsFullScreen()) return;
    WindowRect area;
    WindowBorders borders;
    if (!UsableArea(&area, &borders)) {
        SDL_SetWindowPosition(g_View.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        return;
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(g_View.window, &w, &h);
    const WindowRect at = Shell_CentreWindow(w, h, area, borders);
    SDL_SetWindowPosition(g_View.window, at.x, at.y);
}
void SetPosition(int32_t x, int32_t y) {
    SDLView& v = g_View;
    if (v.window && v.heldFullScreen) v.heldPlace = true, v.heldX = x, v.heldY = y;
    else if (v.window) SDL_SetWindowPosition(v.window, x, y);
}
bool Position(int32_t* x, int32_t* y) {
    if (!g_View.window) return false;
    int px = 0, py = 0;
    SDL_GetWindowPosition(g_View.window, &px, &py);
    *x = px;
    *y = py;
    return true;
}
bool ReadContentSize(int32_t* w, int32_t* h) {
    if (!g_View.window) return false;
    int cw = 0, ch = 0, dw = 0, dh = 0;
    WindowSizes(&cw, &ch, &dw, &dh);
    *w = cw;
    *h = ch;
    return true;
}
void WarpMouse(int32_t x, int32_t y) {
    if (g_View.window) SDL_WarpMouseInWindow(g_View.window, x, y);
}
int32_t ScreenCount() { return g_View.videoStarted ? SDL_GetNumVideoDisplays() : 0; }
bool ScreenBounds(int32_t screen, int32_t* x, int32_t* y, int32_t* w, int32_t* h) {
    SDL_Rect r{};
    if (!g_View.videoStarted || SDL_GetDisplayBounds(screen, &r) != 0) return false;
    *x = r.x, *y = r.y, *w = r.w, *h = r.h;
    return true;
}
void* WindowHandle() { return g_View.window; }
void* GLContext() { return g_View.context; }

}  // namespace sdl_view_detail

void* ShellSDL_Window() { return sdl_view_detail::g_View.window; }
void ShellSDL_WindowChanged() {
    sdl_view_detail::g_View.measureWanted = true;
    sdl_view_detail::g_View.wmCheckWanted = true;
}
bool ShellSDL_MeasuredSizes(int32_t* windowW, int32_t* windowH, int32_t* drawableW, int32_t* drawableH) {
    const sdl_view_detail::SDLView& v = sdl_view_detail::g_View;
    if (v.window == nullptr || v.windowWidth <= 0 || v.windowHeight <= 0) return false;
    *windowW = v.windowWidth, *windowH = v.windowHeight;
    *drawableW = v.backWidth, *drawableH = v.backHeight;
    return true;
}
void* ShellSDL_Context() { return sdl_view_detail::g_View.context; }
void ShellSDL_WindowNeedsRedraw() { sdl_view_detail::g_View.redrawWanted = true; }
int32_t ShellSDL_ResizeWaits() { return sdl_view_detail::g_View.resizeWaits; }
int32_t ShellSDL_GameFramesShown() { return sdl_view_detail::g_View.gameFramesShown; }

void ShellSDL_Install() {
    using namespace sdl_view_detail;
    ShellView& s = g_ShellView;
    s.createWindow = CreateWindow;
    s.destroyWindow = DestroyWindow;
    s.pumpEvents = ShellSDL_PumpEvents;
    s.queueKey = ShellSDL_QueueKey;
    s.queueMouse = ShellSDL_QueueMouse;
    s.isMinimised = IsMinimised;
    s.contextCreated = ContextCreated;
    s.beginRender = BeginRender;
    s.endRender = EndRender;
    s.clearBlack = ClearBlack;
    s.show = Show;
    s.redrawWanted = RedrawWanted;
    s.refreshRate = RefreshRate;
    s.setTitle = SetTitle;
    s.setCursorVisible = SetCursorVisible;
    s.setSwapInterval = SetSwapInterval;
    s.setResizable = SetResizable;
    s.setContentSize = SetContentSize;
    s.setSizeLimits = SetSizeLimits;
    s.usableArea = UsableArea;
    s.setFullScreen = SetFullScreen;
    s.isFullScreen = IsFullScreen;
    s.centre = Centre;
    s.setPosition = SetPosition;
    s.position = Position;
    s.contentSize = ReadContentSize;
    s.warpMouse = WarpMouse;
    s.screenCount = ScreenCount;
    s.screenBounds = ScreenBounds;
    s.mousePosition = ShellSDL_ReadMousePosition;
    s.windowHandle = WindowHandle;
    s.glContext = GLContext;
}
