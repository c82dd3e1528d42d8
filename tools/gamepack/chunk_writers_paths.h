// Writer of the PATH chunk: the inverse of the path chunk reader.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gamepack/writer.h"

namespace gamepack {

struct PathPointSource {
    float x = 0.0f, y = 0.0f;
    float speed = 100.0f;
};

struct PathSource {
    std::string name;
    int32_t kind = 0;        // 0 straight, 1 smooth
    bool closed = true;
    int32_t precision = 4;
    std::vector<PathPointSource> points;
};

// PATH: entry count, record offsets (0 for an empty slot), then the records.
void WritePaths(GameFileWriter& w, const std::vector<std::optional<PathSource>>& paths);

}  // namespace gamepack
