// Least stand-in for the camera lookups of the view events: the corners of a
// camera's view in room space. Weak, replaced by the camera manager.
#pragma once
#include <cstdint>

// The inverse of the camera's view-projection matrix (16 floats, memory
// order), the camera rebuilt first when it needs it; false when no camera has
// that id.
bool Camera_GetInverseViewProj(int32_t cameraId, float out[16]);
// The camera manager's hidden instance that runs camera scripts.
void CameraManager_CreateScriptInstance();
void CameraManager_FreeScriptInstance();
