// code.json of a source folder: the code entries with their bytecode, the
// variable and function references, the code-locals table and the global
// initialisation list, read into a CodeSource.
#pragma once
#include <cstdint>
#include <vector>

#include "gamepack/chunk_writers_code.h"
#include "gamepack/json_fields.h"

namespace gamepack {

struct CodeFolderSource {
    CodeSource code;
    std::vector<uint32_t> globalInit;   // code indices for GLOB
};

// Throws SourceError naming the field at fault. `newFormat` comes from the
// header's format version (above 14).
CodeFolderSource ReadCodeSource(const JsonDocument& doc, bool newFormat);

}  // namespace gamepack
