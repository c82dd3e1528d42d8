// fonts.json: each font rasterised from its TrueType file.
#include "gamepack/source_fonts.h"

#include <json-c/json.h>

#include <filesystem>

namespace gamepack {

// Turns the parsed fonts.json into font records plus one glyph image for each font that is there.
// Items are taken in list order, and an item's position becomes its font id, so a null item still
// takes a slot. Every field is checked before the TrueType file is rasterised, and RasteriseFont
// gets the font record as well as the image to fill. Any bad field ends the read through Fail,
// which names the item, as in "fonts[2]".
FontsSource ReadFontsSource(const JsonDocument& doc, const std::string& sourceDir) {
    static const char* const kKeys[] = {"fonts", nullptr};
    static const char* const kFontKeys[] = {"name", "file", "size", "bold", "italic", "first",
                                            "last", "antialias", "charset", nullptr};
    JsonPlace root{&doc, "", doc.Root()};
    root.CheckKeys(kKeys);
    FontsSource out;
    json_object* list = root.Get("fonts");
    if (list == nullptr) return out;
    if (!json_object_is_type(list, json_type_array)) root.Fail("fonts", "expected a list [ ... ]");
    for (size_t i = 0; i < json_object_array_length(list); ++i) {
        json_object* item = json_object_array_get_idx(list, i);
        const std::string field = "fonts[" + std::to_string(i) + "]";
        if (item == nullptr || json_object_is_type(item, json_type_null)) {
            // An empty slot keeps later ids in place but adds no image, so from here on the two
            // lists differ in length.
            out.fonts.emplace_back();
            continue;
        }
        if (!json_object_is_type(item, json_type_object)) root.Fail(field, "expected an object { ... } or null");
        JsonPlace p{&doc, field, item};
        p.CheckKeys(kFontKeys);
        FontSource f;
        f.name = p.String("name", "");
        if (f.name.empty()) p.Fail("name", "each font needs a name");
        const std::string file = p.String("file", "");
        if (file.empty()) p.Fail("file", "each font needs a TrueType file");
        const uint32_t size = p.U32("size", 12);
        if (size < 1 || size > 512) p.Fail("size", "expected a size from 1 to 512");
        const uint32_t first = p.U32("first", 32), last = p.U32("last", 127);
        // Both ends are inclusive and must fit in 16 bits; first equal to last is allowed and
        // gives a single character.
        if (first > 0xFFFF || last > 0xFFFF || first > last) p.Fail("last", "expected 0 <= first <= last <= 65535");
        f.bold = p.Bool("bold", false);
        f.italic = p.Bool("italic", false);
        const bool antialias = p.Bool("antialias", true);
        f.antialias = antialias ? 1 : 0;
        f.charset = p.U32("charset", 0);
        RgbaImage image;
        std::string error;
        const std::string path = (std::filesystem::path(sourceDir) / file).string();
        if (!RasteriseFont(path, size, first, last, antialias, f, image, error)) p.Fail("file", error);
        // Taken before the push, so it is the index the image is about to get. With fonts [A,
        // null, B], B has font id 2 but pageEntry 1.
        f.pageEntry = static_cast<int32_t>(out.images.size());
        out.images.push_back(std::move(image));
        out.fonts.emplace_back(std::move(f));
    }
    return out;
}

}  // namespace gamepack
