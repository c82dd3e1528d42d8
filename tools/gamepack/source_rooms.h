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
//                "colour": "#FFFFFF", "alpha": 255}]}]}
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
