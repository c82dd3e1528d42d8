// The camera lookups of the view events: the corners of a camera's view in room
// space. Until the subsystem is built, null/camera_views.cpp stands in.
#pragma once
#include <cstdint>

// The inverse of the camera's view-projection matrix (16 floats, memory
// order), the camera rebuilt first when it needs it; false when no camera has
// that id.
bool Camera_GetInverseViewProj(int32_t cameraId, float out[16]);
// The camera manager's hidden instance that runs camera scripts.
void CameraManager_CreateScriptInstance();
void CameraManager_FreeScriptInstance();

// Cameras of room views (new-format games): one made from a view's area,
// angle and follow settings (-1 when none is made), a copy, and the end.
int32_t Camera_CreateFromView(float x, float y, float width, float height, float angle, int32_t followObject,
                              int32_t hborder, int32_t vborder, int32_t hspeed, int32_t vspeed);
int32_t Camera_Clone(int32_t cameraId);
void Camera_Destroy(int32_t cameraId);
