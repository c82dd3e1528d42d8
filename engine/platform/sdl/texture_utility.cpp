// Texture loading and the full-screen blit over the shell's GL loader.
#include "platform/sdl/texture_utility.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/sdl/shell_gl.h"

// Turns PNG bytes into RGBA pixels, puts pixels into GL textures, and draws a texture over the
// whole view. File loading passes through the in-memory decoder and then the common upload, so a
// failed decode ends as a 0 x 0 texture. The proportional blit takes its rectangle from one of two
// geometry functions, depending on whether it draws with fixed-function calls or with the cached
// shader program, and a CPU version composes the same picture into memory. GL calls go through
// g_ShellGL, which must have been loaded, with its context current.
void (*g_PVRTCDecompressHook)(const void*, bool, int32_t, int32_t, uint8_t*) = nullptr;

namespace texture_utility_detail {

// Cached by BlitProgram; 0 means not linked yet.
GLuint g_BlitProgram = 0;

// The attribute names must match those BlitProgram binds to locations 0 and 1. Positions arrive
// already in clip space, so there is no matrix.
const char* const kVertexShader =
    "#version 120\n"
    "attribute vec2 i_vPosition;\n"
    "attribute vec2 i_vTexcoord;\n"
    "varying vec2 v_vTexcoord;\n"
    "void main() { gl_Position = vec4(i_vPosition, 0.0, 1.0); v_vTexcoord = i_vTexcoord; }\n";
const char* const kFragmentShader =
    "#version 120\n"
    "uniform sampler2D s_TexSampler;\n"
    "varying vec2 v_vTexcoord;\n"
    "void main() { gl_FragColor = texture2D(s_TexSampler, v_vTexcoord); }\n";

// Does not query the compile status: a shader that failed to compile makes the link fail, which
// BlitProgram checks.
GLuint Compile(GLenum kind, const char* source) {
    const ShellGL& gl = g_ShellGL;
    GLuint s = gl.glCreateShader(kind);
    gl.glShaderSource(s, 1, &source, nullptr);
    gl.glCompileShader(s);
    return s;
}

// Builds the blit program once; a failed link draws nothing and is tried
// again on the next call.
GLuint BlitProgram() {
    const ShellGL& gl = g_ShellGL;
    if (g_BlitProgram != 0) return g_BlitProgram;
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    GLuint p = gl.glCreateProgram();
    gl.glAttachShader(p, vs);
    gl.glAttachShader(p, fs);
    // Locations are fixed before the link because a binding takes effect only at the next link.
    // The blit relies on 0 for position and 1 for texture coordinates.
    gl.glBindAttribLocation(p, 0, "i_vPosition");
    gl.glBindAttribLocation(p, 1, "i_vTexcoord");
    gl.glLinkProgram(p);
    // Attached shaders are only marked here and go away with the program, so no handles need
    // keeping.
    gl.glDeleteShader(vs);
    gl.glDeleteShader(fs);
    GLint linked = 0;
    gl.glGetProgramiv(p, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[1024];
        gl.glGetProgramInfoLog(p, sizeof(log), nullptr, log);
        gl.glDeleteProgram(p);
        return 0;
    }
    g_BlitProgram = p;
    return p;
}

// Draws the texture into q, given in view pixels. Both matrix stacks are restored, but depth
// testing and 2-D texturing are left off, the matrix mode is left at modelview and the texture
// stays bound.
void FixedQuad(const _tTexture& t, float w, float h, const BlitRect& q) {
    const ShellGL& gl = g_ShellGL;
    gl.glDisable(GL_DEPTH_TEST);
    gl.glEnable(GL_TEXTURE_2D);
    gl.glBindTexture(GL_TEXTURE_2D, t.tid);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPushMatrix();
    gl.glLoadIdentity();
    // Bottom is h and top is 0, so y grows downwards and (0, 0) is the view's top-left corner, as
    // Texture_ProportionalQuad assumes.
    gl.glOrtho(0.0, w, h, 0.0, -1.0, 1.0);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    gl.glLoadIdentity();
    // White leaves the texels unchanged under GL's default modulate mode; a leftover colour would
    // tint the picture.
    gl.glColor4f(1, 1, 1, 1);
    gl.glBegin(GL_QUADS);
    gl.glTexCoord2f(0, 0);
    gl.glVertex2f(q.x0, q.y0);
    gl.glTexCoord2f(1, 0);
    gl.glVertex2f(q.x1, q.y0);
    gl.glTexCoord2f(1, 1);
    gl.glVertex2f(q.x1, q.y1);
    gl.glTexCoord2f(0, 1);
    gl.glVertex2f(q.x0, q.y1);
    gl.glEnd();
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPopMatrix();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPopMatrix();
    gl.glDisable(GL_TEXTURE_2D);
}

}  // namespace texture_utility_detail

