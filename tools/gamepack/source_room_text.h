// The source folder's rooms as text: rooms/NN_name.room, one file per room,
// NN its room index (an index without a file is an empty slot). A form that
// reads well in a diff: settings lines, a grid of cells and the placed
// instances in creation order.
//
//   room rm_planet_1                    the room's name
//   size 1920 1280                      width, height
//   speed 60                            steps per second
//   colour #4060A0                      background colour, "#RRGGBB"
//   persistent yes                      (default no)
//   creation lwl_Room_rm_setup_Create   room creation code, by name or index
//   view 0 0 0 640 360 0 0 1280 720 [hidden] [follow obj_hero 280 160]
//                                       view N: x y w h of the view, then of
//                                       the port; followed object and borders
//   background 0 23                     background slot N shows background 23
//   background 1 24 -10 10              ... scrolling by (hspeed, vspeed) pixels
//                                       a step, tiled both ways
//   cell 16                             cell size in pixels (default 16)
//   legend                              then one line per grid character:
//   # obj_ground                        CHARACTER OBJECT [UNIT], UNIT the
//   L obj_lava 32                       instance's size in pixels (a unit of
//   grid                                several cells takes one instance)
//   ....##....                          rows of cells; "." or " " is empty
//   end
//   place obj_hero 64 1200              OBJECT X Y [code N], N the instance's
//   place obj_tool 96 1200 code 614     creation code (index or name)
//
// Placed instances come first in the room's list, in file order, then one
// instance per grid unit, row by row; ids follow the general counter in that
// order. Lines starting with "#" outside the legend are comments; "view" and
// "background" lines turn views and backgrounds on.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "gamepack/chunk_writers_rooms.h"
#include "gamepack/code_names.h"

namespace gamepack {

// One room file; throws SourceError naming the file and the line.
// objectNames: names by object index; nextId: the id of the next instance.
RoomSource ReadRoomText(const std::string& path, const std::string& displayName,
                        const std::vector<std::string>& objectNames, int32_t& nextId, const CodeNames& code);

// Every NN_name.room file of `folder`, by room index.
std::vector<std::optional<RoomSource>> ReadRoomTextFolder(const std::string& folder,
                                                           const std::vector<std::string>& objectNames,
                                                           int32_t firstInstanceId, const CodeNames& code);

}  // namespace gamepack
