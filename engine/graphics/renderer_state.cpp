/*
 * Holds the single shared copy of the renderer flags, starting from defaults.
 */
#include "graphics/renderer_state.h"

RendererState g_RendererState;