bool Texture_LoadData(const void* pixels, int32_t width, int32_t height, int32_t bpp, _tTexture* out) {
    const ShellGL& gl = g_ShellGL;
    out->width = width;
    out->height = height;
    GLuint tid = 0;
    gl.glGenTextures(1, &tid);
    out->tid = tid;
    gl.glBindTexture(GL_TEXTURE_2D, tid);
    // Three bytes a pixel, and any unlisted bpp, keep this RGB default.
    GLenum format = GL_RGB;
    switch (bpp) {
        case 1: format = GL_LUMINANCE; break;
        case 2: format = GL_LUMINANCE_ALPHA; break;
        case 4: format = GL_RGBA; break;
        default: break;
    }
    // Rows are tightly packed. Under GL's default alignment of 4, a 5-pixel RGB row of 15 bytes
    // would be read as 16 and skew the picture.
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Without pixels the texture name exists but has no image.
    if (pixels != nullptr && width > 0 && height > 0)
        gl.glTexImage2D(GL_TEXTURE_2D, 0, 4, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    // GL's default minifying filter wants mipmaps; with only level 0 uploaded the texture would be
    // incomplete.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return true;
}

bool Texture_DecodeEncoded(const void* data, size_t size, std::vector<uint8_t>* rgba, int32_t* width,
                           int32_t* height) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    // Outputs are cleared first, so each failure path returns empty pixels and a 0 x 0 size.
    rgba->clear();
    *width = *height = 0;
    if (data != nullptr && size > 0 && png_image_begin_read_from_memory(&image, data, size)) {
        // Set after the header read, which fills in the file's own format, and before
        // PNG_IMAGE_SIZE, which depends on it. At the largest allowed size the buffer is 16384 *
        // 16384 * 4 bytes, or 1 GiB.
        image.format = PNG_FORMAT_RGBA;
        // A bad header could ask for any size: keep the splash within 16384 pixels a side.
        if (image.width > 0 && image.height > 0 && image.width <= 16384 && image.height <= 16384) {
            rgba->resize(PNG_IMAGE_SIZE(image));
            if (png_image_finish_read(&image, nullptr, rgba->data(), 0, nullptr)) {
                *width = static_cast<int32_t>(image.width);
                *height = static_cast<int32_t>(image.height);
                return true;
            }
            rgba->clear();
        }
        // Needed when the size is refused, since png_image_finish_read, which cleans up by itself,
        // was not called.
        png_image_free(&image);
    }
    return false;
}

bool Texture_LoadEncoded(const void* data, size_t size, _tTexture* out) {
    std::vector<uint8_t> pixels;
    int32_t w = 0, h = 0;
    // Both paths return true; a failed decode shows as width 0 in out.
    if (Texture_DecodeEncoded(data, size, &pixels, &w, &h)) return Texture_LoadData(pixels.data(), w, h, 4, out);
    return Texture_LoadData(nullptr, 0, 0, 4, out);
}

