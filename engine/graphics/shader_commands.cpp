/*
 * Puts shader selection and uniform uploads behind one check that shaders are usable. Selection
 * records a wanted shader and activates it while a change is pending. Uploads share a helper that
 * draws the batch, activates any pending shader and only then lets the values through, so they
 * reach the shader last asked for.
 */
#include "graphics/shader_commands.h"

#include "graphics/renderer_state.h"
#include "graphics/shader_program.h"
#include "graphics/shader_table.h"
#include "graphics/vertex_batch.h"

namespace shader_commands_detail {

bool Usable() { return g_RendererState.shaderFlag == 1; }

// Uploads go to the active shader: flush what was drawn before, then make a
// pending change current.
bool PrepareUpload() {
    if (!Usable()) return false;
    FlushVerts();
    if (Shader_Pending()) Shader_Activate();
    return true;
}

}  // namespace shader_commands_detail

bool ShaderCmd_Set(int32_t index) {
    using namespace shader_commands_detail;
    // Tested before usability, so a bad index is refused even where shaders cannot run, while a
    // good one is accepted without effect.
    if (index != -1 && !Shader_Exists(index)) return false;
    if (!Usable()) return true;
    CShader* wanted = index == -1 ? nullptr : Shader_GetCShader(index);
    bool changed = wanted != Shader_Wanted();
    if (changed) Shader_SetWanted(wanted);
    // Asked even when the wanted shader is the same, since an earlier change may still be waiting.
    if (Shader_Pending()) Shader_Activate();
    return true;
}

void ShaderCmd_Reset() {
    using namespace shader_commands_detail;
    if (!Usable()) return;
    FlushVerts();
    Shader_SetWanted(nullptr);
    if (Shader_Pending()) Shader_Activate();
}

int32_t ShaderCmd_Current() {
    // Reports the shader asked for, which may not be active yet; -1 matches what ShaderCmd_Set
    // takes for none.
    const CShader* s = Shader_Wanted();
    return s != nullptr ? s->index : -1;
}

void ShaderCmd_SetUniformI(int32_t uniform, int32_t n, const double* values) {
    if (shader_commands_detail::PrepareUpload()) Shader_SetUniformI(uniform, n, values);
}

void ShaderCmd_SetUniformF(int32_t uniform, int32_t n, const double* values) {
    if (shader_commands_detail::PrepareUpload()) Shader_SetUniformF(uniform, n, values);
}

void ShaderCmd_SetUniformIArray(int32_t uniform, int32_t count, const int32_t* values) {
    if (shader_commands_detail::PrepareUpload()) Shader_SetUniformIArray(uniform, count, values);
}

void ShaderCmd_SetUniformFArray(int32_t uniform, int32_t count, const float* values) {
    if (shader_commands_detail::PrepareUpload()) Shader_SetUniformFArray(uniform, count, values);
}

void ShaderCmd_SetUniformMatrices(int32_t uniform, int32_t count, const float* values) {
    if (shader_commands_detail::PrepareUpload()) Shader_SetUniformMatrix(uniform, count, values);
}
