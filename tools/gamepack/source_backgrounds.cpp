// backgrounds.json: images and tile-set descriptions.
#include "gamepack/source_backgrounds.h"

#include <json-c/json.h>

#include <filesystem>

namespace gamepack {

// Turns the "backgrounds" list into entries plus a separate list of decoded images. Each item is
// checked for unknown keys, its numbers are validated, its tile cells are read or filled in, and
// its PNG is loaded last. An entry refers to its image by position in the returned image list, and
// BuildFromFolder later shifts that position when the images join the shared frames. The first bad
// field throws, so a partly read list is not returned.
BackgroundsFolderSource ReadBackgroundsSource(const JsonDocument& doc, const std::string& folder) {
    static const char* const kKeys[] = {"backgrounds", nullptr};
    static const char* const kItemKeys[] = {"name",     "image",   "transparent", "smooth",  "preload",
                                            "version",  "tile_width", "tile_height", "border_x", "border_y",
                                            "columns",  "frames",  "count",       "frame_time", "tiles",
                                            nullptr};
    JsonPlace root{&doc, "", doc.Root()};
    root.CheckKeys(kKeys);
    BackgroundsFolderSource out;
    json_object* list = root.Get("backgrounds");
    if (list == nullptr) return out;
    if (!json_object_is_type(list, json_type_array)) root.Fail("backgrounds", "expected a list [ ... ]");
    for (size_t i = 0; i < json_object_array_length(list); ++i) {
        json_object* item = json_object_array_get_idx(list, i);
        if (item == nullptr) {
            // An empty entry still takes a place, so the backgrounds after it keep their list
            // position as their index.
            out.backgrounds.emplace_back();
            continue;
        }
        // The index becomes part of the path, so a bad name in the third item is reported as
        // "backgrounds[2].name".
        const std::string field = "backgrounds[" + std::to_string(i) + "]";
        if (!json_object_is_type(item, json_type_object)) root.Fail(field, "expected an object { ... }");
        JsonPlace p{&doc, field, item};
        p.CheckKeys(kItemKeys);
        BackgroundSource b;
        b.name = p.String("name", "");
        if (b.name.empty()) p.Fail("name", "each background needs a name");
        b.transparent = p.Bool("transparent", false);
        b.smooth = p.Bool("smooth", false);
        b.preload = p.Bool("preload", false);
        b.version = p.U32("version", 2);
        b.tileWidth = p.I32("tile_width", 0);
        b.tileHeight = p.I32("tile_height", 0);
        b.borderX = p.I32("border_x", 0);
        b.borderY = p.I32("border_y", 0);
        b.columns = p.I32("columns", 0);
        b.frameCount = p.I32("frames", 1);
        b.tileCount = p.I32("count", 0);
        b.frameTime = static_cast<int64_t>(p.U64("frame_time", 0));
        // Tested before the cell total is worked out, because a negative count would turn into a
        // huge size_t.
        if (b.tileWidth < 0 || b.tileHeight < 0 || b.borderX < 0 || b.borderY < 0 || b.columns < 0 ||
            b.frameCount < 0 || b.tileCount < 0)
            p.Fail("tile_width", "tile-set fields must not be negative");
        // 8 tiles of 2 frames need 16 cells. With the default count of 0 the total is 0, and a
        // plain background gets no cells.
        const size_t cells = static_cast<size_t>(b.tileCount) * static_cast<size_t>(b.frameCount);
        if (json_object* tiles = p.Get("tiles")) {
            if (!json_object_is_type(tiles, json_type_array) || json_object_array_length(tiles) != cells)
                p.Fail("tiles", "expected a list of count x frames (" + std::to_string(cells) + ") cell numbers");
            for (size_t k = 0; k < cells; ++k) {
                json_object* cell = json_object_array_get_idx(tiles, k);
                // json-c would convert a text or a fraction to an integer, so the type is tested
                // first. A null cell fails here too.
                if (!json_object_is_type(cell, json_type_int) || json_object_get_int64(cell) < 0)
                    p.Fail("tiles", "expected cell numbers (whole numbers from 0)");
                b.tiles.push_back(static_cast<uint32_t>(json_object_get_int64(cell)));
            }
        } else {
            // With no list given, cells run straight on through tiles and frames: 2 tiles of 3
            // frames get 0 to 5, so tile 1 starts at cell 3.
            for (size_t k = 0; k < cells; ++k) b.tiles.push_back(static_cast<uint32_t>(k));
        }
        if (p.Get("image") != nullptr) {
            RgbaImage image;
            std::string error;
            const std::string file = p.String("image", "");
            // The image path is taken relative to the source folder, and a load failure is
            // reported against this item's "image" field.
            if (!ReadPngFile((std::filesystem::path(folder) / file).string(), image, error)) p.Fail("image", error);
            // The size before the push is the index the image is about to get. An item without an
            // image skips this and keeps the page value it was created with.
            b.page = static_cast<int32_t>(out.images.size());
            out.images.push_back(std::move(image));
        }
        out.backgrounds.emplace_back(std::move(b));
    }
    return out;
}

}  // namespace gamepack
