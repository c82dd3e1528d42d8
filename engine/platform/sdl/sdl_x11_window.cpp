// The X server's own answers about the SDL window. Xlib is already loaded
// with SDL's X11 driver: its few entry points are looked up there, so the
// program neither links Xlib nor needs it under another driver.
#include "platform/sdl/sdl_x11_window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <dlfcn.h>

#include <algorithm>
#include <string>
#include <vector>

#if defined(SDL_VIDEO_DRIVER_X11)

namespace sdl_x11_detail {

struct Xlib {
    bool looked = false;
    Status (*getWindowAttributes)(Display*, Window, XWindowAttributes*) = nullptr;
    Bool (*queryPointer)(Display*, Window, Window*, Window*, int*, int*, int*, int*, unsigned int*) = nullptr;
    int (*warpPointer)(Display*, Window, Window, int, int, unsigned int, unsigned int, int, int) = nullptr;
    int (*flush)(Display*) = nullptr;
    Atom (*internAtom)(Display*, const char*, Bool) = nullptr;
    int (*getWindowProperty)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                             unsigned long*, unsigned char**) = nullptr;
    int (*free)(void*) = nullptr;
    // The window's background picture (optional: the rest works without).
    Pixmap (*createPixmap)(Display*, Drawable, unsigned int, unsigned int, unsigned int) = nullptr;
    int (*freePixmap)(Display*, Pixmap) = nullptr;
    GC (*createGC)(Display*, Drawable, unsigned long, XGCValues*) = nullptr;
    int (*freeGC)(Display*, GC) = nullptr;
    Status (*initImage)(XImage*) = nullptr;
    int (*putImage)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned int, unsigned int) = nullptr;
    int (*setWindowBackgroundPixmap)(Display*, Window, Pixmap) = nullptr;
    int (*clearWindow)(Display*, Window) = nullptr;
    int (*mapRaised)(Display*, Window) = nullptr;  // the map of our own (optional)
    // The window's place on the screen and the window manager's selection (optional).
    Bool (*translateCoordinates)(Display*, Window, Window, int, int, int*, int*, Window*) = nullptr;
    Window (*getSelectionOwner)(Display*, Atom) = nullptr;
    int (*screenNumberOfScreen)(Screen*) = nullptr;
};
Xlib g_Xlib;

template <typename Fn>
void Find(void* lib, const char* name, Fn*& fn) {
    fn = reinterpret_cast<Fn*>(dlsym(lib, name));
}

const Xlib* Lib() {
    Xlib& x = g_Xlib;
    if (!x.looked) {
        x.looked = true;
        if (void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD)) {
            Find(lib, "XGetWindowAttributes", x.getWindowAttributes);
            Find(lib, "XQueryPointer", x.queryPointer);
            Find(lib, "XWarpPointer", x.warpPointer);
            Find(lib, "XFlush", x.flush);
            Find(lib, "XInternAtom", x.internAtom);
            Find(lib, "XGetWindowProperty", x.getWindowProperty);
            Find(lib, "XFree", x.free);
            Find(lib, "XCreatePixmap", x.createPixmap);
            Find(lib, "XFreePixmap", x.freePixmap);
            Find(lib, "XCreateGC", x.createGC);
            Find(lib, "XFreeGC", x.freeGC);
            Find(lib, "XInitImage", x.initImage);
            Find(lib, "XPutImage", x.putImage);
            Find(lib, "XSetWindowBackgroundPixmap", x.setWindowBackgroundPixmap);
            Find(lib, "XClearWindow", x.clearWindow);
            Find(lib, "XMapRaised", x.mapRaised);
            Find(lib, "XTranslateCoordinates", x.translateCoordinates);
            Find(lib, "XGetSelectionOwner", x.getSelectionOwner);
            Find(lib, "XScreenNumberOfScreen", x.screenNumberOfScreen);
        }
    }
    const bool all = x.getWindowAttributes && x.queryPointer && x.warpPointer && x.flush && x.internAtom &&
                     x.getWindowProperty && x.free;
    return all ? &x : nullptr;
}

// Xlib with the server connection and window id of an SDL window made by
// the X11 driver, and the root window of its screen once the server has
// named it (0 before).
struct Target {
    const Xlib* x = nullptr;
    Display* display = nullptr;
    Window window = 0;
    Window root = 0;
    Atom wmState = 0, wmFullScreen = 0;   // _NET_WM_STATE and its full-screen word, once asked
};

