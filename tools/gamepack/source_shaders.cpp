// shaders.json: GLSL vertex and fragment files made into SHDR entries.
#include "gamepack/source_shaders.h"

#include <json-c/json.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace gamepack {

namespace {

// A missing key and an empty file name are treated alike, since the default is "". The code relies
// on Fail not returning: the name and the stream are used after it without another check.
std::string ReadText(const JsonPlace& p, const std::string& key, const std::string& folder) {
    const std::string name = p.String(key, "");
    if (name.empty()) p.Fail(key, "each shader needs a " + key + " file");
    const std::string path = (std::filesystem::path(folder) / name).string();
    std::ifstream in(path, std::ios::binary);
    if (!in) p.Fail(key, "cannot read " + path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

std::vector<std::optional<ShaderSource>> ReadShadersSource(const JsonDocument& doc, const std::string& folder) {
    static const char* const kKeys[] = {"shaders", nullptr};
    static const char* const kShaderKeys[] = {"name", "vertex", "fragment", "attributes", nullptr};
    JsonPlace root{&doc, "", doc.Root()};
    root.CheckKeys(kKeys);
    std::vector<std::optional<ShaderSource>> out;
    json_object* list = root.Get("shaders");
    if (list == nullptr) return out;
    if (!json_object_is_type(list, json_type_array)) root.Fail("shaders", "expected a list [ ... ]");
    // Each pass appends exactly one entry or fails, so an entry's place in the result equals its
    // place in the JSON list.
    for (size_t i = 0; i < json_object_array_length(list); ++i) {
        json_object* item = json_object_array_get_idx(list, i);
        const std::string field = "shaders[" + std::to_string(i) + "]";
        // json-c hands back a JSON null as a null pointer. The empty optional holds its place: for
        // [A, null, B], B stays at index 2.
        if (item == nullptr || json_object_is_type(item, json_type_null)) {
            out.emplace_back();
            continue;
        }
        if (!json_object_is_type(item, json_type_object)) root.Fail(field, "expected an object { ... } or null");
        JsonPlace p{&doc, field, item};
        p.CheckKeys(kShaderKeys);
        const std::string name = p.String("name", "");
        if (name.empty()) p.Fail("name", "each shader needs a name");
        // Stays empty when the key is left out, which is accepted; otherwise the names keep the
        // order of the list.
        std::vector<std::string> attributes;
        json_object* list2 = p.Get("attributes");
        if (list2 != nullptr) {
            if (!json_object_is_type(list2, json_type_array)) p.Fail("attributes", "expected a list of names");
            for (size_t j = 0; j < json_object_array_length(list2); ++j) {
                json_object* a = json_object_array_get_idx(list2, j);
                if (a == nullptr || !json_object_is_type(a, json_type_string))
                    p.Fail("attributes", "expected a list of names");
                attributes.emplace_back(json_object_get_string(a));
            }
        }
        // C++ does not fix which of the two files is read first, so when both are unreadable
        // either may be the one reported.
        out.emplace_back(GlslShader(name, ReadText(p, "vertex", folder), ReadText(p, "fragment", folder), attributes));
    }
    return out;
}

}  // namespace gamepack
