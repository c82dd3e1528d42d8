// Stand-ins for the camera lookups: no camera exists yet.
#include "graphics/camera_views.h"

bool Camera_GetInverseViewProj(int32_t /*cameraId*/, float* /*out*/) { return false; }
void CameraManager_CreateScriptInstance() {}
void CameraManager_FreeScriptInstance() {}

int32_t Camera_CreateFromView(float, float, float, float, float, int32_t, int32_t, int32_t, int32_t, int32_t) { return -1; }
int32_t Camera_Clone(int32_t /*cameraId*/) { return -1; }
void Camera_Destroy(int32_t /*cameraId*/) {}
