// The source folder's sprites: sprites.json and the PNG files it names,
// frames from a PNG strip or from frame files, origins, bounding boxes and
// precise masks.
//
// sprites.json  {"sprites": [{"name": "spr_hero", "strip": "hero.png", "frames": 4,
//                             "origin": [8, 16], "bbox": "auto", "collision": "precise"},
//                            {"name": "spr_door", "files": ["door0.png", "door1.png"]}]}
//
// "strip" is cut into "frames" (default 1) equal columns; "files" gives one
// PNG per frame (all of one size). "origin" defaults to [0, 0]; "bbox" is
// "auto" (the opaque pixels of every frame, the default), "full" or
// [left, top, right, bottom]; "collision" is "rectangle" (the default),
// "precise" (masks from the pixels whose alpha is not 0, one per frame, or
// one for all with "separate_masks": false) or "rotated". "transparent",
// "smooth", "preload" (true/false) and, for layer-era data,
// "playback_speed" and "playback_speed_type" (written in the extended form)
// are optional. A null item leaves that sprite index empty.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "gamepack/chunk_writers_sprites.h"
#include "gamepack/json_fields.h"
#include "gamepack/texture_pages.h"

namespace gamepack {

// The sprites with their frame images, in frame order; each sprite's
// `frames` index into `images` (and so into the texture-page entries that
// BuildTexturePages makes of them).
struct SpritesFolderSource {
    std::vector<std::optional<SpriteSource>> sprites;
    std::vector<RgbaImage> images;
};
SpritesFolderSource ReadSpritesSource(const JsonDocument& doc, const std::string& folder);

}  // namespace gamepack