// The last window asked about: SDL's window-manager info is looked up once
// per window. Forgotten when the window goes (SDL may hand out its id and
// its address again once video restarts).
struct Known {
    SDL_Window* window = nullptr;
    Uint32 id = 0;
    Target target;
};
Known g_Known;

bool Open(void* sdlWindow, Target* t) {
    if (sdlWindow == nullptr || Lib() == nullptr) return false;
    auto* w = static_cast<SDL_Window*>(sdlWindow);
    const Uint32 id = SDL_GetWindowID(w);
    if (id == 0) return false;
    if (g_Known.window != w || g_Known.id != id) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return false;
        g_Known = Known{w, id, Target{Lib(), info.info.x11.display, info.info.x11.window, 0}};
    }
    *t = g_Known.target;
    return t->display != nullptr && t->window != 0;
}

void NoteRoot(const Target& t, Window root) {
    if (g_Known.target.window == t.window) g_Known.target.root = root;
}

// The atoms of the window manager's state words, interned once per window.
bool StateAtoms(Target* t) {
    if (t->wmState == 0 || t->wmFullScreen == 0) {
        t->wmState = t->x->internAtom(t->display, "_NET_WM_STATE", False);
        t->wmFullScreen = t->x->internAtom(t->display, "_NET_WM_STATE_FULLSCREEN", False);
        if (g_Known.target.window == t->window) {
            g_Known.target.wmState = t->wmState;
            g_Known.target.wmFullScreen = t->wmFullScreen;
        }
    }
    return t->wmState != 0 && t->wmFullScreen != 0;
}

// Whether a window's property of atoms (XA_ATOM, at most `words` of them)
// names `wanted`; false when the server could not be asked.
bool NamesAtom(const Target& t, Window window, Atom property, long words, Atom wanted, bool* found) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool read = t.x->getWindowProperty(t.display, window, property, 0, words, False, 4, &type, &format, &count,
                                             &after, &data) == Success;
    *found = false;
    if (read && data != nullptr && format == 32) {
        // Xlib hands 32-bit items back as longs.
        const auto* atoms = reinterpret_cast<const long*>(data);
        for (unsigned long i = 0; i < count && !*found; ++i) *found = static_cast<Atom>(atoms[i]) == wanted;
    }
    if (data != nullptr) t.x->free(data);
    return read;
}

}  // namespace sdl_x11_detail

bool ShellX11_WindowSize(void* sdlWindow, int32_t* width, int32_t* height) {
    sdl_x11_detail::Target t;
    XWindowAttributes a{};
    if (!sdl_x11_detail::Open(sdlWindow, &t) || t.x->getWindowAttributes(t.display, t.window, &a) == 0 ||
        a.width <= 0 || a.height <= 0)
        return false;
    sdl_x11_detail::NoteRoot(t, a.root);
    *width = a.width;
    *height = a.height;
    return true;
}

bool ShellX11_WindowPlace(void* sdlWindow, int32_t* x, int32_t* y, int32_t* width, int32_t* height) {
    sdl_x11_detail::Target t;
    XWindowAttributes a{};
    Window child = 0;
    int rx = 0, ry = 0;
    if (!sdl_x11_detail::Open(sdlWindow, &t) || t.x->translateCoordinates == nullptr ||
        t.x->getWindowAttributes(t.display, t.window, &a) == 0 || a.width <= 0 || a.height <= 0 ||
        !t.x->translateCoordinates(t.display, t.window, a.root, 0, 0, &rx, &ry, &child))
        return false;
    sdl_x11_detail::NoteRoot(t, a.root);
    *x = rx, *y = ry;
    *width = a.width, *height = a.height;
    return true;
}

// A window manager holds its screen's manager selection (WM_S0 for screen 0)
// for as long as it runs; the selection has no owner once it has ended, and
// another owner once another has taken its place.
uint32_t ShellX11_WindowManager(void* sdlWindow) {
    sdl_x11_detail::Target t;
    XWindowAttributes a{};
    if (!sdl_x11_detail::Open(sdlWindow, &t) || t.x->getSelectionOwner == nullptr ||
        t.x->screenNumberOfScreen == nullptr || t.x->getWindowAttributes(t.display, t.window, &a) == 0 ||
        a.screen == nullptr)
        return 0;
    const std::string name = "WM_S" + std::to_string(t.x->screenNumberOfScreen(a.screen));
    const Atom selection = t.x->internAtom(t.display, name.c_str(), False);
    return selection != 0 ? static_cast<uint32_t>(t.x->getSelectionOwner(t.display, selection)) : 0;
}

