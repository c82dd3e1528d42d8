// Drawing vertices: attribute pointers for the format, then glDrawArrays (or,
// for a long run of quads, each corner once and an index list).
#include <cstring>
#include <vector>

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

// Quads as the texture draws write them: two triangles (a b c) (c d a) of
// six vertices. Drawn as four vertices and an index list, the GL fetches and
// shades a third fewer vertices; the triangles are the same, vertex for
// vertex. Short draws are not worth the copy.
constexpr int32_t kQuadDrawMinVerts = 6 * 256;
constexpr GLuint kQuadPattern[6] = {0, 1, 2, 2, 3, 0};
std::vector<uint8_t> g_quadVerts;
std::vector<GLuint> g_quadIndices;

// The four corners of every quad into g_quadVerts; false when some group of
// six is not such a quad (the draw then goes as it is).
bool CompactQuads(const uint8_t* data, int32_t count, int32_t stride) {
    if (count % 6 != 0) return false;
    const size_t s = static_cast<size_t>(stride);
    const size_t quads = static_cast<size_t>(count) / 6;
    if (g_quadVerts.size() < quads * 4 * s) g_quadVerts.resize(quads * 4 * s);
    uint8_t* out = g_quadVerts.data();
    for (size_t q = 0; q < quads; ++q, data += 6 * s, out += 4 * s) {
        if (std::memcmp(data + 3 * s, data + 2 * s, s) != 0 || std::memcmp(data + 5 * s, data, s) != 0) return false;
        std::memcpy(out, data, 3 * s);
        std::memcpy(out + 3 * s, data + 4 * s, s);
    }
    return true;
}

const GLuint* QuadIndices(size_t quads) {
    for (size_t q = g_quadIndices.size() / 6; q < quads; ++q)
        for (GLuint k : kQuadPattern) g_quadIndices.push_back(static_cast<GLuint>(4 * q) + k);
    return g_quadIndices.data();
}

}  // namespace submit_verts_detail

void SubmitVerts(int32_t kind, int32_t count, const void* data, uint32_t format, bool opaqueWhite) {
    using namespace submit_verts_detail;
    GLenum mode = Mode(kind);
    if (kind == PR_POINTLIST || kind == PR_TRIANGLELIST || kind == PR_TRIANGLESTRIP || kind == PR_TRIANGLEFAN)
        g_BatchStatistics.vertices += count;
    const ShaderProgram* p = BindShaderForFormat(format, opaqueWhite);
    if (p == nullptr) return;
    // Only the built-in programs: a game's shader may tell vertices apart.
    const bool quads = mode == GL_TRIANGLES && data != nullptr && count >= kQuadDrawMinVerts &&
                       Shader_Active() == nullptr &&
                       CompactQuads(static_cast<const uint8_t*>(data), count, VertexFormat_Stride(format));
    if (quads) data = g_quadVerts.data();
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
    if (quads) {
        const size_t n = static_cast<size_t>(count) / 6;
        g_GL.glDrawRangeElements(mode, 0, static_cast<GLuint>(4 * n - 1), count, GL_UNSIGNED_INT, QuadIndices(n));
    } else {
        g_GL.glDrawArrays(mode, 0, count);
    }
    Shader_DisableAttributes();
}
