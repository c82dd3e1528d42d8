// Fills the hooks that graphics declares for what lies above it: the camera
// manager's (graphics/camera_views.h) with the rooms, instances and scripts,
// and the debug overlay's (graphics/debug_overlay.h) with the pointer area
// and the audio debug views.
#pragma once

void Graphics_InstallHooks();
