// Setters and getters over the render-state cache: the back ends of the
// blend, colour-mask, alpha-test, 3-D, fog, interpolation and repeat built-ins.
#pragma once
#include <cstdint>

void GR_SetBlendMode(int32_t mode);
void GR_SetBlendModeExt(int32_t src, int32_t dest);
void GR_SetColourWriteEnable(int32_t r, int32_t g, int32_t b, int32_t a);
void GR_SetAlphaTest(int32_t on);
bool GR_GetAlphaTest();
void GR_SetAlphaTestRef(int32_t value);
int32_t GR_GetAlphaTestRef();
void GR_D3D_SetPerspective(bool on);
void GR_D3D_SetHidden(int32_t on);
void GR_D3D_SetZWriteEnable(int32_t on);
void GR_D3D_SetCulling(bool on);
void GR_D3D_SetShading(bool smooth);
void GR_D3D_SetLighting(int32_t on);
// Start and end arrive as signed 16-bit whole numbers; colour is 0x00BBGGRR.
void GR_D3D_SetFog(bool on, uint32_t colour, int16_t start, int16_t end);
void GR_SetTextureInterpolation(bool on);
void GR_SetTextureInterpolationExt(int32_t stage, bool on);
bool GR_GetTextureInterpolation();
void GR_SetTextureRepeat(bool on);
void GR_SetTextureRepeatExt(int32_t stage, bool on);
bool GR_GetTextureRepeat();
void GR_SetTextureBlending(bool on);
// Puts the cache back to what a fresh or reset display needs and forces it out.
void GR_ReapplyDefaultStates();