bool ShellX11_Pointer(void* sdlWindow, int32_t* x, int32_t* y) {
    sdl_x11_detail::Target t;
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned int mask = 0;
    // XQueryPointer is false when the pointer is on another screen: its place is unknown.
    if (!sdl_x11_detail::Open(sdlWindow, &t) ||
        !t.x->queryPointer(t.display, t.window, &root, &child, &rootX, &rootY, &winX, &winY, &mask))
        return false;
    sdl_x11_detail::NoteRoot(t, root);
    *x = rootX;
    *y = rootY;
    return true;
}

// The root comes from an earlier answer about the window (its size, the
// pointer's place); the server is asked for it only when none came yet.
bool ShellX11_WarpPointer(void* sdlWindow, int32_t x, int32_t y) {
    sdl_x11_detail::Target t;
    if (!sdl_x11_detail::Open(sdlWindow, &t)) return false;
    if (t.root == 0) {
        int32_t px = 0, py = 0;
        ShellX11_Pointer(sdlWindow, &px, &py);
        sdl_x11_detail::Open(sdlWindow, &t);
        if (t.root == 0) return false;
    }
    t.x->warpPointer(t.display, 0, t.root, 0, 0, 0, 0, x, y);
    t.x->flush(t.display);
    return true;
}

bool ShellX11_FullScreenState(void* sdlWindow, bool* on) {
    sdl_x11_detail::Target t;
    // A window manager keeps a few words here.
    return sdl_x11_detail::Open(sdlWindow, &t) && sdl_x11_detail::StateAtoms(&t) &&
           sdl_x11_detail::NamesAtom(t, t.window, t.wmState, 64, t.wmFullScreen, on);
}

bool ShellX11_WindowManagerFullScreen(void* sdlWindow) {
    sdl_x11_detail::Target t;
    int32_t w = 0, h = 0;
    bool found = false;
    // The window's size names its root.
    if (!ShellX11_WindowSize(sdlWindow, &w, &h) || !sdl_x11_detail::Open(sdlWindow, &t) || t.root == 0 ||
        !sdl_x11_detail::StateAtoms(&t))
        return false;
    const Atom supported = t.x->internAtom(t.display, "_NET_SUPPORTED", False);
    return supported != 0 && sdl_x11_detail::NamesAtom(t, t.root, supported, 1024, t.wmFullScreen, &found) && found;
}

// The picture goes to a pixmap of the window's depth in the window's own
// pixel layout (its visual's channel masks, 32 bits a pixel), which becomes
// the window's background: the server paints it whenever it shows a part of
// the window nobody has drawn, the map first of all.
bool ShellX11_SetBackgroundPicture(void* sdlWindow, const uint8_t* rgba, int32_t width, int32_t height,
                                   bool paintNow) {
    sdl_x11_detail::Target t;
    XWindowAttributes a{};
    if (rgba == nullptr || width <= 0 || height <= 0 || !sdl_x11_detail::Open(sdlWindow, &t)) return false;
    const sdl_x11_detail::Xlib& x = *t.x;
    if (!x.createPixmap || !x.freePixmap || !x.createGC || !x.freeGC || !x.initImage || !x.putImage ||
        !x.setWindowBackgroundPixmap || !x.clearWindow || x.getWindowAttributes(t.display, t.window, &a) == 0 || a.visual == nullptr ||
        (a.depth != 24 && a.depth != 32))
        return false;
    const unsigned long masks[3] = {a.visual->red_mask, a.visual->green_mask, a.visual->blue_mask};
    const uint32_t rest = a.depth == 32 ? ~static_cast<uint32_t>(masks[0] | masks[1] | masks[2]) : 0;
    // Each channel's place in the pixel: its shift and its largest value.
    uint32_t shift[3] = {0, 0, 0}, top[3] = {0, 0, 0};
    for (int c = 0; c < 3; ++c) {
        if (masks[c] == 0) continue;
        while (((masks[c] >> shift[c]) & 1u) == 0) ++shift[c];
        top[c] = static_cast<uint32_t>(masks[c] >> shift[c]);
    }
    const bool bytes = top[0] == 255 && top[1] == 255 && top[2] == 255;
    const Pixmap pixmap = x.createPixmap(t.display, t.window, static_cast<unsigned>(width),
                                         static_cast<unsigned>(height), static_cast<unsigned>(a.depth));
    if (pixmap == 0) return false;
    GC gc = x.createGC(t.display, pixmap, 0, nullptr);
    // Converted and sent a band of rows at a time: one small buffer, used
    // again for every band.
    constexpr int32_t kBandRows = 32;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * std::min(height, kBandRows));
    bool sent = true;
    for (int32_t y0 = 0; y0 < height && sent; y0 += kBandRows) {
        const int32_t rows = std::min(kBandRows, height - y0);
        const uint8_t* p = rgba + static_cast<size_t>(y0) * width * 4;
        const size_t n = static_cast<size_t>(width) * rows;
        if (bytes) {
            for (size_t i = 0; i < n; ++i, p += 4)
                pixels[i] = (uint32_t{p[0]} << shift[0]) | (uint32_t{p[1]} << shift[1]) | (uint32_t{p[2]} << shift[2]) |
                            rest;
        } else {
            for (size_t i = 0; i < n; ++i, p += 4)
                pixels[i] = ((p[0] * top[0] / 255u) << shift[0]) | ((p[1] * top[1] / 255u) << shift[1]) |
                            ((p[2] * top[2] / 255u) << shift[2]) | rest;
        }
        XImage image{};
        image.width = width;
        image.height = rows;
        image.format = ZPixmap;
        image.data = reinterpret_cast<char*>(pixels.data());
        const uint16_t one = 1;
        image.byte_order = *reinterpret_cast<const uint8_t*>(&one) == 1 ? LSBFirst : MSBFirst;
        image.bitmap_unit = 32;
        image.bitmap_bit_order = image.byte_order;
        image.bitmap_pad = 32;
        image.depth = a.depth;
        image.bytes_per_line = width * 4;
        image.bits_per_pixel = 32;
        image.red_mask = masks[0];
        image.green_mask = masks[1];
        image.blue_mask = masks[2];
        sent = x.initImage(&image) != 0;
        if (sent)
            x.putImage(t.display, pixmap, gc, &image, 0, 0, 0, y0, static_cast<unsigned>(width),
                       static_cast<unsigned>(rows));
    }
    x.freeGC(t.display, gc);
    if (!sent) {
        x.freePixmap(t.display, pixmap);
        return false;
    }
    // The window holds the pixmap from here: ours goes. A shown window is
    // painted with it at once when asked.
    x.setWindowBackgroundPixmap(t.display, t.window, pixmap);
    x.freePixmap(t.display, pixmap);
    if (paintNow && a.map_state == IsViewable) x.clearWindow(t.display, t.window);
    x.flush(t.display);
    return true;
}

