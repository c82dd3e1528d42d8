// Small skeleton texts shared by the skeleton tests: a one-bone skeleton with
// a 16 x 16 region, a 16 x 16 bounding box and an event half-way through its
// one-second walk; and a three-slot skeleton for mixing and draw order.
#pragma once
#include <string>

namespace skeleton_test {

// The walk moves the root 30 pixels right over one second (one pixel a frame
// at 30 frames a second); "step" fires at 0.5 s.
inline const char* kOneBoneJson = R"({
  "skeleton": {"spine": "3.6"},
  "bones": [{"name": "root"}],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "square"},
    {"name": "hit", "bone": "root", "attachment": "box"}
  ],
  "skins": {"default": {
    "body": {"square": {"width": 16, "height": 16}},
    "hit": {"box": {"type": "boundingbox", "vertexCount": 4, "vertices": [-8, -8, 8, -8, 8, 8, -8, 8]}}
  }},
  "events": {"step": {"int": 7, "float": 0.5, "string": "left"}},
  "animations": {"walk": {
    "bones": {"root": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 30, "y": 0}]}},
    "events": [{"time": 0.5, "name": "step", "int": 3}]
  }}
})";

inline const char* kOneBoneAtlas = "\npage.png\nsize: 4,4\nformat: RGBA8888\nfilter: Nearest,Nearest\nrepeat: none\n"
                                   "square\n  rotate: false\n  xy: 0, 0\n  size: 4, 4\n  orig: 4, 4\n"
                                   "  offset: 0, 0\n  index: -1\n";

// Slots a, b on the root and c on the arm. "move" slides the root 10 pixels
// right in a second; "jump" holds it at 100; "lift" raises the arm 20 pixels
// and, from 0.5 s, draws slot a last.
inline const char* kThreeSlotJson = R"({
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root"}],
  "slots": [
    {"name": "a", "bone": "root"}, {"name": "b", "bone": "root"}, {"name": "c", "bone": "arm"}
  ],
  "animations": {
    "move": {"bones": {"root": {"translate": [{"time": 0, "x": 0}, {"time": 1, "x": 10}]}}},
    "jump": {"bones": {"root": {"translate": [{"time": 0, "x": 100}, {"time": 1, "x": 100}]}}},
    "lift": {
      "bones": {"arm": {"translate": [{"time": 0, "y": 0}, {"time": 1, "y": 20}]}},
      "drawOrder": [{"time": 0.5, "offsets": [{"slot": "a", "offset": 2}]}]
    }
  }
})";

inline const char* kNoAtlas = "";

}  // namespace skeleton_test
