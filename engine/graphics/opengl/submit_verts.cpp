// Drawing vertices: attribute pointers for the format, then glDrawArrays.
#include "graphics/graphics_backend.h"
#include "graphics/builtin_shaders.h"
#include "graphics/opengl/gl_functions.h"
#include "graphics/shader_program.h"
#include "graphics/textures.h"
#include "graphics/shader_table.h"
#include "graphics/vertex_batch.h"
#include "graphics/vertex_format.h"

namespace submit_verts_detail {

GLenum Mode(int32_t kind) {
    switch (kind) {
        case PR_POINTLIST: return GL_POINTS;
        case PR_LINELIST: return GL_LINES;
        case PR_LINESTRIP: return GL_LINE_STRIP;
        case PR_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
        case PR_TRIANGLEFAN: return GL_TRIANGLE_FAN;
        default: return GL_TRIANGLES;
    }
}

void Pointer(int32_t location, GLint size, GLenum type, bool normalised, int32_t stride, const void* data,
             uint32_t offset) {
    if (location < 0) return;
    g_GL.glVertexAttribPointer(static_cast<GLuint>(location), size, type, normalised ? GL_TRUE : GL_FALSE, stride,
                               static_cast<const uint8_t*>(data) + offset);
}

int32_t LocationForUsage(const ShaderProgram* p, uint32_t usage) {
    switch (usage) {
        case VU_POSITION: return p->positionLocation;
        case VU_COLOUR: return p->colourLocation;
        case VU_NORMAL: return p->normalLocation;
        case VU_TEXCOORD: return p->texcoordLocation;
        default: return -1;
    }
}

void CustomPointers(const ShaderProgram* p, const VertexFormat* f, const void* data) {
    const int32_t stride = static_cast<int32_t>(f->stride);
    auto element = [&](int32_t location, int32_t i) {
        const VertexElementGL& g = f->glInfo[i];
        Pointer(location, static_cast<GLint>(g.components), g.glType, g.normalised != 0, stride, data,
                f->elements[i].offset);
    };
    if (Shader_Active() == nullptr || p->attributeCount == 0) {
        for (int32_t i = 0; i < f->elementCount; ++i) element(LocationForUsage(p, f->elements[i].usage), i);
        return;
    }
    if (p->attributeUsages != nullptr) {
        for (int32_t a = 0; a < p->attributeCount; ++a)
            for (int32_t i = 0; i < f->elementCount; ++i)
                if (static_cast<int32_t>(f->elements[i].usage) == p->attributeUsages[a] &&
                    static_cast<int32_t>(f->glInfo[i].usageIndex) == p->attributeUsageIndices[a]) {
                    element(p->attributeLocations[a], i);
                    break;
                }
        return;
    }
    int32_t n = f->elementCount < p->attributeCount ? f->elementCount : p->attributeCount;
    for (int32_t i = 0; i < n; ++i) element(p->attributeLocations[i], i);
}

}  // namespace submit_verts_detail

void SubmitVerts(int32_t kind, int32_t count, const void* data, uint32_t format, bool opaqueWhite) {
    using namespace submit_verts_detail;
    GLenum mode = Mode(kind);
    if (kind == PR_POINTLIST || kind == PR_TRIANGLELIST || kind == PR_TRIANGLESTRIP || kind == PR_TRIANGLEFAN)
        g_BatchStatistics.vertices += count;
    const ShaderProgram* p = BindShaderForFormat(format, opaqueWhite);
    if (p == nullptr) return;
    if (format == 24) {
        Pointer(p->positionLocation, 3, GL_FLOAT, false, 24, data, 0);
        Pointer(p->colourLocation, 4, GL_UNSIGNED_BYTE, true, 24, data, 12);
        Pointer(p->texcoordLocation, 2, GL_FLOAT, false, 24, data, 16);
    } else if (format == 16) {
        Pointer(p->positionLocation, 3, GL_FLOAT, false, 16, data, 0);
        Pointer(p->colourLocation, 4, GL_UNSIGNED_BYTE, true, 16, data, 12);
    } else if ((format & VERTEX_FORMAT_CUSTOM_BIT) == 0) {
        Pointer(p->positionLocation, 3, GL_FLOAT, false, 36, data, 0);
        Pointer(p->normalLocation, 3, GL_FLOAT, false, 36, data, 12);
        Pointer(p->colourLocation, 4, GL_UNSIGNED_BYTE, true, 36, data, 24);
        Pointer(p->texcoordLocation, 2, GL_FLOAT, false, 36, data, 28);
    } else if (const VertexFormat* f = VertexFormat_Find(format)) {
        CustomPointers(p, f, data);
    }
    GR_MakePendingClearForDraw();
    Textures_NoteDrawWrite();
    g_GL.glDrawArrays(mode, 0, count);
    Shader_DisableAttributes();
}
