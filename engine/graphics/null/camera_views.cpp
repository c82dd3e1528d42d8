// Weak stand-ins for the camera lookups: no camera exists yet.
#include "graphics/camera_views.h"

__attribute__((weak)) bool Camera_GetInverseViewProj(int32_t /*cameraId*/, float* /*out*/) { return false; }
__attribute__((weak)) void CameraManager_CreateScriptInstance() {}
__attribute__((weak)) void CameraManager_FreeScriptInstance() {}
