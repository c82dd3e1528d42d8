// The view's part of a display reset and the render hook table.
#include "platform/view_render_hooks.h"

#include "base/console.h"
#include "platform/shell.h"
#include "platform/window_layer.h"
#include "platform/window_options.h"

ViewRenderHooks g_ViewRenderHooks;

namespace view_render_hooks_detail {
int32_t g_resets = 0;
}

int32_t Shell_ResetCount() { return view_render_hooks_detail::g_resets; }

bool Shell_ResetGLView(int32_t vsync) {
    ++view_render_hooks_detail::g_resets;
    Window_SyncFullscreen();
    g_pReleaseConsole->Output("Calling GraphicsResetM\n");
    Mac_SetWaitForVBlank(vsync);
    return true;
}