void ShellX11_ClearBackgroundPicture(void* sdlWindow) {
    sdl_x11_detail::Target t;
    if (!sdl_x11_detail::Open(sdlWindow, &t) || t.x->setWindowBackgroundPixmap == nullptr) return;
    t.x->setWindowBackgroundPixmap(t.display, t.window, None);
    t.x->flush(t.display);
}

// The request goes again every half second of the wait: a window manager
// that ended as the first came took it with it, and once none redirects the
// requests the server maps the window itself.
int32_t ShellX11_MapAndWait(void* sdlWindow, uint32_t waitMs) {
    sdl_x11_detail::Target t;
    if (!sdl_x11_detail::Open(sdlWindow, &t) || t.x->mapRaised == nullptr) return -1;
    const Uint32 start = SDL_GetTicks();
    for (Uint32 asked = start - 500;;) {
        const Uint32 now = SDL_GetTicks();
        if (now - asked >= 500) {
            t.x->mapRaised(t.display, t.window);
            t.x->flush(t.display);
            asked = now;
        }
        XWindowAttributes a{};
        if (t.x->getWindowAttributes(t.display, t.window, &a) != 0 && a.map_state == IsViewable) return 1;
        if (now - start >= waitMs) return 0;
        SDL_Delay(2);
    }
}

void ShellX11_ForgetWindow() { sdl_x11_detail::g_Known = sdl_x11_detail::Known{}; }

#else

int32_t ShellX11_MapAndWait(void*, uint32_t) { return -1; }

bool ShellX11_SetBackgroundPicture(void*, const uint8_t*, int32_t, int32_t, bool) { return false; }
void ShellX11_ClearBackgroundPicture(void*) {}

bool ShellX11_WindowManagerFullScreen(void*) { return false; }

bool ShellX11_FullScreenState(void*, bool*) { return false; }

void ShellX11_ForgetWindow() {}
bool ShellX11_WindowSize(void*, int32_t*, int32_t*) { return false; }
bool ShellX11_WindowPlace(void*, int32_t*, int32_t*, int32_t*, int32_t*) { return false; }
uint32_t ShellX11_WindowManager(void*) { return 0; }
bool ShellX11_Pointer(void*, int32_t*, int32_t*) { return false; }
bool ShellX11_WarpPointer(void*, int32_t, int32_t) { return false; }

#endif
