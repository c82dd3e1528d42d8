// Writer of the SHDR chunk: the inverse of the shader chunk reader.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gamepack/writer.h"

namespace gamepack {

// The extended form of an entry: a blob count, four blobs with their sizes
// (written when the count is above 0) and two further blobs (above 1).
struct ShaderExtension {
    uint32_t blobCount = 0;
    std::array<Bytes, 4> blobs;
    std::array<Bytes, 2> further;
};

struct ShaderSource {
    std::string name;
    uint32_t kind = 0;   // lower 31 bits
    // Eight texts; texts[2] and texts[3] are the GLSL vertex and fragment source.
    std::array<std::optional<std::string>, 8> texts;
    std::vector<std::string> attributes;
    std::optional<ShaderExtension> extension;
};

// A shader of GLSL vertex and fragment source with the other texts empty.
ShaderSource GlslShader(const std::string& name, const std::string& vertex, const std::string& fragment,
                        const std::vector<std::string>& attributes = {});

// SHDR; an empty slot is written as entry offset 0.
void WriteShaders(GameFileWriter& w, const std::vector<std::optional<ShaderSource>>& shaders);

}  // namespace gamepack
