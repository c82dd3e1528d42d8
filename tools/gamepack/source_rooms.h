// The source folder's rooms: rooms.json turned into the records the room
// chunk writer takes. The document holds one list under "rooms"; an item's
// position is its room index and a null item leaves that index empty.
//
// rooms.json {"rooms": [{"name": "rm_start", "caption": "Start", "width": 640,
//              "height": 480, "speed": 30, "persistent": false,
//              "colour": "#C0C0C0", "show_colour": true, "creation_code": 5,
//              "views_enabled": false, "clear_views": false, "clear_display": true,
//              "physics": {"enabled": true, "gravity": [0, 10], "pixels_to_metres": 0.1},
//              "backgrounds": [{"visible": true, "foreground": false, "index": 0,
//                "x": 0, "y": 0, "tile": [true, true], "speed": [0, 0], "stretch": false}],
//              "views": [{"visible": true, "view": [0, 0, 640, 480],
//                "port": [0, 0, 640, 480], "border": [32, 32], "speed": [-1, -1],
//                "object": "obj_hero"}],
//              "instances": [{"object": "obj_hero", "x": 32, "y": 64, "id": 100001,
//                "creation_code": 7, "pre_creation_code": 8, "scale": [1, 1],
//                "colour": "#FFFFFF", "alpha": 255, "angle": 0}],
//              "tiles": [{"background": 0, "x": 0, "y": 0, "source": [0, 0, 16, 16],
//                "depth": 1000000, "id": 10000001, "scale": [1, 1],
//                "colour": "#FFFFFF", "alpha": 255}],
//              "layers": [{"name": "Tiles", "id": 1, "type": "tiles", "depth": 100,
//                "x": 0, "y": 0, "speed": [0, 0], "visible": true, "tileset": 0,
//                "size": [4, 2], "cells": [1, 2, 0, 268435457, 0, 0, 0, 0]},
//                {"name": "Background", "type": "background", "depth": 200,
//                 "background": {"sprite": -1, "colour": "#203040", "alpha": 255,
//                 "tile": [false, false], "stretch": false, "visible": true}},
//                {"name": "Instances", "type": "instances", "instances": [100001]},
//                {"name": "Assets", "type": "assets", "sprites": [{"sprite": 0,
//                 "x": 8, "y": 8, "scale": [1, 1], "angle": 0, "frame": 0}],
//                 "tiles": [ ... as above ... ]}]}]}
//
// A room with layers is written as an entry of version 2 (layer-era data).
// Layer types are "background", "instances", "assets" and "tiles"; cells are
// tile words row by row (index in bits 0-18, mirror 0x10000000, flip
// 0x20000000, rotate 0x40000000), missing cells are 0. Sprites and tile sets
// are named by index.
//
// Every field but "name" may be left out (the defaults are those shown, with
// no caption, no creation code, hidden backgrounds and views). The room gets
// eight background and eight view slots; listed ones fill the first slots.
// An instance's "object" is an index or the name of an object of
// objects.json; "id" defaults to the next id after the general
// "last_instance_id" counted over all rooms; "creation_code" and
// "pre_creation_code" name a code entry by its name ("lwl_Room_rm_title_Create",
// "lwl_RoomCC_rm_title_100001_Create") or its index (see code_names.h).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "gamepack/chunk_writers_rooms.h"
#include "gamepack/code_names.h"
#include "gamepack/json_fields.h"

namespace gamepack {

// objectNames: names by object index (to resolve "object" given by name);
// firstInstanceId: the id the first instance without an "id" gets.
std::vector<std::optional<RoomSource>> ReadRoomsSource(const JsonDocument& doc,
                                                        const std::vector<std::string>& objectNames,
                                                        int32_t firstInstanceId,
                                                        const CodeNames& code = CodeNames());

}  // namespace gamepack