std::vector<uint8_t> Texture_ProportionalPicture(const std::vector<uint8_t>& rgba, int32_t texW, int32_t texH,
                                                 int32_t w, int32_t h) {
    // Negative sizes count as 0 and give an empty picture.
    const size_t count = static_cast<size_t>(w > 0 ? w : 0) * (h > 0 ? h : 0);
    std::vector<uint8_t> out(count * 4);
    // Opaque black, one 32-bit word a pixel (the bytes 0, 0, 0, 255 in memory).
    const uint8_t blackBytes[4] = {0, 0, 0, 255};
    uint32_t black = 0;
    std::memcpy(&black, blackBytes, 4);
    auto* dst = reinterpret_cast<uint32_t*>(out.data());
    std::fill(dst, dst + count, black);
    // An unusable source, or one with fewer bytes than its size needs, yields the plain black
    // picture.
    if (out.empty() || texW <= 0 || texH <= 0 || rgba.size() < static_cast<size_t>(texW) * texH * 4) return out;
    const BlitRect r = Texture_ProportionalQuad(texW, texH, static_cast<float>(w), static_cast<float>(h));
    const int x0 = static_cast<int>(r.x0), x1 = static_cast<int>(r.x1);
    const int y0 = static_cast<int>(r.y0), y1 = static_cast<int>(r.y1);
    // Truncation can leave no area: a 100 x 1 source in a 2 x 2 picture gets y0 = 1 and y1 = 1.
    // Returning here also keeps the divisions below from dividing by zero.
    if (x1 <= x0 || y1 <= y0) return out;
    // The source column of each picture column, worked out once.
    std::vector<int32_t> columns(static_cast<size_t>(x1 - x0));
    for (int x = x0; x < x1; ++x)
        columns[static_cast<size_t>(x - x0)] = static_cast<int32_t>(static_cast<int64_t>(x - x0) * texW / (x1 - x0));
    const auto* src = reinterpret_cast<const uint8_t*>(rgba.data());
    for (int y = y0; y < y1; ++y) {
        // Nearest row by integer division: 2 source rows over 4 picture rows give 0, 0, 1, 1. The
        // 64-bit product cannot overflow.
        const int64_t sy = static_cast<int64_t>(y - y0) * texH / (y1 - y0);
        const uint8_t* row = src + static_cast<size_t>(sy) * texW * 4;
        uint32_t* line = dst + static_cast<size_t>(y) * w + x0;
        for (size_t i = 0; i < columns.size(); ++i) std::memcpy(line + i, row + static_cast<size_t>(columns[i]) * 4, 4);
    }
    return out;
}

bool Texture_DecodeFile(const char* path, const char* fallbackFolder, std::vector<uint8_t>* rgba, int32_t* width,
                        int32_t* height) {
    std::ifstream in(path ? path : "", std::ios::binary);
    // The two strings are joined as they are, so the folder must end with its separator.
    if (!in && fallbackFolder != nullptr && path != nullptr) in.open(std::string(fallbackFolder) + path, std::ios::binary);
    std::vector<char> bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return Texture_DecodeEncoded(bytes.data(), bytes.size(), rgba, width, height);
}

bool Texture_LoadFile(const char* path, const char* fallbackFolder, _tTexture* out) {
    std::vector<uint8_t> pixels;
    int32_t w = 0, h = 0;
    Texture_DecodeFile(path, fallbackFolder, &pixels, &w, &h);
    Texture_LoadData(pixels.empty() ? nullptr : pixels.data(), w, h, 4, out);
    // The upload's result is always true, so the width tells whether the file decoded.
    return out->width > 0;
}

void Texture_Free(_tTexture* texture) {
    // If the GL table was never loaded, only the struct is reset.
    if (texture->tid != 0 && g_ShellGL.glDeleteTextures) {
        g_ShellGL.glBindTexture(GL_TEXTURE_2D, 0);
        const GLuint tid = texture->tid;
        g_ShellGL.glDeleteTextures(1, &tid);
    }
    *texture = _tTexture{};
}

// Compares the aspect ratios and shrinks the side that has room to spare. A 200 x 100 texture in a
// 400 x 400 view has rt = 2 and rv = 1, so hq = 200, y0 = 100 and the quad is (0, 100) to (400,
// 300). texH and h must not be 0.
BlitRect Texture_ProportionalQuad(int32_t texW, int32_t texH, float w, float h) {
    const float rv = w / h, rt = static_cast<float>(texW) / static_cast<float>(texH);
    if (rt > rv) {
        const float hq = std::trunc(rv * h / rt);
        const float y0 = std::trunc((h - hq) * 0.5f);
        return {0.0f, y0, w, h - y0};
    }
    if (rv > rt) {
        const float wq = std::trunc(rt * w / rv);
        // The margin is truncated and mirrored, so an odd spare pixel goes to the picture: a
        // square texture in a 5 x 2 view has wq = 2 and x0 = 1, yet spans 1 to 4.
        const float x0 = std::trunc((w - wq) * 0.5f);
        return {x0, 0.0f, w - x0, h};
    }
    return {0.0f, 0.0f, w, h};
}

