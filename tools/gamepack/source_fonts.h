// The source folder's fonts: fonts.json, bitmap fonts rasterised from
// TrueType files of the folder.
//
// fonts.json  {"fonts": [{"name": "fnt_main", "file": "fonts/DejaVuSans.ttf",
//                         "size": 12, "bold": false, "italic": false,
//                         "first": 32, "last": 127, "antialias": true,
//                         "charset": 0}]}
//
// "file" is relative to the folder. "size" (points at 96 dpi) defaults to 12,
// "first" and "last" to 32 and 127, "antialias" to true; "bold" and "italic"
// are recorded only (the face is drawn as it is). A null item leaves that
// font id empty. Each font's glyphs go onto the texture pages as one frame.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "gamepack/chunk_writers_fonts.h"
#include "gamepack/json_fields.h"

namespace gamepack {

struct FontsSource {
    std::vector<std::optional<FontSource>> fonts;
    std::vector<RgbaImage> images;   // one per font that is there, in font order
};

FontsSource ReadFontsSource(const JsonDocument& doc, const std::string& sourceDir);

}  // namespace gamepack
