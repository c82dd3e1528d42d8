// The typed operations behind the shader_* built-ins (and the direct entries
// the compiled game calls). Each does nothing unless shaders are usable.
#pragma once
#include <cstdint>

// Sets the wanted user shader (-1: none) and activates it when it changed;
// false for an index that names no shader.
bool ShaderCmd_Set(int32_t index);
void ShaderCmd_Reset();
int32_t ShaderCmd_Current();
// Uniform uploads: flush the batch and apply a pending shader first.
void ShaderCmd_SetUniformI(int32_t uniform, int32_t n, const double* values);
void ShaderCmd_SetUniformF(int32_t uniform, int32_t n, const double* values);
void ShaderCmd_SetUniformIArray(int32_t uniform, int32_t count, const int32_t* values);
void ShaderCmd_SetUniformFArray(int32_t uniform, int32_t count, const float* values);
// count mat4s (16 floats each).
void ShaderCmd_SetUniformMatrices(int32_t uniform, int32_t count, const float* values);

void InitShaderFunctions();
