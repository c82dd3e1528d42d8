// Writer of the EMBI chunk: the inverse of the embedded-image reader.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "gamepack/writer.h"

namespace gamepack {

struct EmbeddedImageSource {
    std::optional<std::string> name;    // none: offset 0
    std::optional<uint32_t> pageEntry;  // index into the TPAG chunk; none: offset 0
};

// EMBI (version 1) naming entries of `tpag`, a TPAG chunk of the same writer.
void WriteEmbeddedImages(GameFileWriter& w, const ChunkBuilder& tpag, const std::vector<EmbeddedImageSource>& images,
                         uint32_t version = 1);

}  // namespace gamepack
