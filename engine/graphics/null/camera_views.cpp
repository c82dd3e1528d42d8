// Stand-ins for the camera lookups: no camera exists yet.
#include "graphics/camera_views.h"

bool Camera_GetInverseViewProj(int32_t /*cameraId*/, float* /*out*/) { return false; }
void CameraManager_CreateScriptInstance() {}
void CameraManager_FreeScriptInstance() {}