// Same choice in clip space, without rounding to pixels: 200 x 100 in a 400 x 400 view gives s =
// 0.5, with y from 0.5 at the top to -0.5.
BlitRect Texture_ProportionalStrip(int32_t texW, int32_t texH, float w, float h) {
    const float rv = w / h, rt = static_cast<float>(texW) / static_cast<float>(texH);
    if (rt > rv) {
        const float s = rv / rt;
        return {-1.0f, s, 1.0f, -s};
    }
    if (rv > rt) {
        const float s = rt / rv;
        return {-s, 1.0f, s, -1.0f};
    }
    return {-1.0f, 1.0f, 1.0f, -1.0f};
}

void Texture_RenderFullScreenProportional(const _tTexture& t, float w, float h, int32_t rendererKind) {
    using namespace texture_utility_detail;
    // The negated comparisons also reject NaN, and zero sizes would break the ratios.
    if (t.width <= 0 || t.height <= 0 || !(w > 0.0f) || !(h > 0.0f)) return;
    const ShellGL& gl = g_ShellGL;
    if (rendererKind == 0) {
        FixedQuad(t, w, h, Texture_ProportionalQuad(t.width, t.height, w, h));
        return;
    }
    if (rendererKind != 1) return;
    const GLuint program = BlitProgram();
    if (program == 0) return;
    const BlitRect s = Texture_ProportionalStrip(t.width, t.height, w, h);
    // Texture row 0 at the top.
    const float strip[16] = {s.x0, s.y0, 0, 0, s.x1, s.y0, 1, 0, s.x0, s.y1, 0, 1, s.x1, s.y1, 1, 1};
    // Must come before glUniform1i, which writes to the program in use.
    gl.glUseProgram(program);
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glBindTexture(GL_TEXTURE_2D, t.tid);
    gl.glUniform1i(gl.glGetUniformLocation(program, "s_TexSampler"), 0);
    // With a buffer bound, the pointers below would be taken as offsets into it instead of
    // addresses in strip.
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl.glEnableVertexAttribArray(0);
    gl.glEnableVertexAttribArray(1);
    // Each vertex is four floats, 16 bytes: position first, texture coordinates two floats later.
    gl.glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, strip);
    gl.glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, strip + 2);
    gl.glDisable(GL_DEPTH_TEST);
    gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // The arrays point at a local that dies on return, so they must not stay enabled.
    gl.glDisableVertexAttribArray(0);
    gl.glDisableVertexAttribArray(1);
    gl.glUseProgram(0);
}

void Texture_RenderFullScreen(const _tTexture& t, float w, float h) {
    if (!(w > 0.0f) || !(h > 0.0f)) return;
    // Uses the fixed-function path whatever the renderer, and ignores the texture's aspect ratio.
    texture_utility_detail::FixedQuad(t, w, h, BlitRect{0.0f, 0.0f, w, h});
}

void Texture_UploadPVR(void*, void*, const void* header) {
    const auto* bytes = static_cast<const uint8_t*>(header);
    // Reads little-endian words byte by byte, so neither the header's alignment nor the host's
    // byte order matters.
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
               static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
    };
    // The null test must stay first, because u32 reads through bytes.
    if (bytes == nullptr || u32(44) != 0x21525650u || g_PVRTCDecompressHook == nullptr) return;
    const uint32_t height = u32(4), width = u32(8);
    // Caps the RGBA buffer at 8192 * 8192 * 4 bytes, or 256 MiB.
    if (width == 0 || height == 0 || width > 8192 || height > 8192) return;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    // The header's first word is the offset from its start to the compressed data.
    g_PVRTCDecompressHook(bytes + u32(0), u32(24) == 2, static_cast<int32_t>(width), static_cast<int32_t>(height),
                          pixels.data());
    g_ShellGL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0,
                           GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
}
