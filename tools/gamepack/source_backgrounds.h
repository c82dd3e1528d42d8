// The source folder's backgrounds and tile sets: backgrounds.json and the PNG
// files it names.
//
// backgrounds.json  {"backgrounds": [{"name": "bg_sky", "image": "sky.png"},
//                                    {"name": "ts_ground", "image": "ground.png",
//                                     "tile_width": 16, "tile_height": 16, "border_x": 2, "border_y": 2,
//                                     "columns": 4, "frames": 1, "count": 8, "frame_time": 0,
//                                     "tiles": [0, 1, 2, 3, 4, 5, 6, 7]}]}
//
// "image" (optional) becomes the background's frame on the texture pages.
// "transparent", "smooth", "preload" (true/false, default false) are
// optional. The tile-set fields are written in layer-era data only: "count"
// tiles of "frames" animation frames each (default 1), "frame_time" in
// microseconds; "tiles" lists count x frames image cells, tile after tile
// (default 0, 1, 2, ...). "version" (default 2) is the entry's version word;
// 1 leaves the tile-set fields out. A null item leaves that index empty.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "gamepack/chunk_writers_backgrounds.h"
#include "gamepack/json_fields.h"
#include "gamepack/texture_pages.h"

namespace gamepack {

// The backgrounds with their images; each background's `page` indexes
// `images` (and so the texture-page entries BuildTexturePages makes).
struct BackgroundsFolderSource {
    std::vector<std::optional<BackgroundSource>> backgrounds;
    std::vector<RgbaImage> images;
};
BackgroundsFolderSource ReadBackgroundsSource(const JsonDocument& doc, const std::string& folder);

}  // namespace gamepack
