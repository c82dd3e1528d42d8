// Packing a game source folder (hand-editable JSON, see README.md) into a game
// data file.
#pragma once
#include <string>

#include "gamepack/writer.h"

namespace gamepack {

// Reads SOURCE_DIR and adds its chunks to `writer`. False with `error` naming
// the file and the field at fault.
bool BuildFromFolder(const std::string& sourceDir, GameFileWriter& writer, std::string& error);

// BuildFromFolder, then writes the file (atomically: a temporary file renamed).
bool PackFolder(const std::string& sourceDir, const std::string& outPath, std::string& error);

}  // namespace gamepack
