// Whether a game shader draws a texture exactly as the built-in textured
// program does: the vertex placed by the world-view-projection matrix, the
// fragment the vertex colour times the texel and nothing else. A copy drawn
// through such a shader writes the texels as they are.
#include <cstring>
#include <regex>
#include <string>

#include "graphics/shader_table.h"

namespace shader_plain_detail {

// The text without comments, the version line, declarations and white space;
// empty when another preprocessor line is there (a #define or #if can change
// what the body means).
std::string Body(const char* text) {
    std::string s = text != nullptr ? text : "";
    s = std::regex_replace(s, std::regex(R"(/\*[\s\S]*?\*/)"), "");
    s = std::regex_replace(s, std::regex(R"(//[^\n]*)"), "");
    s = std::regex_replace(s, std::regex(R"((^|\n)[ \t]*#[ \t]*version\b[^\n]*)"), "\n");
    if (std::regex_search(s, std::regex(R"((^|\n)[ \t]*#)"))) return std::string();
    // Declarations one after another on a line share their separators: until none is left.
    const std::regex declaration(R"((^|;|\n)\s*(uniform|varying|attribute|precision)\b[^;]*;)");
    for (std::string next; (next = std::regex_replace(s, declaration, "$1")) != s;) s = next;
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') out += c;
    return out;
}

bool Plain(const CShader* shader) {
    if (shader == nullptr || shader->texts[2] == nullptr || shader->texts[3] == nullptr) return false;
    const std::string v = Body(shader->texts[2]), f = Body(shader->texts[3]);
    std::smatch fm;
    std::string colour, uv;
    if (std::regex_match(f, fm, std::regex(R"(voidmain\(\)\{gl_FragColor=(\w+)\*texture2D\(lw_BaseTexture,(\w+)\);\})")))
        colour = fm[1], uv = fm[2];
    else if (std::regex_match(f, fm, std::regex(R"(voidmain\(\)\{gl_FragColor=texture2D\(lw_BaseTexture,(\w+)\)\*(\w+);\})")))
        uv = fm[1], colour = fm[2];
    else
        return false;
    if (colour == uv) return false;
    std::smatch vm;
    if (!std::regex_match(v, vm, std::regex(R"(voidmain\(\)\{(.*)\})"))) return false;
    // The three assignments, in any order, and nothing else.
    const std::string position = R"(gl_Position=lw_Matrices\[(4|MATRIX_WORLD_VIEW_PROJECTION)\]\*vec4\(in_Position,1\.0\);)";
    const std::string statements[3] = {position, colour + "=in_Colour;", uv + "=in_TextureCoord;"};
    std::string rest = vm[1];
    for (const std::string& st : statements) {
        std::smatch m;
        if (!std::regex_search(rest, m, std::regex(st))) return false;
        rest = std::string(m.prefix()) + std::string(m.suffix());
    }
    return rest.empty();
}

}  // namespace shader_plain_detail

bool Shader_ReadsTargetRows(const CShader* shader) {
    if (shader == nullptr || shader->texts[3] == nullptr) return false;
    const char* f = shader->texts[3];
    return std::strstr(f, "gl_FragCoord") != nullptr || std::strstr(f, "dFdy") != nullptr ||
           std::strstr(f, "gl_PointCoord") != nullptr;
}

bool Shader_DrawsTextureAsIs(const CShader* shader) {
    static const CShader* s_last = nullptr;
    static const char* s_texts[2] = {};
    static bool s_answer = false;
    if (shader == nullptr) return true;
    if (shader != s_last || shader->texts[2] != s_texts[0] || shader->texts[3] != s_texts[1]) {
        s_last = shader;
        s_texts[0] = shader->texts[2], s_texts[1] = shader->texts[3];
        s_answer = shader_plain_detail::Plain(shader);
    }
    return s_answer;
}
