// The X server's own answers about the SDL window. Xlib is already loaded
// with SDL's X11 driver: its few entry points are looked up there, so the
// program neither links Xlib nor needs it under another driver.
#include "platform/sdl/sdl_x11_window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <dlfcn.h>

namespace sdl_x11_detail {

#if defined(SDL_VIDEO_DRIVER_X11)
struct Xlib {
    bool looked = false;
    Status (*getWindowAttributes)(Display*, Window, XWindowAttributes*) = nullptr;
    Bool (*queryPointer)(Display*, Window, Window*, Window*, int*, int*, int*, int*, unsigned int*) = nullptr;
    int (*warpPointer)(Display*, Window, Window, int, int, unsigned int, unsigned int, int, int) = nullptr;
    int (*flush)(Display*) = nullptr;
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
        }
    }
    return x.getWindowAttributes != nullptr && x.queryPointer != nullptr && x.warpPointer != nullptr &&
                   x.flush != nullptr
               ? &x
               : nullptr;
}

// The server connection and window id of an SDL window made by the X11 driver.
bool Handles(void* sdlWindow, Display** display, Window* window) {
    if (sdlWindow == nullptr) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(sdlWindow), &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    *display = info.info.x11.display;
    *window = info.info.x11.window;
    return *display != nullptr && *window != 0;
}
#endif

}  // namespace sdl_x11_detail

bool ShellX11_WindowSize(void* sdlWindow, int32_t* width, int32_t* height) {
#if defined(SDL_VIDEO_DRIVER_X11)
    using namespace sdl_x11_detail;
    Display* display = nullptr;
    Window window = 0;
    const Xlib* x = Lib();
    if (x == nullptr || !Handles(sdlWindow, &display, &window)) return false;
    XWindowAttributes a{};
    if (x->getWindowAttributes(display, window, &a) == 0 || a.width <= 0 || a.height <= 0) return false;
    *width = a.width;
    *height = a.height;
    return true;
#else
    (void)sdlWindow, (void)width, (void)height;
    return false;
#endif
}

bool ShellX11_Pointer(void* sdlWindow, int32_t* px, int32_t* py) {
#if defined(SDL_VIDEO_DRIVER_X11)
    using namespace sdl_x11_detail;
    Display* display = nullptr;
    Window window = 0;
    const Xlib* x = Lib();
    if (x == nullptr || !Handles(sdlWindow, &display, &window)) return false;
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned int mask = 0;
    // False only when the pointer is on another screen: its place is unknown.
    if (!x->queryPointer(display, window, &root, &child, &rootX, &rootY, &winX, &winY, &mask)) return false;
    *px = rootX;
    *py = rootY;
    return true;
#else
    (void)sdlWindow, (void)px, (void)py;
    return false;
#endif
}

bool ShellX11_WarpPointer(void* sdlWindow, int32_t px, int32_t py) {
#if defined(SDL_VIDEO_DRIVER_X11)
    using namespace sdl_x11_detail;
    Display* display = nullptr;
    Window window = 0;
    const Xlib* x = Lib();
    if (x == nullptr || !Handles(sdlWindow, &display, &window)) return false;
    XWindowAttributes a{};
    if (x->getWindowAttributes(display, window, &a) == 0) return false;
    x->warpPointer(display, 0, a.root, 0, 0, 0, 0, px, py);
    x->flush(display);
    return true;
#else
    (void)sdlWindow, (void)px, (void)py;
    return false;
#endif
}
