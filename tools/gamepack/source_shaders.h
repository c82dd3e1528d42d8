// The source folder's shaders: shaders.json with GLSL files beside it.
//
// shaders.json  {"shaders": [{"name": "sh_main", "vertex": "shaders/main.vsh",
//                             "fragment": "shaders/main.fsh",
//                             "attributes": ["in_Position", "in_Colour", "in_TextureCoord"]}]}
//
// The two files hold GLSL 1.20 source, written as the entry's vertex and
// fragment texts (the other texts empty). A null item leaves that index empty.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "gamepack/chunk_writers_shaders.h"
#include "gamepack/json_fields.h"

namespace gamepack {

// Reads the document and the GLSL files (relative to `folder`).
std::vector<std::optional<ShaderSource>> ReadShadersSource(const JsonDocument& doc, const std::string& folder);

}  // namespace gamepack
