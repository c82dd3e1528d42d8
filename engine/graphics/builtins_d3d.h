// Registration of the 3-D, matrix, GPU-state and light built-ins. Which
// families exist depends on layer-era data: the legacy d3d_ names outside it,
// the gpu_, matrix_stack_ and draw_light_ names in it.
#pragma once

// Registers every family for the current data (g_GeneralInfo.newFormat).
void Init3DFunctions();
void Init3DFunctionsFor(bool layerEra);

// The families, for the registrar and for tests.
void InitMatrixFunctions();
void InitMatrixStackFunctions();
void InitLegacyTransformFunctions();
void InitGpuStateFunctions();
void InitLegacy3DFunctions();
void InitLightFunctions(bool layerEra);
